/*
 * Exercises the generic search on small integer-node adjacency graphs, checking exact traces,
 * counters, paths and parent trees. One Algorithm triple picks breadth-first, depth-first,
 * uniform-cost or A* through its heuristic weight and frontier kind. SearchOptions carry a node
 * limit, trace recording, reopening of closed nodes and a dense flag. Each trace step is the node,
 * its g at expansion, and the frontier size after the pop.
 */
#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "test_graph.hpp"

using namespace quorvantile;
using quorvantile::testing::AdjacencyGraph;
using quorvantile::testing::TableHeuristic;

namespace {

using Step = std::tuple<std::size_t, double, std::size_t>;
using Edge = std::pair<std::size_t, std::size_t>;
using Path = std::vector<std::size_t>;

const double kInf = std::numeric_limits<double>::infinity();
// The second number multiplies the heuristic, as the infinite-weight test shows, so with 0 these
// three differ only in frontier order.
const Algorithm kBfs{1.0, 0.0, FrontierKind::Fifo};
const Algorithm kDfs{1.0, 0.0, FrontierKind::Lifo};
const Algorithm kUcs{1.0, 0.0, FrontierKind::Priority};
const Algorithm kAstar{1.0, 1.0, FrontierKind::Priority};

std::vector<Step> steps(const SearchResult<std::size_t>& r) {
  std::vector<Step> out;
  for (const auto& s : r.trace) out.emplace_back(s.node, s.g.value_or(-1.0), s.frontier_size);
  return out;
}

struct Counters {
  std::size_t expanded, generated, reopened, max_frontier;
  StopReason stop;
  friend bool operator==(const Counters&, const Counters&) = default;
};

Counters counters(const SearchResult<std::size_t>& r) {
  return {r.nodes_expanded, r.nodes_generated, r.nodes_reopened, r.max_frontier_size, r.stop_reason};
}

SearchResult<std::size_t> run(const AdjacencyGraph& g, std::size_t start, std::size_t goal, const Algorithm& algo,
                              SearchOptions opts = {}) {
  return search_with_options(g, start, goal, algo, Zero{}, opts);
}

}  // namespace

TEST(SearchWithOptions, StartEqualsGoal) {
  AdjacencyGraph g(2, {{0, 1, 1.0}});
  for (auto limit : {std::optional<std::size_t>{}, std::optional<std::size_t>{0}}) {
    for (const auto& algo : {kBfs, kDfs, kUcs, kAstar}) {
      // Options read {node limit, record, reopen, dense}. Even a limit of 0 expands the start, and
      // the goal test then stops at once.
      auto r = run(g, 0, 0, algo, {limit, true, false, false});
      EXPECT_EQ(counters(r), (Counters{1, 1, 0, 1, StopReason::Goal}));
      EXPECT_EQ(r.path, Path{0});
      EXPECT_EQ(r.cost, 0.0);
      EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}}));
      EXPECT_TRUE(r.tree.empty());
    }
  }
}

TEST(SearchWithOptions, NodeLimit) {
  // 0 -> 1 -> 2 and 0 -> 3: bfs expands 0, 1, 3 in that order.
  AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 3, 1.0}, {1, 2, 1.0}});
  auto zero = run(g, 0, 3, kBfs, {0, true, false, false});
  EXPECT_EQ(counters(zero), (Counters{1, 1, 0, 1, StopReason::NodeLimit}));
  EXPECT_FALSE(zero.path);
  EXPECT_EQ(zero.cost, kInf);
  EXPECT_EQ(steps(zero), (std::vector<Step>{{0, 0.0, 0}}));
  EXPECT_TRUE(zero.tree.empty());

  // The goal was generated but not yet expanded when the limit hit; the last
  // node allowed is traced but its successors are not generated.
  auto two = run(g, 0, 3, kBfs, {2, true, false, false});
  EXPECT_EQ(counters(two), (Counters{2, 3, 0, 2, StopReason::NodeLimit}));
  EXPECT_FALSE(two.path);
  EXPECT_EQ(steps(two), (std::vector<Step>{{0, 0.0, 0}, {1, 1.0, 1}}));
  // neighbor_calls accumulates over every run on the same graph, so this single count covers both
  // runs above.
  EXPECT_EQ(g.neighbor_calls, 1u);  // the limit-0 run asked for none, the limit-2 run only at its first expansion

  auto three = run(g, 0, 3, kBfs, {3, true, false, false});
  EXPECT_EQ(three.stop_reason, StopReason::Goal);
  EXPECT_EQ(three.path, (Path{0, 3}));
  EXPECT_EQ(three.nodes_expanded, 3u);
}

TEST(SearchWithOptions, BfsOnWeightedGraphPushesImprovedNodeAgain) {
  AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 2, 5.0}, {0, 3, 1.0}, {1, 2, 1.0}});
  // Goal 9 is absent, so the search runs until the frontier empties. Expanding 0 pushes 1, 2 at g
  // 5, and 3. Expanding 1 lowers 2 to g 2 and pushes it again, which is the fifth generation.
  auto r = run(g, 0, 9, kBfs);
  // The older entry of 2 pops first and expands with the improved g; the newer
  // one is skipped silently at the end.
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}, {1, 1.0, 2}, {2, 2.0, 2}, {3, 1.0, 1}}));
  EXPECT_EQ(counters(r), (Counters{4, 5, 0, 3, StopReason::Exhausted}));
  // Edges follow final parents, so 2 hangs from 1, not from 0.
  EXPECT_EQ(r.tree, (std::vector<Edge>{{0, 1}, {1, 2}, {0, 3}}));
  EXPECT_FALSE(r.path);
  EXPECT_EQ(r.cost, kInf);
}

TEST(SearchWithOptions, ParallelArcs) {
  // Here the 3.0 arc generates 1 first and the 1.0 arc improves it, counting a second generation.
  // In the cheap-first graph the dearer arc is ignored.
  AdjacencyGraph dear_first(2, {{0, 1, 3.0}, {0, 1, 1.0}});
  auto r = run(dear_first, 0, 1, kUcs);
  EXPECT_EQ(r.nodes_generated, 3u);
  EXPECT_EQ(r.cost, 1.0);

  AdjacencyGraph cheap_first(2, {{0, 1, 1.0}, {0, 1, 3.0}});
  auto s = run(cheap_first, 0, 1, kUcs);
  EXPECT_EQ(s.nodes_generated, 2u);
  EXPECT_EQ(s.cost, 1.0);
}

TEST(SearchWithOptions, EqualOrWorseCostIsNeitherPushedNorCounted) {
  AdjacencyGraph g(3, {{0, 1, 2.0}, {0, 2, 1.0}, {2, 1, 1.0}});
  auto r = run(g, 0, 1, kUcs);
  EXPECT_EQ(r.nodes_generated, 3u);
  // Via 2, node 1 also costs 2, which is not strictly better, so 1 is not generated again.
  EXPECT_EQ(r.path, (Path{0, 1}));  // the first path found at cost 2 keeps its parent
}

TEST(SearchWithOptions, DfsExpandsLastListedSuccessorFirst) {
  AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 2, 1.0}, {0, 3, 1.0}});
  auto r = run(g, 0, 9, kDfs);
  EXPECT_EQ(std::get<0>(steps(r)[1]), 3u);
}

TEST(SearchWithOptions, Reopening) {
  // dfs reaches 1 and 3 expensively first, then finds cheaper paths to both.
  AdjacencyGraph g(4, {{0, 2, 1.0}, {0, 1, 5.0}, {1, 3, 1.0}, {2, 1, 1.0}});
  // Without reopening, the cheaper routes to 1 and 3 found after expanding 2 are dropped because
  // both nodes are closed.
  auto off = run(g, 0, 9, kDfs, {std::nullopt, true, false, false});
  EXPECT_EQ(counters(off), (Counters{4, 4, 0, 2, StopReason::Exhausted}));

  auto on = run(g, 0, 9, kDfs, {std::nullopt, true, true, false});
  // With reopening, 1 and 3 return with g 2 and 3, adding two expansions, two generations and two
  // reopenings.
  EXPECT_EQ(steps(on), (std::vector<Step>{{0, 0.0, 0}, {1, 5.0, 1}, {3, 6.0, 1}, {2, 1.0, 0}, {1, 2.0, 0}, {3, 3.0, 0}}));
  EXPECT_EQ(counters(on), (Counters{6, 6, 2, 2, StopReason::Exhausted}));
  EXPECT_EQ(on.tree, (std::vector<Edge>{{0, 2}, {2, 1}, {1, 3}}));  // final parents, discovery order
}

TEST(SearchWithOptions, NegativeCycleWithReopeningIsBoundedByMaxNodes) {
  // The loop 1 → 2 → 1 costs −2 per lap, so each lap improves g and reopening never settles. The
  // limit of 50 ends it at exactly 50 expansions.
  AdjacencyGraph g(3, {{0, 1, 1.0}, {1, 2, -3.0}, {2, 1, 1.0}});
  auto r = run(g, 0, 9, kUcs, {50, true, true, false});
  EXPECT_EQ(r.stop_reason, StopReason::NodeLimit);
  EXPECT_EQ(r.nodes_expanded, 50u);
}

TEST(SearchWithOptions, RecordOffKeepsCountersAndPath) {
  AdjacencyGraph g(6, {{0, 1, 2.0}, {0, 2, 1.0}, {1, 3, 2.0}, {2, 3, 4.0}, {2, 4, 1.0}, {4, 3, 1.0}, {3, 5, 2.0}, {1, 2, 0.5}});
  TableHeuristic h{{3, 2, 3, 2, 1, 0}};
  for (const auto& algo : {kBfs, kDfs, kUcs, kAstar, Algorithm{0.0, 1.0, FrontierKind::Priority}}) {
    for (bool dense : {false, true}) {
      auto on = search_with_options(g, 0, 5, algo, h, {std::nullopt, true, false, dense});
      auto off = search_with_options(g, 0, 5, algo, h, {std::nullopt, false, false, dense});
      EXPECT_EQ(counters(on), counters(off));
      EXPECT_EQ(on.path, off.path);
      EXPECT_EQ(on.cost, off.cost);
      EXPECT_TRUE(off.trace.empty());
      EXPECT_TRUE(off.tree.empty());
      // While recording, exactly one trace step is kept per expansion.
      EXPECT_EQ(on.trace.size(), on.nodes_expanded);
    }
  }
  auto best = search_with_options(g, 0, 5, kAstar, h, {});
  // Route 0 → 2 → 4 → 3 → 5 costs 1 + 1 + 1 + 2 = 5.
  EXPECT_EQ(best.path, (Path{0, 2, 4, 3, 5}));
  EXPECT_EQ(best.cost, 5.0);
}

TEST(SearchWithOptions, HeuristicCalledForStartAndEveryAcceptedSuccessor) {
  AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 2, 1.0}, {1, 2, 1.0}, {2, 3, 1.0}});
  for (const auto& algo : {kBfs, kDfs, kUcs}) {
    // A fresh table is used per algorithm because it counts its calls. One call per generated node
    // means a rejected successor is never estimated.
    TableHeuristic h{{1, 1, 1, 0}};
    auto r = search_with_options(g, 0, 3, algo, h, {});
    EXPECT_EQ(h.calls, r.nodes_generated);
  }
}

TEST(SearchWithOptions, WeightedAstarWithInfiniteWeight) {
  // h = 0 gives 0 * inf = NaN, h > 0 gives +inf, h < 0 gives -inf; the queue's
  // NaN rule then pops the NaN entry first because it was pushed first.
  AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 2, 1.0}, {0, 3, 1.0}});
  TableHeuristic h{{0.0, 0.0, 1.0, -1.0}};
  // The start expands first. Then 1 has priority NaN, 2 has +inf and 3 has −inf. The NaN entry
  // pops first because it was pushed first, then −inf before +inf.
  auto r = search_with_options(g, 0, 9, Algorithm{1.0, kInf, FrontierKind::Priority}, h, {});
  std::vector<std::size_t> order;
  for (const auto& s : r.trace) order.push_back(s.node);
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 3, 2}));
}

TEST(SearchWithOptions, UnreachableGoalExhaustsReachableNodes) {
  AdjacencyGraph g(5, {{0, 1, 1.0}, {1, 2, 1.0}, {2, 0, 1.0}, {3, 4, 1.0}});
  for (const auto& algo : {kBfs, kDfs, kUcs, kAstar}) {
    auto r = run(g, 0, 4, algo);
    EXPECT_EQ(r.stop_reason, StopReason::Exhausted);
    // Only the loop 0, 1, 2 is reachable from the start; 3 and 4 are never expanded.
    EXPECT_EQ(r.nodes_expanded, 3u);
    EXPECT_FALSE(r.path);
  }
}

