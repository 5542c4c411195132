/*
 * Checks GridGraph: how from_ascii turns text into a grid with a start and a goal, how from_costs
 * turns a cost matrix into walls and entry costs, the size limits that stop with a message, the
 * order and costs of four- and eight-way moves, the grid heuristics, and an A* search over a grid.
 * stop_message gives the message of a call that stops, so the errors can be compared as text.
 */
#include "quorvantile/graph/grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/stop.hpp"
#include "stop_message.hpp"

namespace quorvantile {
namespace {

using Succ = Successors<Cell>;

using quorvantile::testing::stop_message;

// One map text with the width, height, start and goal it must produce.
struct MapCase {
  const char* name;
  std::string text;
  std::int32_t width, height;
  Cell start, goal;
};

TEST(AsciiMap, ShapesStartsAndGoals) {
  // For example, "S.G\r" keeps its lone CR as a fourth cell, and "S.G\r\r\n" loses only the CR
  // right before the LF, so both are 4 wide. The two-byte é and the four-byte character each take
  // one column.
  const std::vector<MapCase> cases = {
      {"one line", "S.G", 3, 1, {0, 0}, {0, 2}},
      {"outer blank lines dropped", "\n\nS.G\n\n\n", 3, 1, {0, 0}, {0, 2}},
      {"inner blank line is a row", "S\n\nG", 1, 3, {0, 0}, {2, 0}},
      {"CR before LF dropped", "S.G\r\n", 3, 1, {0, 0}, {0, 2}},
      {"trailing CR without LF kept", "S.G\r", 4, 1, {0, 0}, {0, 2}},
      {"CR dropped only once", "S.G\r\r\n", 4, 1, {0, 0}, {0, 2}},
      {"width in characters, not bytes", "S\xc3\xa9.G", 4, 1, {0, 0}, {0, 3}},
      {"four-byte character", "S\xf0\x9f\x99\x82G", 3, 1, {0, 0}, {0, 2}},
      {"longest row decides width", "S\n.....\nG", 5, 3, {0, 0}, {2, 0}},
      {"line of spaces is not blank", "   \nS.G\n   ", 3, 3, {1, 0}, {1, 2}},
      {"last S and G win", "S.G\nG.S", 3, 2, {1, 2}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [grid, start, goal] = GridGraph::from_ascii(c.text);
    EXPECT_EQ(grid.width, c.width);
    EXPECT_EQ(grid.height, c.height);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(goal, c.goal);
    EXPECT_FALSE(grid.diagonal);
    // blocked holds one byte per cell in row-major order, and cell_cost is the same length.
    ASSERT_EQ(grid.blocked.size(), std::size_t(c.width) * c.height);
    ASSERT_EQ(grid.cell_cost().size(), grid.blocked.size());
  }
}

TEST(AsciiMap, CellKinds) {
  // Digits 1-9 are entry costs; '0', letters, non-ASCII and a kept '\r' are plain
  // free cells; short rows are padded with free cells.
  auto [grid, start, goal] = GridGraph::from_ascii("S5G0#x\xc3\xa9\r\r\n9\nS\n");
  // Row 0 is S, 5, G, 0, #, x, é and the kept \r, which is 8 columns. Rows 1 and 2 are "9" and
  // "S", padded to 8, and the final newline adds no row.
  ASSERT_EQ(grid.width, 8);
  ASSERT_EQ(grid.height, 3);
  // The later 'S', in row 2, is the start.
  EXPECT_EQ(start, (Cell{2, 0}));
  const std::vector<double> row0_cost = {1, 5, 1, 1, 1, 1, 1, 1};
  const std::vector<int> row0_wall = {0, 0, 0, 0, 1, 0, 0, 0};
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(grid.blocked[grid.index(0, c)], row0_wall[c]);
    if (!row0_wall[c]) {
      EXPECT_EQ(grid.cell_cost()[grid.index(0, c)], row0_cost[c]);
    }
  }
  EXPECT_EQ(grid.cell_cost()[grid.index(1, 0)], 9.0);
  for (int c = 1; c < 8; ++c) {
    EXPECT_EQ(grid.blocked[grid.index(1, c)], 0);
    EXPECT_EQ(grid.cell_cost()[grid.index(1, c)], 1.0);
  }
  // The earlier 'S' (0, 0) is an ordinary free cell.
  EXPECT_EQ(grid.blocked[0], 0);
  EXPECT_EQ(grid.cell_cost()[0], 1.0);
  // The step into a digit cell costs the digit.
  EXPECT_EQ(grid.neighbors({0, 0}), (Succ{{{1, 0}, 9.0}, {{0, 1}, 5.0}}));
  // From (0, 1) there is no up move. The other three cells all cost 1, including the earlier 'S'
  // at (0, 0).
  EXPECT_EQ(grid.neighbors({0, 1}), (Succ{{{1, 1}, 1.0}, {{0, 0}, 1.0}, {{0, 2}, 1.0}}));
}

TEST(AsciiMap, Stops) {
  // Text that is empty or only newlines stops as an empty grid. A missing 'S' is reported before a
  // missing 'G'.
  EXPECT_EQ(stop_message([] { GridGraph::from_ascii(""); }), "grid must be non-empty");
  EXPECT_EQ(stop_message([] { GridGraph::from_ascii("\n\n\n"); }), "grid must be non-empty");
  EXPECT_EQ(stop_message([] { GridGraph::from_ascii("..G"); }), "ASCII map must contain a start cell 'S'");
  EXPECT_EQ(stop_message([] { GridGraph::from_ascii("..."); }), "ASCII map must contain a start cell 'S'");
  EXPECT_EQ(stop_message([] { GridGraph::from_ascii("S.."); }), "ASCII map must contain a goal cell 'G'");
}

TEST(GridSize, Limits) {
  // Sizes of zero or below stop as empty. The cell count is limited to 2147483647, and the message
  // shows the full product, for example 65536 × 32768 = 2^31.
  EXPECT_EQ(stop_message([] { GridGraph(0, 5); }), "grid must be non-empty");
  EXPECT_EQ(stop_message([] { GridGraph(5, -1); }), "grid must be non-empty");
  EXPECT_EQ(stop_message([] { GridGraph(65536, 32768); }),
            "grid too large: 65536\u00d732768 = 2147483648 cells (max 2147483647)");
  EXPECT_EQ(stop_message([] { GridGraph(2147483647, 2147483647); }),
            "grid too large: 2147483647\u00d72147483647 = 4611686014132420609 cells (max 2147483647)");
  // The largest allowed size passes the check; allocating 19 GB here is not the point.
  GridGraph row(7, 3);
  // A grid built from a size alone has no walls and entry cost 1.0 in every cell.
  EXPECT_EQ(row.blocked, std::vector<std::uint8_t>(21, 0));
  EXPECT_EQ(row.cell_cost(), std::vector<double>(21, 1.0));
}

TEST(CostGrid, WallsAndCosts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  // The walls show that a cell is free only for a finite cost above zero: 0, -0, NaN, ±inf and -3
  // are walls. Cells that pad a short row are walls too, unlike the free padding of ASCII maps.
  GridGraph g = GridGraph::from_costs({{1.0, 0.0, -0.0, tiny}, {nan, 2.5, inf, -inf}, {-3.0}});
  ASSERT_EQ(g.width, 4);
  ASSERT_EQ(g.height, 3);
  const std::vector<std::uint8_t> walls = {0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(g.blocked, walls);
  EXPECT_EQ(g.cell_cost()[g.index(1, 1)], 2.5);
  EXPECT_EQ(g.cell_cost()[g.index(0, 3)], tiny);
  // Both right and down from (0, 0) are walls (0.0 and NaN), and both moves from (0, 3) are walls
  // too.
  EXPECT_EQ(g.neighbors({0, 0}), Succ{});
  EXPECT_EQ(g.neighbors({0, 3}), Succ{});

  // The one-entry first row is padded with a wall at (0, 1).
  GridGraph ragged = GridGraph::from_costs({{1.0}, {1.0, 1.0}});
  EXPECT_EQ(ragged.width, 2);
  EXPECT_EQ(ragged.blocked, (std::vector<std::uint8_t>{0, 1, 0, 0}));

  // An empty outer list, or rows that are all empty, stop with the same message.
  EXPECT_EQ(stop_message([] { GridGraph::from_costs({}); }), "cost grid must be non-empty");
  EXPECT_EQ(stop_message([] { GridGraph::from_costs({{}}); }), "cost grid must be non-empty");
  EXPECT_EQ(stop_message([] { GridGraph::from_costs({{}, {}, {}}); }), "cost grid must be non-empty");
}

TEST(GridMoves, OrderCostsAndCorners) {
  GridGraph open(3, 3);
  EXPECT_EQ(open.neighbors({1, 1}), (Succ{{{0, 1}, 1.0}, {{2, 1}, 1.0}, {{1, 0}, 1.0}, {{1, 2}, 1.0}}));
  open.diagonal = true;
  // d is the double nearest √2, the multiplier for diagonal steps.
  const double d = 1.4142135623730951;
  // With diagonal moves on, the four diagonals follow the straight moves: up-left, up-right,
  // down-left, down-right.
  EXPECT_EQ(open.neighbors({1, 1}), (Succ{{{0, 1}, 1.0},
                                          {{2, 1}, 1.0},
                                          {{1, 0}, 1.0},
                                          {{1, 2}, 1.0},
                                          {{0, 0}, d},
                                          {{0, 2}, d},
                                          {{2, 0}, d},
                                          {{2, 2}, d}}));
  // At a corner, only moves that stay on the grid are listed.
  EXPECT_EQ(open.neighbors({0, 0}), (Succ{{{1, 0}, 1.0}, {{0, 1}, 1.0}, {{1, 1}, d}}));

  // No corner cutting: (1, 1) is refused because (0, 1) is a wall.
  auto [cut, s, g] = GridGraph::from_ascii("S#\n.G");
  cut.diagonal = true;
  EXPECT_EQ(cut.neighbors(s), (Succ{{{1, 0}, 1.0}}));

  // Diagonal steps scale the entry cost of the cell moved into.
  GridGraph costly = GridGraph::from_costs({{1, 1}, {1, 3}});
  costly.diagonal = true;
  // The diagonal into the cost-3 cell costs 3·d.
  EXPECT_EQ(costly.neighbors({0, 0}), (Succ{{{1, 0}, 1.0}, {{0, 1}, 1.0}, {{1, 1}, 3.0 * d}}));

  // Cells outside the grid, even at the ends of the 32-bit range, are never listed.
  const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(open.neighbors({lo, lo}), Succ{});
  EXPECT_EQ(open.neighbors({hi, hi}), Succ{});
  // A cell off the grid still lists its neighbour that lies on the grid.
  EXPECT_EQ(open.neighbors({-1, 1}), (Succ{{{0, 1}, 1.0}}));
}

// Grids whose entry costs are all 1.0 skip reading them; every builder must say
// so only when it is true, or steps would cost 1.0 where the grid says otherwise.
TEST(GridMoves, StepCostsFollowTheCostsWhateverTheBuilder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    GridGraph grid;
    bool unit;
  };
  // "map without digits" still holds a '1', which keeps the costs at unit. Walls given as 0 or NaN
  // do not affect unit_costs(), while a single 0.5 or a digit above 1 does.
  Case cases[] = {
      {"empty grid", GridGraph(3, 2), true},
      {"map without digits", GridGraph::from_ascii("S.#\n.1G").grid, true},
      {"map with a 2", GridGraph::from_ascii("S.#\n.2G").grid, false},
      {"map with a 9 after non-ASCII", GridGraph::from_ascii("S\xc3\xa9\n9G").grid, false},
      {"unit cost matrix with walls", GridGraph::from_costs({{1, 0, 1}, {nan, 1, 1}}), true},
      {"cost matrix", GridGraph::from_costs({{1, 1, 1}, {1, 1, 0.5}}), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.grid.diagonal = true;
    EXPECT_EQ(c.grid.unit_costs(), c.unit);
    for (std::int32_t r = 0; r < c.grid.height; ++r) {
      for (std::int32_t col = 0; col < c.grid.width; ++col) {
        for (const auto& [to, cost] : c.grid.neighbors({r, col})) {
          const double entry = c.grid.cell_cost()[c.grid.index(to.row, to.col)];
          // A move is diagonal when both its row and its column change.
          EXPECT_EQ(cost, (to.row != r && to.col != col) ? entry * 1.4142135623730951 : entry);
        }
      }
    }
  }
}

TEST(GridMoves, AppendsWithoutClearing) {
  GridGraph g(2, 1);
  Succ out{{{9, 9}, 7.0}};
  // neighbors_into appends to out and keeps the entry that was already there.
  g.neighbors_into({0, 0}, out);
  EXPECT_EQ(out, (Succ{{{9, 9}, 7.0}, {{0, 1}, 1.0}}));
  // neighbors() reserves room for 4 moves, or 8 with diagonal moves on, however few are listed.
  EXPECT_EQ(g.neighbors({0, 0}).capacity(), 4u);
  g.diagonal = true;
  EXPECT_EQ(g.neighbors({0, 0}).capacity(), 8u);
}

TEST(GridMoves, NodeIndex) {
  GridGraph g(4, 3);
  // The index is row·width + col, so (2, 3) gives 2·4 + 3 = 11 and (1, 1) gives 5. Any cell off
  // the grid gives nullopt.
  EXPECT_EQ(g.node_index({2, 3}), std::optional<std::size_t>(11));
  EXPECT_EQ(g.node_index({0, 0}), std::optional<std::size_t>(0));
  for (Cell c : {Cell{-1, 0}, Cell{0, -1}, Cell{3, 0}, Cell{0, 4}}) EXPECT_EQ(g.node_index(c), std::nullopt);
  EXPECT_EQ(node_index(g, Cell{1, 1}), std::optional<std::size_t>(5));
}

TEST(GridHeuristics, WorkedValues) {
  // From a to b the row difference is 3 and the column difference is 4. Manhattan gives 3 + 4 = 7,
  // Euclidean gives 5, and Octile gives 4 + (√2 − 1)·3 ≈ 5.2426.
  const Cell a{0, 0}, b{3, 4};
  EXPECT_EQ(Manhattan{}.estimate(a, b), 7.0);
  EXPECT_EQ(Euclidean{}.estimate(a, b), 5.0);
  EXPECT_EQ(Octile{}.estimate(a, b), 5.242640687119286);
  EXPECT_EQ(Zero{}.estimate(a, b), 0.0);
  // Symmetric in sign.
  EXPECT_EQ(Manhattan{}.estimate(b, a), 7.0);
  // Differences 4 and 1 give three straight steps plus one diagonal.
  EXPECT_EQ(Octile{}.estimate({5, 1}, {1, 2}), 3.0 + 1.4142135623730951);
  EXPECT_EQ(Euclidean{}.estimate({1, 1}, {2, 2}), std::sqrt(2.0));
}

TEST(GridSearch, AstarPlugsIn) {
  // The wall forces a detour; the '9' makes the short way round costlier.
  auto [grid, start, goal] = GridGraph::from_ascii(
      "S.#..\n"
      ".9#.G\n"
      "....#\n");
  const Algorithm astar{1.0, 1.0, FrontierKind::Priority};
  auto r = search_with_options(grid, start, goal, astar, Manhattan{}, SearchOptions{});
  ASSERT_TRUE(r.found());
  EXPECT_EQ(r.stop_reason, StopReason::Goal);
  const std::vector<Cell> path = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 3}, {1, 4}};
  EXPECT_EQ(*r.path, path);
  // The path makes seven steps, each into a cell of cost 1, and it avoids the '9' at (1, 1).
  EXPECT_EQ(r.cost, 7.0);

  grid.diagonal = true;
  auto diag = search_with_options(grid, start, goal, astar, Octile{}, SearchOptions{});
  ASSERT_TRUE(diag.found());
  // With diagonal moves the best cost is five straight steps plus one diagonal.
  EXPECT_DOUBLE_EQ(diag.cost, 5.0 + 1.4142135623730951);
}

}  // namespace
}  // namespace quorvantile
