// The strategy drivers over the built-in spaces: owned node types (byte
// strings, words), cells, and the edge-list graph.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quorvantile/graph/csr.hpp"
#include "quorvantile/graph/grid.hpp"
#include "quorvantile/heuristic.hpp"
#include "quorvantile/puzzles/hanoi.hpp"
#include "quorvantile/puzzles/npuzzle.hpp"
#include "quorvantile/puzzles/wordladder.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/strategies.hpp"

using namespace quorvantile;

// The drivers constrain their arguments by these concepts; the puzzles check
// theirs beside their own definitions, the grid and edge-list spaces and the
// grid heuristics here.
static_assert(Graph<GridGraph> && Graph<CsrGraph>);
static_assert(Heuristic<Manhattan, Cell> && Heuristic<Euclidean, Cell> && Heuristic<Octile, Cell>);
static_assert(Heuristic<Zero, Cell> && Heuristic<Zero, NodeId> && Heuristic<Zero, ByteState> && Heuristic<Zero, Word>);

namespace {

constexpr std::size_t kWide = std::numeric_limits<std::size_t>::max();

// Every consecutive pair of the path is a move of the space.
template <class G>
bool is_walk(const G& space, const std::vector<NodeOf<G>>& path) {
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    bool step = false;
    for (const auto& [succ, w] : space.neighbors(path[i])) step = step || succ == path[i + 1];
    if (!step) return false;
  }
  return true;
}

template <class G>
double bfs_cost(const G& space, const NodeOf<G>& start, const NodeOf<G>& goal) {
  return search_with_options(space, start, goal, Algorithm{1.0, 0.0, FrontierKind::Fifo}, Zero{},
                             SearchOptions{std::nullopt, false, false, false})
      .cost;
}

const char* kMaze =
    "S....#....\n"
    ".###.#.##.\n"
    ".#...#..#.\n"
    ".#.####.#.\n"
    ".#......#G\n";

}  // namespace

TEST(StrategiesOnSpaces, StartEqualToGoalOnAGrid) {
  const GridGraph grid(4, 3);
  const Cell c{1, 2};
  const std::vector<SearchResult<Cell>> results{
      dls(grid, c, c, 0, true),           iddfs(grid, c, c, 1000, true),
      ida_star(grid, c, c, Manhattan{}, true), beam_search(grid, c, c, Octile{}, 0, true),
      bidirectional(grid, c, c, true),
  };
  for (const auto& r : results) {
    ASSERT_TRUE(r.path);
    EXPECT_EQ(*r.path, std::vector<Cell>{c});
    EXPECT_EQ(r.cost, 0.0);
    EXPECT_EQ(r.stop_reason, StopReason::Goal);
    EXPECT_EQ(r.nodes_generated, 1u);
  }
}

TEST(StrategiesOnSpaces, UnitCostDriversMatchBreadthFirstOnAMaze) {
  const auto maze = GridGraph::from_ascii(kMaze);
  const double best = bfs_cost(maze.grid, maze.start, maze.goal);
  ASSERT_TRUE(std::isfinite(best));

  // IDA* with an admissible estimate, iterative deepening, full-width beam and
  // bidirectional layers all find a fewest-steps path on a unit-cost grid.
  const std::vector<std::pair<const char*, SearchResult<Cell>>> results{
      {"ida_star", ida_star(maze.grid, maze.start, maze.goal, Manhattan{}, false)},
      {"iddfs", iddfs(maze.grid, maze.start, maze.goal, 1000, false)},
      {"beam", beam_search(maze.grid, maze.start, maze.goal, Euclidean{}, kWide, false)},
      {"bidirectional", bidirectional(maze.grid, maze.start, maze.goal, true)},
  };
  for (const auto& [name, r] : results) {
    ASSERT_TRUE(r.path) << name;
    EXPECT_EQ(r.cost, best) << name;
    EXPECT_EQ(double(r.path->size() - 1), best) << name;
    EXPECT_TRUE(is_walk(maze.grid, *r.path)) << name;
  }
  // The bidirectional trace shows no g, and one step per expansion.
  const auto& bidir = results.back().second;
  EXPECT_EQ(bidir.trace.size(), bidir.nodes_expanded);
  for (const auto& step : bidir.trace) EXPECT_FALSE(step.g);

  // A walled-off goal: every driver says so.
  const auto closed = GridGraph::from_ascii("S.#G\n..#.\n");
  EXPECT_EQ(bidirectional(closed.grid, closed.start, closed.goal, false).stop_reason, StopReason::Exhausted);
  EXPECT_EQ(ida_star(closed.grid, closed.start, closed.goal, Manhattan{}, false).stop_reason, StopReason::Exhausted);
  EXPECT_EQ(beam_search(closed.grid, closed.start, closed.goal, Manhattan{}, kWide, false).stop_reason,
            StopReason::Exhausted);
  EXPECT_EQ(dls(closed.grid, closed.start, closed.goal, 20, false).stop_reason, StopReason::Exhausted);
}

TEST(StrategiesOnSpaces, IdaStarSolvesAnEightPuzzleOptimally) {
  const NPuzzle puzzle(3);
  const ByteState goal = puzzle.goal();
  const ByteState start{8, 6, 7, 2, 5, 4, 3, 0, 1};  // among the hardest: 31 moves
  ASSERT_TRUE(puzzle.is_solvable(start, goal));
  auto r = ida_star(puzzle, start, goal, PuzzleManhattan{3}, false);
  ASSERT_TRUE(r.path);
  EXPECT_EQ(r.cost, 31.0);
  EXPECT_EQ(r.path->size(), 32u);
  EXPECT_EQ(r.path->front(), start);
  EXPECT_EQ(r.path->back(), goal);
  EXPECT_TRUE(is_walk(puzzle, *r.path));
  EXPECT_EQ(r.max_frontier_size, 31u);  // every node but the goal on the path held a frame

  // The weaker estimate finds an equally short path with more work.
  const ByteState nearer{8, 1, 3, 4, 0, 2, 7, 6, 5};
  auto manhattan = ida_star(puzzle, nearer, goal, PuzzleManhattan{3}, false);
  auto misplaced = ida_star(puzzle, nearer, goal, PuzzleMisplaced{}, false);
  EXPECT_EQ(manhattan.cost, bfs_cost(puzzle, nearer, goal));
  EXPECT_EQ(misplaced.cost, manhattan.cost);
  EXPECT_GT(misplaced.nodes_expanded, manhattan.nodes_expanded);
}

TEST(StrategiesOnSpaces, DepthFirstDriversOnHanoi) {
  const Hanoi hanoi = Hanoi::with_pegs(3, 3);
  auto deep = iddfs(hanoi, hanoi.start(), hanoi.goal(), 1000, true);
  ASSERT_TRUE(deep.path);
  EXPECT_EQ(deep.cost, 7.0);  // 2^3 - 1 moves
  EXPECT_TRUE(is_walk(hanoi, *deep.path));
  EXPECT_EQ(deep.nodes_expanded, deep.nodes_generated);

  EXPECT_EQ(dls(hanoi, hanoi.start(), hanoi.goal(), 6, false).stop_reason, StopReason::Exhausted);
  auto seven = dls(hanoi, hanoi.start(), hanoi.goal(), 7, false);
  EXPECT_EQ(seven.cost, 7.0);
  EXPECT_EQ(bidirectional(hanoi, hanoi.start(), hanoi.goal(), false).cost, 7.0);
  EXPECT_EQ(ida_star(hanoi, hanoi.start(), hanoi.goal(), HanoiMisplaced{}, false).cost, 7.0);
}

TEST(StrategiesOnSpaces, WordLadder) {
  const WordLadder ladder({"cold", "cord", "card", "ward", "warm", "word", "worm", "wore", "core"});
  const Word start = "cold", goal = "warm";
  for (const auto& r : {beam_search(ladder, start, goal, LadderHamming{}, kWide, true),
                        bidirectional(ladder, start, goal, false), iddfs(ladder, start, goal, 10, false),
                        ida_star(ladder, start, goal, LadderHamming{}, false)}) {
    ASSERT_TRUE(r.path);
    EXPECT_EQ(r.path->size(), 5u);
    EXPECT_EQ(r.cost, 4.0);
    EXPECT_TRUE(is_walk(ladder, *r.path));
  }
  // Width 1 keeps the word closest to the goal at each level; "word" and "card"
  // tie at level 2 and the first generated stays.
  auto narrow = beam_search(ladder, start, goal, LadderHamming{}, 1, true);
  EXPECT_EQ(narrow.path, (std::optional<std::vector<Word>>{{"cold", "cord", "word", "ward", "warm"}}));
  EXPECT_EQ(narrow.nodes_expanded, 5u);
}

TEST(StrategiesOnSpaces, EdgeListExamples) {
  const Edge three[] = {{0, 1, 1.0}, {1, 2, 1.0}, {0, 2, 5.0}};
  const auto g = CsrGraph::from_edges(3, three, false);
  auto r = ida_star(g, 0, 2, Zero{}, true);
  ASSERT_TRUE(r.path);
  EXPECT_EQ(*r.path, (std::vector<NodeId>{0, 1, 2}));
  EXPECT_EQ(r.cost, 2.0);
  EXPECT_EQ(r.nodes_expanded, 6u);
  EXPECT_EQ(r.nodes_generated, 8u);
  EXPECT_EQ(r.max_frontier_size, 2u);
  EXPECT_EQ(r.trace.size(), 6u);

  const Edge backwards[] = {{0, 1, 1.0}, {0, 3, 1.0}, {2, 1, 1.0}};
  auto meet = bidirectional(CsrGraph::from_edges(4, backwards, false), 0, 2, false);
  EXPECT_EQ(meet.path, (std::optional<std::vector<NodeId>>{{0, 1, 2}}));
  EXPECT_TRUE(std::isnan(meet.cost));
  EXPECT_EQ(meet.stop_reason, StopReason::Goal);

  const Edge forwards[] = {{0, 1, 1.0}, {0, 3, 1.0}, {1, 2, 1.0}};
  EXPECT_EQ(bidirectional(CsrGraph::from_edges(4, forwards, false), 0, 2, false).stop_reason,
            StopReason::Exhausted);
  // The same edges undirected: every joined path exists.
  auto both = bidirectional(CsrGraph::from_edges(4, forwards, true), 0, 2, false);
  EXPECT_EQ(both.cost, 2.0);
}
