/*
 * Checks the Hanoi puzzle. A ByteState holds the peg of each disk, and with_pegs(disks, pegs) sets
 * the peg count, which must lie between 1 and 16. The start puts every disk on peg 0 and the goal
 * puts every disk on the last peg. The tests cover the successor lists from neighbors and
 * neighbors_into, the HanoiMisplaced estimate, and searches whose costs must equal the known
 * shortest move counts.
 */
#include "quorvantile/puzzles/hanoi.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/stop.hpp"
#include "stop_message.hpp"
#include "unit_moves.hpp"

namespace quorvantile {
namespace {

using Succ = Successors<ByteState>;

using quorvantile::testing::stop_message;
using quorvantile::testing::unit_moves;

TEST(Hanoi, PegBounds) {
  EXPECT_EQ(stop_message([] { Hanoi::with_pegs(3, 0); }), "pegs must be between 1 and 16, got 0");
  EXPECT_EQ(stop_message([] { Hanoi::with_pegs(3, 17); }), "pegs must be between 1 and 16, got 17");
  const Hanoi sixteen = Hanoi::with_pegs(3, 16);
  // With 16 pegs, every disk of the goal sits on peg 15.
  EXPECT_EQ(sixteen.goal(), (ByteState{15, 15, 15}));
}

TEST(Hanoi, StartGoalAndMoves) {
  const Hanoi h = Hanoi::with_pegs(3, 3);
  EXPECT_EQ(h.start(), (ByteState{0, 0, 0}));
  EXPECT_EQ(h.goal(), (ByteState{2, 2, 2}));

  struct Case {
    std::size_t pegs;
    ByteState state;
    Succ want;
  };
  // Entry i is the peg of disk i. In {1, 0, 0}, disk 0 sits alone on peg 1, so disk 1 is the top
  // of peg 0 and may move only to the empty peg 2. Disk 0 may move to peg 0 or peg 2.
  const std::vector<Case> cases = {
      {3, {0, 0, 0}, unit_moves({{1, 0, 0}, {2, 0, 0}})},
      // From peg 0 disk 1 may go only to the empty peg 2; then disk 0 moves from peg 1.
      {3, {1, 0, 0}, unit_moves({{1, 2, 0}, {0, 0, 0}, {2, 0, 0}})},
      {4, {0}, unit_moves({{1}, {2}, {3}})},
      // Two pegs: only disk 0 ever moves.
      {2, {0, 0}, unit_moves({{1, 0}})},
      {2, {1, 0}, unit_moves({{0, 0}})},
      {1, {0, 0}, {}},
      // Entries naming a peg past the last are ignored.
      {3, {7, 0}, unit_moves({{7, 1}, {7, 2}})},
      {3, {}, {}},
  };
  for (const auto& c : cases) {
    // The puzzle is built with one disk per entry of the case's state.
    const Hanoi puzzle = Hanoi::with_pegs(c.state.size(), c.pegs);
    EXPECT_EQ(puzzle.neighbors(c.state), c.want) << c.pegs << " pegs, " << c.state.size() << " disks";
  }
  // One peg: the start is already the goal.
  const Hanoi one = Hanoi::with_pegs(2, 1);
  EXPECT_EQ(one.start(), one.goal());
}

TEST(Hanoi, AppendsWithoutClearing) {
  const Hanoi h = Hanoi::with_pegs(1, 3);
  Succ out = unit_moves({{9}});
  // neighbors_into appends the two moves of the single disk after the {9} entry already in out.
  h.neighbors_into({0}, out);
  EXPECT_EQ(out, unit_moves({{9}, {1}, {2}}));
  // Hanoi states have no dense index.
  EXPECT_EQ(node_index(h, ByteState{0}), std::nullopt);
}

TEST(Hanoi, Misplaced) {
  const HanoiMisplaced h;
  // The estimate counts entries that differ from the goal. When the goal is shorter, only the
  // shared entries count here: {0, 0} against {2, 2} gives 2.
  EXPECT_EQ(h.estimate({0, 2, 2}, {2, 2, 2}), 1.0);
  EXPECT_EQ(h.estimate({1, 0, 2}, {1, 0, 2}), 0.0);
  EXPECT_EQ(h.estimate({0, 0, 0, 0}, {2, 2}), 2.0);
}

TEST(Hanoi, AstarFindsTheShortestSequence) {
  const Algorithm astar{1.0, 1.0, FrontierKind::Priority};
  for (std::size_t disks : {1u, 3u, 5u}) {
    const Hanoi h = Hanoi::with_pegs(disks, 3);
    auto r = search_with_options(h, h.start(), h.goal(), astar, HanoiMisplaced{}, SearchOptions{});
    ASSERT_TRUE(r.found()) << disks;
    // n disks on three pegs need 2^n − 1 moves, and the path holds one more state than that, the
    // start. For 5 disks that is 31 moves and 32 states.
    const std::size_t moves = (std::size_t{1} << disks) - 1;
    EXPECT_EQ(r.path->size(), moves + 1);
    EXPECT_EQ(r.cost, double(moves));
    EXPECT_EQ(r.path->front(), h.start());
    EXPECT_EQ(r.path->back(), h.goal());
  }
  // Four pegs shorten the 3-disk puzzle to 5 moves.
  const Hanoi four = Hanoi::with_pegs(3, 4);
  auto r = search_with_options(four, four.start(), four.goal(), astar, HanoiMisplaced{}, SearchOptions{});
  ASSERT_TRUE(r.found());
  // Four pegs solve three disks in 5 moves, not 7.
  EXPECT_EQ(r.cost, 5.0);
  // Two pegs never bring two disks across.
  const Hanoi two = Hanoi::with_pegs(2, 2);
  // The search runs out of states to try without finding the goal, so it ends with Exhausted.
  auto none = search_with_options(two, two.start(), two.goal(), Algorithm{}, Zero{}, SearchOptions{});
  EXPECT_FALSE(none.found());
  EXPECT_EQ(none.stop_reason, StopReason::Exhausted);
}

}  // namespace
}  // namespace quorvantile
