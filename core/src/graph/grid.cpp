#include "quorvantile/graph/grid.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "quorvantile/stop.hpp"

namespace quorvantile {

void GridGraph::check_size(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) stop("grid must be non-empty");
  // Both factors are below 2^63, but their product may not be: compare by division.
  const std::uint64_t w = std::uint64_t(width);
  const std::uint64_t h = std::uint64_t(height);
  const bool too_large = w > kMaxCells / h;
  if (too_large) {
    std::string cells;
    if (w <= UINT64_MAX / h) {
      cells = std::to_string(w * h);
    } else {
      // Only reachable from callers passing sizes beyond any real text; keep the
      // decimal product exact anyway.
      unsigned __int128 product = static_cast<unsigned __int128>(w) * h;
      while (product > 0) {
        cells.insert(cells.begin(), char('0' + int(product % 10)));
        product /= 10;
      }
    }
    stop("grid too large: " + std::to_string(width) + "\u00d7" + std::to_string(height) + " = " + cells +
         " cells (max " + std::to_string(kMaxCells) + ")");
  }
}

GridGraph::GridGraph(std::int32_t width, std::int32_t height) : GridGraph(width, height, nullptr) {}

GridGraph::GridGraph(std::int64_t w, std::int64_t h, std::nullptr_t) {
  check_size(w, h);
  const std::size_t cells = std::size_t(w) * std::size_t(h);
  blocked.assign(cells, 0);
  cell_cost_.assign(cells, 1.0);
  width = std::int32_t(w);
  height = std::int32_t(h);
}

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Number of characters in a UTF-8 line: every byte that does not continue a
// multi-byte sequence starts one.
std::size_t char_count(std::string_view line) {
  std::size_t n = 0;
  for (unsigned char b : line) n += is_continuation(b) ? 0 : 1;
  return n;
}

// Calls `f` on every line of `text` from byte `pos` on, split at '\n'; a line
// ended by '\n' loses one '\r' before it. Stops early when `f` returns false.
template <class F>
void for_each_line(std::string_view text, std::size_t pos, F&& f) {
  while (pos < text.size()) {
    const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
    const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - text.data()) : text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (nl && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line)) return;
    pos = end + 1;
  }
}

// The rows of a map: blank lines are trimmed at both ends only; inner ones are rows.
struct MapShape {
  std::size_t first_row_at = 0;  // byte offset of the first row
  std::size_t width = 0;         // characters in the longest row
  std::size_t height = 0;
};

MapShape measure(std::string_view text) {
  MapShape shape;
  std::size_t lines = 0;
  std::size_t first = 0;
  std::size_t last = 0;  // one past the last non-blank line
  for_each_line(text, 0, [&](std::string_view line) {
    if (!line.empty()) {
      if (last == 0) {
        first = lines;
        shape.first_row_at = std::size_t(line.data() - text.data());
      }
      last = lines + 1;
      shape.width = std::max(shape.width, char_count(line));
    }
    ++lines;
    return true;
  });
  shape.height = last - first;
  return shape;
}

// What a map character makes of its cell, by byte: '#' is a wall, a digit
// '1'..'9' a free cell with that entry cost, any other character a free cell of
// cost 1. The tests are plain comparisons so that a row's loop vectorises.
constexpr std::uint8_t is_wall(unsigned char b) { return b == '#'; }
constexpr std::uint8_t costs_more_than_one(unsigned char b) { return std::uint8_t(b - '2') < 8; }
struct CostTable {
  std::array<double, 256> of{};
  constexpr CostTable() {
    for (double& c : of) c = 1.0;
    for (int d = 1; d <= 9; ++d) of['0' + d] = double(d);
  }
};
constexpr CostTable kCost;

// The column of the character that starts at byte `at` of `line`.
std::int32_t column_of(std::string_view line, std::size_t at) { return std::int32_t(char_count(line.substr(0, at))); }

}  // namespace

GridTask GridGraph::from_ascii(std::string_view text) {
  const MapShape shape = measure(text);
  // Line and character counts are bounded by the text's length, far below 2^63.
  GridGraph grid(std::int64_t(shape.width), std::int64_t(shape.height), nullptr);

  std::optional<Cell> start;
  std::optional<Cell> goal;
  std::uint8_t not_unit = 0;
  std::int32_t row = 0;
  for_each_line(text, shape.first_row_at, [&](std::string_view line) {
    std::uint8_t* wall = grid.blocked.data() + grid.index(row, 0);
    double* cost = grid.cell_cost_.data() + grid.index(row, 0);
    if (char_count(line) == line.size()) {
      // One byte per character, no branches. Costs are 1.0 already, so only a
      // row holding a digit '2'..'9' writes its costs.
      std::uint8_t row_not_unit = 0;
      for (std::size_t k = 0; k < line.size(); ++k) {
        const unsigned char b = static_cast<unsigned char>(line[k]);
        wall[k] = is_wall(b);
        row_not_unit |= costs_more_than_one(b);
      }
      if (row_not_unit) {
        for (std::size_t k = 0; k < line.size(); ++k) cost[k] = kCost.of[static_cast<unsigned char>(line[k])];
      }
      not_unit |= row_not_unit;
    } else {
      std::size_t col = 0;
      for (unsigned char b : line) {
        if (is_continuation(b)) continue;  // part of a non-ASCII character: a free cell
        wall[col] = is_wall(b);
        cost[col] = kCost.of[b];
        not_unit |= costs_more_than_one(b);
        ++col;
      }
    }
    // The last 'S' and the last 'G' of the map count.
    if (const void* s = memrchr(line.data(), 'S', line.size())) {
      start = Cell{row, column_of(line, std::size_t(static_cast<const char*>(s) - line.data()))};
    }
    if (const void* g = memrchr(line.data(), 'G', line.size())) {
      goal = Cell{row, column_of(line, std::size_t(static_cast<const char*>(g) - line.data()))};
    }
    return std::size_t(++row) < shape.height;
  });
  if (!start) stop("ASCII map must contain a start cell 'S'");
  if (!goal) stop("ASCII map must contain a goal cell 'G'");
  grid.unit_costs_ = not_unit == 0;
  return GridTask{std::move(grid), *start, *goal};
}

GridGraph GridGraph::from_costs(const std::vector<std::vector<double>>& rows) {
  if (rows.empty()) stop("cost grid must be non-empty");
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.size());
  if (width == 0) stop("cost grid must be non-empty");
  GridGraph grid(std::int64_t(width), std::int64_t(rows.size()), nullptr);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < width; ++c) {
      const std::size_t i = grid.index(std::int64_t(r), std::int64_t(c));
      // NaN fails both comparisons, so it becomes a wall with zeros and infinities.
      if (c < rows[r].size() && rows[r][c] > 0.0 && rows[r][c] < HUGE_VAL) {
        grid.cell_cost_[i] = rows[r][c];
        if (rows[r][c] != 1.0) grid.unit_costs_ = false;
      } else {
        grid.blocked[i] = 1;
      }
    }
  }
  return grid;
}

}  // namespace quorvantile
