/*
 * Builds random grid mazes and draws grids as text. random_maze seeds a ChaCha8 generator and
 * blocks each cell when density exceeds a uniform draw, except the top-left start and bottom-right
 * goal. render_ascii writes one line per row, with S, G, # and . for start, goal, wall and free
 * cells.
 */
#include "quorvantile/domains/maze.hpp"

#include "quorvantile/domains/graphs.hpp"

namespace quorvantile {

GridTask random_maze(std::int32_t width, std::int32_t height, double density, std::uint64_t seed) {
  auto rng = ChaCha8Rng::seed_from_u64(seed);
  GridGraph grid(width, height);
  const Cell start{0, 0};
  const Cell goal{height - 1, width - 1};
  for (std::int32_t row = 0; row < height; ++row) {
    for (std::int32_t col = 0; col < width; ++col) {
      const Cell cell{row, col};
      if (cell == start || cell == goal) continue;
      // Start and goal are skipped above, so they stay open at any density.
      if (density > uniform_float(rng)) grid.blocked[grid.index(row, col)] = 1;
    }
  }
  return GridTask{std::move(grid), start, goal};
}

std::string render_ascii(const GridGraph& grid, Cell start, Cell goal) {
  std::string out;
  // Each row needs width bytes plus a newline, but the last row gets none. A 3 x 2 grid reserves 8
  // bytes and uses 7.
  out.reserve((std::size_t(grid.width) + 1) * std::size_t(grid.height));
  for (std::int32_t row = 0; row < grid.height; ++row) {
    if (row != 0) out.push_back('\n');
    for (std::int32_t col = 0; col < grid.width; ++col) {
      const Cell cell{row, col};
      // Start is tested before goal, so a cell that is both shows 'S'.
      if (cell == start) {
        out.push_back('S');
      } else if (cell == goal) {
        out.push_back('G');
      } else {
        out.push_back(grid.blocked[grid.index(row, col)] ? '#' : '.');
      }
    }
  }
  return out;
}

}  // namespace quorvantile
