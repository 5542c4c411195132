#include "quorvantile/graph/grid.hpp"

#include <cmath>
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
  cell_cost.assign(cells, 1.0);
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

}  // namespace

AsciiGrid GridGraph::from_ascii(std::string_view text) {
  // Split at '\n'; a line ended by '\n' loses one '\r' before it.
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    std::string_view line = text.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = nl + 1;
  }
  // Blank lines are trimmed at both ends only; inner ones are rows.
  std::size_t first = 0;
  std::size_t last = lines.size();
  while (first < last && lines[first].empty()) ++first;
  while (last > first && lines[last - 1].empty()) --last;

  std::size_t width = 0;
  for (std::size_t k = first; k < last; ++k) width = std::max(width, char_count(lines[k]));
  const std::size_t height = last - first;
  // Line and character counts are bounded by the text's length, far below 2^63.
  GridGraph grid(std::int64_t(width), std::int64_t(height), nullptr);

  std::optional<Cell> start;
  std::optional<Cell> goal;
  for (std::size_t k = first; k < last; ++k) {
    const std::int32_t row = std::int32_t(k - first);
    std::int32_t col = -1;
    for (unsigned char b : lines[k]) {
      if (is_continuation(b)) continue;  // part of a non-ASCII character: a free cell
      ++col;
      const std::size_t i = grid.index(row, col);
      switch (b) {
        case '#': grid.blocked[i] = 1; break;
        case 'S': start = Cell{row, col}; break;
        case 'G': goal = Cell{row, col}; break;
        default:
          if (b >= '1' && b <= '9') grid.cell_cost[i] = double(b - '0');
          break;
      }
    }
  }
  if (!start) stop("ASCII map must contain a start cell 'S'");
  if (!goal) stop("ASCII map must contain a goal cell 'G'");
  return AsciiGrid{std::move(grid), *start, *goal};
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
        grid.cell_cost[i] = rows[r][c];
      } else {
        grid.blocked[i] = 1;
      }
    }
  }
  return grid;
}

}  // namespace quorvantile
