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

// What `GridGraph::from_ascii` returns: the grid and the cells of 'S' and 'G'.
struct AsciiGrid;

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
  static AsciiGrid from_ascii(std::string_view text);
  // Builds a grid from entry costs; a cell is free only for a positive finite cost.
  static GridGraph from_costs(const std::vector<std::vector<double>>& rows);

  // Appends the cell's successors after whatever `out` holds; never allocates
  // beyond the growth of `out` itself.
  void neighbors_into(const Cell& cell, Successors<Cell>& out) const {
    const std::int64_t r = cell.row;
    const std::int64_t c = cell.col;
    // Wider arithmetic keeps r +- 1 defined for any cell; no inside cell is affected.
    const bool up = is_open(r - 1, c);
    const bool down = is_open(r + 1, c);
    const bool left = is_open(r, c - 1);
    const bool right = is_open(r, c + 1);
    if (up) push(out, r - 1, c);
    if (down) push(out, r + 1, c);
    if (left) push(out, r, c - 1);
    if (right) push(out, r, c + 1);
    if (!diagonal) return;
    // A diagonal move never cuts a corner: both edge-sharing cells must be open.
    if (up && left && is_open(r - 1, c - 1)) push_diagonal(out, r - 1, c - 1);
    if (up && right && is_open(r - 1, c + 1)) push_diagonal(out, r - 1, c + 1);
    if (down && left && is_open(r + 1, c - 1)) push_diagonal(out, r + 1, c - 1);
    if (down && right && is_open(r + 1, c + 1)) push_diagonal(out, r + 1, c + 1);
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

  // One byte per cell, row-major: 1 for a wall, 0 for a free cell.
  std::vector<std::uint8_t> blocked;
  // Entry cost per cell, row-major; never read for walls.
  std::vector<double> cell_cost;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool diagonal = false;

 private:
  // Checks the dimensions before any narrowing: sizes past 32 bits still get the
  // size message with their true values.
  static void check_size(std::int64_t width, std::int64_t height);
  GridGraph(std::int64_t width, std::int64_t height, std::nullptr_t);

  void push(Successors<Cell>& out, std::int64_t row, std::int64_t col) const {
    out.emplace_back(Cell{std::int32_t(row), std::int32_t(col)}, cell_cost[index(row, col)]);
  }
  void push_diagonal(Successors<Cell>& out, std::int64_t row, std::int64_t col) const {
    // The 64-bit float nearest to the square root of 2.
    constexpr double kSqrt2 = 1.4142135623730951;
    out.emplace_back(Cell{std::int32_t(row), std::int32_t(col)}, cell_cost[index(row, col)] * kSqrt2);
  }
};

struct AsciiGrid {
  GridGraph grid;
  Cell start;
  Cell goal;
};

}  // namespace quorvantile
