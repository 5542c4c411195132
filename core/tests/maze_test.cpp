/*
 * Checks the random maze generator through its text rendering and its grid. Fixed seeds must give
 * exact golden mazes. Density at or below 0, and NaN, give no walls, while density 2 walls every
 * cell except the start and the goal. The start and goal sit open at opposite corners, and with
 * the same seed a higher density only adds walls. Empty or oversized dimensions must stop with an
 * exact message.
 */
#include "quorvantile/domains/maze.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "quorvantile/stop.hpp"
#include "stop_message.hpp"

using namespace quorvantile;

namespace {

// Rows are joined by newlines with no trailing newline, S marking the start and G the goal, so the
// result compares directly with the golden strings.
std::string maze_text(std::int32_t w, std::int32_t h, double density, std::uint64_t seed) {
  const GridTask m = random_maze(w, h, density, seed);
  return render_ascii(m.grid, m.start, m.goal);
}

using quorvantile::testing::stop_message;

}  // namespace

TEST(RandomMaze, GoldenMazesAndSmallCases) {
  struct Case {
    std::int32_t w, h;
    double density;
    std::uint64_t seed;
    const char* text;
  };
  // A 1x1 grid puts start and goal on one cell, drawn as S. Full density still leaves both
  // endpoints open, so 2x1 renders as SG with no wall between them.
  const std::vector<Case> cases = {
      {6, 4, 0.3, 7, "S##...\n.#...#\n..#...\n#.#..G"},
      // The goal's corner is walled off from the start.
      {5, 3, 0.4, 1, "S.#.#\n#..#.\n...#G"},
      {1, 1, 0.5, 0, "S"},
      {2, 1, 1.0, 0, "SG"},
      {3, 1, 1.0, 7, "S#G"},
      {1, 3, 1.0, 7, "S\n#\nG"},
      {3, 2, 0.0, 7, "S..\n..G"},
      {3, 2, -1.0, 7, "S..\n..G"},
      {3, 2, std::numeric_limits<double>::quiet_NaN(), 7, "S..\n..G"},
      {3, 2, 2.0, 7, "S##\n##G"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maze_text(c.w, c.h, c.density, c.seed), c.text) << c.w << "x" << c.h << " seed " << c.seed;
  }
}

// Cells read as {row, column}: a maze 7 wide and 5 high has its goal at row 4, column 6, the
// bottom-right corner.
TEST(RandomMaze, StartGoalAndGrid) {
  const GridTask m = random_maze(7, 5, 0.9, 3);
  EXPECT_EQ(m.start, (Cell{0, 0}));
  EXPECT_EQ(m.goal, (Cell{4, 6}));
  EXPECT_FALSE(m.grid.diagonal);
  EXPECT_TRUE(m.grid.is_open(0, 0));
  EXPECT_TRUE(m.grid.is_open(4, 6));
  for (double cost : m.grid.cell_cost()) EXPECT_EQ(cost, 1.0);
}

// One draw per cell whatever the density: raising it only adds walls.
TEST(RandomMaze, HigherDensityKeepsEveryWall) {
  // Same seed, so both mazes see the same per-cell draws and only the wall threshold differs.
  const GridTask low = random_maze(20, 15, 0.2, 99);
  const GridTask high = random_maze(20, 15, 0.5, 99);
  std::size_t low_walls = 0, high_walls = 0;
  for (std::size_t i = 0; i < low.grid.blocked.size(); ++i) {
    if (low.grid.blocked[i]) {
      EXPECT_TRUE(high.grid.blocked[i]) << "cell " << i;
    }
    low_walls += low.grid.blocked[i];
    high_walls += high.grid.blocked[i];
  }
  EXPECT_LT(low_walls, high_walls);
  // Two equal calls must render equal text, so generation depends on its arguments alone.
  EXPECT_EQ(maze_text(20, 15, 0.2, 99), maze_text(20, 15, 0.2, 99));
}

TEST(RandomMaze, EmptyOrOversizedGridsStop) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 3}, {3, -7}}) {
    EXPECT_EQ(stop_message([&] { random_maze(w, h, 0.3, 1); }), "grid must be non-empty") << w << "x" << h;
  }
  // 65536 × 32768 is 2^31, one more than the largest count allowed.
  EXPECT_EQ(stop_message([] { random_maze(65536, 32768, 0.3, 1); }),
            "grid too large: 65536\u00d732768 = 2147483648 cells (max 2147483647)");
}
