// IDA* on packed boards against the general walk: every field of the result,
// trace and path included, must be the same.
#include "quorvantile/puzzles/npuzzle_ida.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "quorvantile/strategies.hpp"

namespace quorvantile {
namespace {

using Result = SearchResult<ByteState>;

std::string text(const ByteState& s) { return ::testing::PrintToString(std::vector<int>(s.begin(), s.end())); }

void expect_same(const Result& packed, const Result& general, const std::string& name) {
  EXPECT_EQ(packed.stop_reason, general.stop_reason) << name;
  EXPECT_EQ(packed.path, general.path) << name;
  EXPECT_EQ(packed.cost, general.cost) << name;  // both inf when exhausted
  EXPECT_EQ(packed.nodes_expanded, general.nodes_expanded) << name;
  EXPECT_EQ(packed.nodes_generated, general.nodes_generated) << name;
  EXPECT_EQ(packed.nodes_reopened, general.nodes_reopened) << name;
  EXPECT_EQ(packed.max_frontier_size, general.max_frontier_size) << name;
  EXPECT_EQ(packed.tree, general.tree) << name;
  ASSERT_EQ(packed.trace.size(), general.trace.size()) << name;
  for (std::size_t i = 0; i < packed.trace.size(); ++i) {
    const auto& a = packed.trace[i];
    const auto& b = general.trace[i];
    ASSERT_TRUE(a.node == b.node && a.g == b.g && a.frontier_size == b.frontier_size) << name << " step " << i;
  }
}

ByteState random_board(std::size_t n, std::mt19937& rng) {
  ByteState s(n);
  std::iota(s.begin(), s.end(), std::uint8_t{0});
  std::shuffle(s.begin(), s.end(), rng);
  return s;
}

// `moves` random slides away from `board`, never straight back, so the goal
// stays reachable and the solution no longer than `moves`.
ByteState scramble(const NPuzzle& puzzle, ByteState board, std::size_t moves, std::mt19937& rng) {
  ByteState previous;
  for (std::size_t i = 0; i < moves; ++i) {
    auto next = puzzle.neighbors(board);
    std::erase_if(next, [&](const auto& step) { return step.first == previous; });
    previous = std::move(board);
    board = next[rng() % next.size()].first;
  }
  return board;
}

// A random board the goal can be reached from: two tiles swapped if need be.
ByteState solvable_board(const NPuzzle& puzzle, const ByteState& goal, std::mt19937& rng) {
  ByteState s = random_board(goal.size(), rng);
  if (!puzzle.is_solvable(s, goal)) std::swap(s[s[0] == 0 ? 1 : 0], s[s[2] == 0 ? 1 : 2]);
  return s;
}

struct Case {
  std::size_t side;
  ByteState start, goal;
};

// Random goals on every side. 2 x 2 starts are any permutation, so half of them
// cannot reach the goal and exhaust the search; 3 x 3 starts are any board that
// can, 4 x 4 starts are scrambled from the goal. Many paths are long enough to
// come back to earlier boards and to grow the on-path table.
std::vector<Case> cases() {
  std::mt19937 rng(20240611);
  std::vector<Case> out;
  const NPuzzle three(3), four(4);
  for (int i = 0; i < 12; ++i) out.push_back({2, random_board(4, rng), random_board(4, rng)});
  for (int i = 0; i < 8; ++i) {
    const ByteState goal = random_board(9, rng);
    out.push_back({3, solvable_board(three, goal, rng), goal});
  }
  for (std::size_t moves : {1, 10, 20, 30, 36, 40}) {
    const ByteState goal = random_board(16, rng);
    out.push_back({4, scramble(four, goal, moves, rng), goal});
  }
  out.push_back({3, three.goal(), three.goal()});
  return out;
}

TEST(PackedIdaStar, EqualsTheGeneralWalkOnRandomBoards) {
  std::size_t exhausted = 0, deep = 0;
  for (const Case& c : cases()) {
    const NPuzzle puzzle(c.side);
    const std::string name = text(c.start) + " -> " + text(c.goal);
    for (bool record : {true, false}) {
      const auto packed = ida_star_packed(puzzle, c.start, c.goal, PuzzleManhattan{c.side}, record);
      ASSERT_TRUE(packed.has_value()) << name;
      const Result general = detail::ida_star_general(puzzle, c.start, c.goal, PuzzleManhattan{c.side}, record);
      expect_same(*packed, general, name + (record ? " record" : ""));
      EXPECT_EQ(packed->trace.empty(), !record) << name;
      exhausted += packed->stop_reason == StopReason::Exhausted;
      deep += packed->path && packed->path->size() > 20;
    }
  }
  // The table reached both endings and paths long enough to grow the on-path set.
  EXPECT_GT(exhausted, 0u);
  EXPECT_GT(deep, 0u);
}

TEST(PackedIdaStar, TakesOnlyBoardsItRepresentsExactly) {
  const ByteState three = NPuzzle(3).goal();
  const ByteState five = NPuzzle(5).goal();
  struct Refused {
    const char* name;
    std::size_t side, heuristic_side;
    ByteState start, goal;
  };
  const Refused refused[] = {
      {"side 5", 5, 5, five, five},
      {"side 1", 1, 1, {0}, {0}},
      {"estimate for another side", 3, 4, three, three},
      {"start shorter than the board", 3, 3, {1, 2, 3, 0}, three},
      {"goal longer than the board", 3, 3, three, {1, 2, 3, 4, 5, 6, 7, 8, 0, 9}},
      {"repeated tile", 3, 3, {1, 1, 3, 4, 5, 6, 7, 8, 0}, three},
      {"tile past the board", 3, 3, {1, 2, 3, 4, 5, 6, 7, 9, 0}, three},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(ida_star_packed(NPuzzle(r.side), r.start, r.goal, PuzzleManhattan{r.heuristic_side}, false))
        << r.name;
  }
  // The dispatch falls back to the general walk for them.
  std::mt19937 rng(7);
  const ByteState near_five = scramble(NPuzzle(5), five, 6, rng);
  expect_same(npuzzle_ida_star(NPuzzle(5), near_five, five, PuzzleManhattan{5}, true),
              detail::ida_star_general(NPuzzle(5), near_five, five, PuzzleManhattan{5}, true), "side 5");
}

}  // namespace
}  // namespace quorvantile
