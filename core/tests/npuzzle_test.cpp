#include "quorvantile/puzzles/npuzzle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvantile/search.hpp"
#include "quorvantile/stop.hpp"
#include "stop_message.hpp"
#include "unit_moves.hpp"

namespace quorvantile {
namespace {

using Succ = Successors<ByteState>;

using quorvantile::testing::stop_message;
using quorvantile::testing::unit_moves;

TEST(NPuzzle, Goal) {
  EXPECT_EQ(NPuzzle(3).goal(), (ByteState{1, 2, 3, 4, 5, 6, 7, 8, 0}));
  EXPECT_EQ(NPuzzle(1).goal(), (ByteState{0}));
  EXPECT_EQ(NPuzzle(0).goal(), (ByteState{0}));
  const ByteState big = NPuzzle(16).goal();
  ASSERT_EQ(big.size(), 256u);
  EXPECT_EQ(big[0], 1);
  EXPECT_EQ(big[254], 255);
  EXPECT_EQ(big[255], 0);
}

TEST(NPuzzle, SidesPastSixteenAreRefused) {
  // Their tiles could not be bytes.
  EXPECT_EQ(stop_message([] { NPuzzle(17); }), "N-puzzle side must be at most 16, got 17");
}

TEST(NPuzzle, Solvability) {
  const NPuzzle p(3);
  const ByteState goal = p.goal();
  struct Case {
    ByteState start, goal;
    bool want;
  };
  const std::vector<Case> cases = {
      {goal, goal, true},
      {{2, 1, 3, 4, 5, 6, 7, 8, 0}, goal, false},  // one transposition, blank in place
      {{1, 2, 3, 4, 5, 6, 0, 7, 8}, goal, true},   // a 3-cycle, blank two cells away
      {{1, 2, 3, 4, 5, 6, 7, 0, 8}, goal, true},   // one slide
      {{1, 2, 3, 4, 5, 6, 8, 7, 0}, goal, false},
      {{1, 2, 3}, goal, false},  // lengths differ
      // A caller's goal is used as given.
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 0, 2, 3, 4, 5, 6, 7, 8}, true},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 2, 1, 3, 4, 5, 6, 7, 8}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p.is_solvable(c.start, c.goal), c.want) << ::testing::PrintToString(c.start);
  }
  // Even side: the blank's row distance decides together with the permutation.
  const NPuzzle p4(4);
  ByteState swapped = p4.goal();
  std::swap(swapped[14], swapped[15]);
  EXPECT_TRUE(p4.is_solvable(swapped, p4.goal()));
  std::swap(swapped[0], swapped[1]);
  EXPECT_FALSE(p4.is_solvable(swapped, p4.goal()));
}

TEST(NPuzzle, Moves) {
  const NPuzzle p(3);
  EXPECT_EQ(p.neighbors({1, 2, 3, 4, 0, 5, 6, 7, 8}), unit_moves({{1, 0, 3, 4, 2, 5, 6, 7, 8},
                                                                  {1, 2, 3, 4, 7, 5, 6, 0, 8},
                                                                  {1, 2, 3, 0, 4, 5, 6, 7, 8},
                                                                  {1, 2, 3, 4, 5, 0, 6, 7, 8}}));
  EXPECT_EQ(p.neighbors({0, 1, 2, 3, 4, 5, 6, 7, 8}),
            unit_moves({{3, 1, 2, 0, 4, 5, 6, 7, 8}, {1, 0, 2, 3, 4, 5, 6, 7, 8}}));
  EXPECT_EQ(p.neighbors({1, 2, 3, 4, 5, 6, 7, 8, 0}),
            unit_moves({{1, 2, 3, 4, 5, 0, 7, 8, 6}, {1, 2, 3, 4, 5, 6, 7, 0, 8}}));
  EXPECT_EQ(NPuzzle(1).neighbors({0}), Succ{});

  Succ out = unit_moves({{9}});
  NPuzzle(2).neighbors_into({1, 2, 3, 0}, out);
  EXPECT_EQ(out, unit_moves({{9}, {1, 0, 3, 2}, {1, 2, 0, 3}}));
  EXPECT_EQ(node_index(p, ByteState{0}), std::nullopt);

  // A blank below the board (a state longer than side * side) moves only onto
  // board cells: from row 2 of a 2 x 2 board only up, from row 3 nowhere.
  EXPECT_EQ(NPuzzle(2).neighbors({1, 2, 3, 4, 0}), unit_moves({{1, 2, 0, 4, 3}}));
  EXPECT_EQ(NPuzzle(2).neighbors({1, 2, 3, 4, 5, 6, 0}), Succ{});
}

TEST(NPuzzle, Heuristics) {
  const ByteState goal = NPuzzle(3).goal();
  const PuzzleManhattan manhattan{3};
  const PuzzleMisplaced misplaced;
  EXPECT_EQ(manhattan.estimate({1, 2, 3, 4, 5, 6, 0, 7, 8}, goal), 2.0);
  EXPECT_EQ(misplaced.estimate({1, 2, 3, 4, 5, 6, 0, 7, 8}, goal), 2.0);
  EXPECT_EQ(manhattan.estimate(goal, goal), 0.0);
  EXPECT_EQ(misplaced.estimate(goal, goal), 0.0);
  // 8 in the top-left corner is 2 rows and 1 column from home; the blank never counts.
  EXPECT_EQ(manhattan.estimate({8, 2, 3, 4, 5, 6, 7, 1, 0}, goal), 6.0);
  EXPECT_EQ(misplaced.estimate({8, 2, 3, 4, 5, 6, 7, 1, 0}, goal), 2.0);
  // Against a caller's goal.
  const ByteState blank_first{0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(manhattan.estimate(goal, blank_first), 12.0);
  EXPECT_EQ(misplaced.estimate(goal, blank_first), 8.0);
}

// The row plus column distances written out longhand, for comparison with the
// heuristic, which keeps a per-goal table between calls.
double manhattan_longhand(std::size_t side, const ByteState& state, const ByteState& goal) {
  double total = 0;
  for (std::size_t p = 0; p < state.size(); ++p) {
    if (state[p] == 0) continue;
    std::size_t g = p;  // a tile the goal lacks counts as home
    for (std::size_t i = 0; i < goal.size(); ++i) {
      if (goal[i] == state[p]) g = i;  // a repeated tile: its last position
    }
    const auto d = [](std::size_t a, std::size_t b) { return double(a > b ? a - b : b - a); };
    total += d(p / side, g / side) + d(p % side, g % side);
  }
  return total;
}

TEST(NPuzzle, ManhattanFollowsEachNewGoalAndSide) {
  const ByteState canonical = NPuzzle(3).goal();
  const ByteState blank_first{0, 1, 2, 3, 4, 5, 6, 7, 8};
  ByteState big(256);  // a 16 x 16 board, reversed
  for (std::size_t i = 0; i < 256; ++i) big[i] = std::uint8_t(255 - i);
  ByteState longer(300, 0);  // past 256 cells
  longer[299] = 7;
  struct Case {
    std::size_t side;
    ByteState state, goal;
  };
  const std::vector<Case> cases = {
      {3, {8, 6, 7, 2, 5, 4, 3, 0, 1}, canonical},
      {3, {8, 6, 7, 2, 5, 4, 3, 0, 1}, blank_first},  // same state, the goal switched
      {3, canonical, canonical},
      {3, {8, 6, 7, 2, 5, 4, 3, 0, 1}, canonical},  // and back
      {4, {8, 6, 7, 2, 5, 4, 3, 0, 1}, canonical},  // the side switched
      {3, {1, 2, 3}, {3, 3, 1}},                    // a repeated and a missing tile
      {3, {1, 2, 3, 4}, {4, 3, 2, 1, 0}},           // lengths differ
      {16, NPuzzle(16).goal(), big},
      {1, {0, 9, 200}, {200, 9, 0}},
      {5, longer, ByteState(300, 7)},
  };
  PuzzleManhattan shared(0);
  for (const Case& c : cases) {
    shared.side = c.side;
    const double want = manhattan_longhand(c.side, c.state, c.goal);
    EXPECT_EQ(shared.estimate(c.state, c.goal), want) << "side " << c.side;
    EXPECT_EQ(PuzzleManhattan(c.side).estimate(c.state, c.goal), want) << "side " << c.side;
  }
  // A goal changed in place between two calls is noticed.
  ByteState goal = canonical;
  const PuzzleManhattan h(3);
  EXPECT_EQ(h.estimate(blank_first, goal), 12.0);
  goal = blank_first;
  EXPECT_EQ(h.estimate(blank_first, goal), 0.0);
}

TEST(NPuzzle, SideZeroStops) {
  const NPuzzle zero(0);
  const std::string msg = "attempt to divide by zero";
  EXPECT_EQ(stop_message([&] { zero.neighbors({}); }), msg);
  EXPECT_EQ(stop_message([&] { zero.is_solvable({0}, {0}); }), msg);
  EXPECT_FALSE(zero.is_solvable({0}, {0, 1}));
  EXPECT_EQ(stop_message([&] { PuzzleManhattan{0}.estimate({0, 1}, {1, 0}); }), msg);
  EXPECT_EQ(PuzzleManhattan{0}.estimate({0, 0}, {0}), 0.0);  // stops only at a tile
}

TEST(NPuzzle, BrokenStatesStopInsteadOfReadingPastThem) {
  // States that are not side*side permutations break the caller's contract.
  EXPECT_EQ(stop_message([] { NPuzzle(3).neighbors({1, 2, 0}); }),
            "index out of bounds: the len is 3 but the index is 5");
  EXPECT_EQ(stop_message([] { NPuzzle(2).is_solvable({0, 1, 2, 9}, {0, 1, 2, 3}); }),
            "N-puzzle start and goal must hold the same tiles");
}

TEST(NPuzzle, AstarSolves) {
  const Algorithm astar{1.0, 1.0, FrontierKind::Priority};
  const NPuzzle p(3);
  const ByteState start{8, 6, 7, 2, 5, 4, 3, 0, 1};  // one of the hardest 8-puzzle positions: 31 moves
  ASSERT_TRUE(p.is_solvable(start, p.goal()));
  SearchOptions quiet;
  quiet.record = false;
  auto r = search_with_options(p, start, p.goal(), astar, PuzzleManhattan{3}, quiet);
  ASSERT_TRUE(r.found());
  EXPECT_EQ(r.cost, 31.0);
  EXPECT_EQ(r.path->size(), 32u);
  auto m = search_with_options(p, start, p.goal(), astar, PuzzleMisplaced{}, quiet);
  EXPECT_EQ(m.cost, 31.0);
  EXPECT_GT(m.nodes_expanded, r.nodes_expanded);
}

}  // namespace
}  // namespace quorvantile
