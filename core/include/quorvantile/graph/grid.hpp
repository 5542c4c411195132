#pragma once
// A rectangle of cells, each free or a wall, each free cell with the cost of
// entering it; 4-neighbour moves, or 8 with `diagonal` on.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvantile/grid_store.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

// A grid with its start and goal cells: what `GridGraph::from_ascii` and
// `random_maze` return.
struct GridTask;

class GridGraph {
 public:
  using Node = Cell;
  // The node store a search on this grid runs on when asked for a dense one.
  using DenseStore = GridStore;

  // The largest number of cells a grid may hold (cell indices fit a signed 32-bit value).
  static constexpr std::uint64_t kMaxCells = 2147483647;

  // A grid of free cells of cost 1.0 with `diagonal` off. Stops on an empty or
  // oversized grid.
  GridGraph(std::int32_t width, std::int32_t height);

  // Parses an ASCII map: '#' walls, 'S' start, 'G' goal, '1'..'9' entry costs.
  static GridTask from_ascii(std::string_view text);
  // Builds a grid from entry costs; a cell is free only for a positive finite cost.
  static GridGraph from_costs(const std::vector<std::vector<double>>& rows);

  // Appends the cell's successors after whatever `out` holds; never allocates
  // beyond the growth of `out` itself.
  void neighbors_into(const Cell& cell, Successors<Cell>& out) const {
    if (!inside(cell.row, cell.col)) return neighbors_of_outside(cell, out);
    // On a grid of unit costs (a map without digits '2'..'9', a maze) the costs
    // are not read at all: in a large grid theirs is the array a search misses
    // most in cache, and searches running side by side share that cache.
    if (unit_costs_) return neighbors_inside(cell, out, [](std::size_t) { return 1.0; });
    neighbors_inside(cell, out, [this](std::size_t j) { return cell_cost_[j]; });
  }

  Successors<Cell> neighbors(const Cell& cell) const {
    Successors<Cell> out;
    out.reserve(diagonal ? 8 : 4);
    neighbors_into(cell, out);
    return out;
  }

  std::optional<std::size_t> node_index(const Cell& cell) const {
    if (!inside(cell.row, cell.col)) return std::nullopt;
    return index(cell.row, cell.col);
  }

  bool inside(std::int64_t row, std::int64_t col) const noexcept {
    return row >= 0 && row < height && col >= 0 && col < width;
  }
  bool is_open(std::int64_t row, std::int64_t col) const noexcept {
    return inside(row, col) && blocked[index(row, col)] == 0;
  }
  // Row-major index of an inside cell.
  std::size_t index(std::int64_t row, std::int64_t col) const noexcept {
    return std::size_t(std::uint64_t(row) * std::uint64_t(width) + std::uint64_t(col));
  }

  // Entry cost per cell, row-major; never read for walls. Only the builders
  // write it, so that `unit_costs` stays true to it.
  const std::vector<double>& cell_cost() const noexcept { return cell_cost_; }
  // Whether every entry of `cell_cost` is 1.0.
  bool unit_costs() const noexcept { return unit_costs_; }

  // One byte per cell, row-major: 1 for a wall, 0 for a free cell.
  std::vector<std::uint8_t> blocked;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool diagonal = false;

 private:
  // Checks the dimensions before any narrowing: sizes past 32 bits still get the
  // size message with their true values.
  static void check_size(std::int64_t width, std::int64_t height);
  GridGraph(std::int64_t width, std::int64_t height, std::nullptr_t);

  // The successors of an inside cell, whose neighbours are one row or one
  // column away in the arrays; `cost(j)` is the entry cost of cell j.
  template <class Cost>
  void neighbors_inside(const Cell& cell, Successors<Cell>& out, Cost cost) const {
    const std::size_t i = index(cell.row, cell.col);
    const std::size_t w = std::size_t(width);
    const std::int32_t r = cell.row;
    const std::int32_t c = cell.col;
    const bool up = r > 0 && blocked[i - w] == 0;
    const bool down = r + 1 < height && blocked[i + w] == 0;
    const bool left = c > 0 && blocked[i - 1] == 0;
    const bool right = c + 1 < width && blocked[i + 1] == 0;
    if (up) out.emplace_back(Cell{r - 1, c}, cost(i - w));
    if (down) out.emplace_back(Cell{r + 1, c}, cost(i + w));
    if (left) out.emplace_back(Cell{r, c - 1}, cost(i - 1));
    if (right) out.emplace_back(Cell{r, c + 1}, cost(i + 1));
    if (!diagonal) return;
    // A diagonal move never cuts a corner: both edge-sharing cells must be open.
    const auto diagonal_to = [&](std::int32_t dr, std::int32_t dc) {
      const std::size_t j = i + (dr > 0 ? w : -w) + std::size_t(dc > 0 ? 1 : -1);
      if (blocked[j] == 0) out.emplace_back(Cell{r + dr, c + dc}, cost(j) * kSqrt2);
    };
    if (up && left) diagonal_to(-1, -1);
    if (up && right) diagonal_to(-1, 1);
    if (down && left) diagonal_to(1, -1);
    if (down && right) diagonal_to(1, 1);
  }

  // The same moves from a cell off the grid (a search may start anywhere); wider
  // arithmetic keeps row +- 1 defined for any cell.
  void neighbors_of_outside(const Cell& cell, Successors<Cell>& out) const {
    const std::int64_t r = cell.row;
    const std::int64_t c = cell.col;
    const bool up = is_open(r - 1, c);
    const bool down = is_open(r + 1, c);
    const bool left = is_open(r, c - 1);
    const bool right = is_open(r, c + 1);
    if (up) push(out, r - 1, c, 1.0);
    if (down) push(out, r + 1, c, 1.0);
    if (left) push(out, r, c - 1, 1.0);
    if (right) push(out, r, c + 1, 1.0);
    if (!diagonal) return;
    if (up && left && is_open(r - 1, c - 1)) push(out, r - 1, c - 1, kSqrt2);
    if (up && right && is_open(r - 1, c + 1)) push(out, r - 1, c + 1, kSqrt2);
    if (down && left && is_open(r + 1, c - 1)) push(out, r + 1, c - 1, kSqrt2);
    if (down && right && is_open(r + 1, c + 1)) push(out, r + 1, c + 1, kSqrt2);
  }
  void push(Successors<Cell>& out, std::int64_t row, std::int64_t col, double factor) const {
    out.emplace_back(Cell{std::int32_t(row), std::int32_t(col)}, cell_cost_[index(row, col)] * factor);
  }

  std::vector<double> cell_cost_;
  bool unit_costs_ = true;
};

struct GridTask {
  GridGraph grid;
  Cell start;
  Cell goal;
};

}  // namespace quorvantile
