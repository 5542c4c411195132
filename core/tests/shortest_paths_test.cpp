#include "quorvantile/shortest_paths.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <vector>

using namespace quorvantile;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Path = std::optional<std::vector<NodeId>>;
using Preds = std::vector<std::optional<NodeId>>;

CsrGraph directed(std::size_t n, std::vector<Edge> edges) { return CsrGraph::from_edges(n, edges, false); }

// Compares distances bit for bit where it matters: NaN equals NaN, -0.0 is fine.
void expect_dists(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << "entry " << i;
    } else {
      EXPECT_EQ(got[i], want[i]) << "entry " << i;
    }
  }
}

}  // namespace

// ---- Bellman–Ford ----------------------------------------------------------

TEST(BellmanFord, WorkedExamples) {
  struct Case {
    const char* name;
    std::size_t n;
    std::vector<Edge> edges;
    NodeId source;
    std::vector<double> dist;
    Preds pred;
    bool negative_cycle;
  };
  const std::vector<Case> cases = {
      {"detour is cheaper", 3, {{0, 1, 4}, {0, 2, 1}, {2, 1, 1}}, 0, {0, 2, 1}, {std::nullopt, 2, 0}, false},
      {"first of equals keeps pred", 3, {{0, 1, 2}, {0, 2, 1}, {2, 1, 1}}, 0, {0, 2, 1}, {std::nullopt, 0, 0}, false},
      {"no nodes", 0, {}, 0, {}, {}, false},
      {"source out of range", 2, {{0, 1, -5}}, 2, {inf, inf}, {std::nullopt, std::nullopt}, false},
      {"unreachable stays inf", 3, {{1, 2, 1}}, 0, {0, inf, inf}, {std::nullopt, std::nullopt, std::nullopt}, false},
      // A NaN arc never improves; a -inf arc makes -inf, which relaxes nothing
      // further and is never reported as a cycle.
      {"nan arc ignored", 2, {{0, 1, kNaN}}, 0, {0, inf}, {std::nullopt, std::nullopt}, false},
      {"minus infinity arc", 3, {{0, 1, -inf}, {1, 2, 1}}, 0, {0, -inf, inf}, {std::nullopt, 0, std::nullopt}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = bellman_ford(directed(c.n, c.edges), c.source);
    expect_dists(r.dist, c.dist);
    EXPECT_EQ(r.pred, c.pred);
    EXPECT_EQ(r.source, c.source);
    EXPECT_EQ(r.negative_cycle, c.negative_cycle);
  }
}

TEST(BellmanFord, PathsAndTheirRefusals) {
  const auto r = bellman_ford(directed(4, {{0, 1, 4}, {0, 2, 1}, {2, 1, 1}}), 0);
  EXPECT_EQ(r.path_to(1), (Path{{0, 2, 1}}));
  EXPECT_EQ(r.path_to(0), (Path{{0}}));
  EXPECT_EQ(r.path_to(3), std::nullopt);  // unreachable
  EXPECT_EQ(r.path_to(4), std::nullopt);  // not a node
  EXPECT_EQ(r.path_to(~NodeId{0}), std::nullopt);

  const auto minus_inf = bellman_ford(directed(2, {{0, 1, -inf}}), 0);
  EXPECT_EQ(minus_inf.path_to(1), std::nullopt);
}

TEST(BellmanFord, NegativeCycles) {
  // Two passes run, then the test finds the 1 -> 2 -> 1 cycle.
  EXPECT_TRUE(bellman_ford(directed(3, {{0, 1, 1}, {1, 2, -3}, {2, 1, 1}}), 0).negative_cycle);
  // An undirected negative edge is two opposite arcs.
  EXPECT_TRUE(bellman_ford(CsrGraph::from_edges(2, std::vector<Edge>{{0, 1, -1}}, true), 0).negative_cycle);
  // Not reachable from the source: not reported.
  EXPECT_FALSE(bellman_ford(directed(3, {{1, 2, -3}, {2, 1, 1}}), 0).negative_cycle);

  // A single node runs no pass, but its negative self-loop is still found.
  const auto single = bellman_ford(directed(1, {{0, 0, -1}}), 0);
  EXPECT_TRUE(single.negative_cycle);
  EXPECT_EQ(single.dist, std::vector<double>{0.0});
  EXPECT_EQ(single.path_to(0), (Path{{0}}));
}

// The predecessor links of a negative self-loop point at the node itself; rebuilding
// a path through them must end (absent), not loop or grow without bound.
TEST(BellmanFord, PathThroughANegativeSelfLoopIsAbsent) {
  const auto r = bellman_ford(directed(3, {{0, 1, 1}, {1, 1, -1}, {1, 2, 1}}), 0);
  EXPECT_TRUE(r.negative_cycle);
  EXPECT_EQ(r.pred[1], NodeId{1});
  EXPECT_EQ(r.path_to(1), std::nullopt);
  EXPECT_EQ(r.path_to(2), std::nullopt);
  EXPECT_EQ(r.path_to(0), (Path{{0}}));

  const auto at_source = bellman_ford(directed(2, {{0, 0, -1}, {0, 1, 1}}), 0);
  EXPECT_TRUE(at_source.negative_cycle);
  EXPECT_EQ(at_source.path_to(0), std::nullopt);
}

// Arcs are walked by source node ascending; with the path running from the highest
// node down, each pass settles one more node, so all n - 1 passes are needed.
TEST(BellmanFord, ReachesTheFixpointWhateverTheArcOrder) {
  const std::size_t n = 50;
  std::vector<Edge> reversed;
  for (std::size_t v = 0; v + 1 < n; ++v) reversed.push_back({v + 1, v, 1.0});
  const auto r = bellman_ford(directed(n, reversed), n - 1);
  for (std::size_t v = 0; v < n; ++v) EXPECT_EQ(r.dist[v], double(n - 1 - v));
  EXPECT_FALSE(r.negative_cycle);
  EXPECT_EQ(r.path_to(0)->size(), n);
}

// ---- Floyd–Warshall --------------------------------------------------------

TEST(FloydWarshall, WorkedExample) {
  const auto r = floyd_warshall(directed(3, {{0, 1, 4}, {0, 2, 1}, {2, 1, 1}}));
  EXPECT_EQ(r.matrix(), (std::vector<std::vector<double>>{{0, 2, 1}, {inf, 0, inf}, {inf, 1, 0}}));
  EXPECT_EQ(r.next_hop(0, 1), NodeId{2});
  EXPECT_EQ(r.next_hop(1, 1), std::nullopt);
  EXPECT_EQ(r.path(0, 1), (Path{{0, 2, 1}}));
  EXPECT_EQ(r.path(1, 0), std::nullopt);
  EXPECT_EQ(r.path(1, 1), (Path{{1}}));
  EXPECT_EQ(r.path(0, 3), std::nullopt);
  EXPECT_EQ(r.path(3, 0), std::nullopt);
  EXPECT_FALSE(r.negative_cycle);
}

TEST(FloydWarshall, ArcSelection) {
  struct Case {
    const char* name;
    std::size_t n;
    std::vector<Edge> edges;
    std::size_t i, j;
    double dist;
    std::optional<NodeId> hop;
    bool negative_cycle;
  };
  const std::vector<Case> cases = {
      {"cheapest parallel arc", 2, {{0, 1, 5}, {0, 1, 3}}, 0, 1, 3, 1, false},
      {"positive self-loop ignored", 3, {{2, 2, 4}}, 2, 2, 0, std::nullopt, false},
      // The loop then meets itself once more at k = 2: -1 + -1.
      {"negative self-loop taken", 3, {{2, 2, -1}}, 2, 2, -2, 2, true},
      {"two-node negative cycle", 2, {{0, 1, 1}, {1, 0, -2}}, 0, 0, -1, 1, true},
      {"nan arc ignored", 2, {{0, 1, kNaN}}, 0, 1, inf, std::nullopt, false},
      {"+inf arc ignored", 2, {{0, 1, inf}}, 0, 1, inf, std::nullopt, false},
      {"-inf arc taken", 2, {{0, 1, -inf}}, 0, 1, -inf, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = floyd_warshall(directed(c.n, c.edges));
    EXPECT_EQ(r.distance(c.i, c.j), c.dist);
    EXPECT_EQ(r.next_hop(c.i, c.j), c.hop);
    EXPECT_EQ(r.negative_cycle, c.negative_cycle);
  }
}

TEST(FloydWarshall, MinusInfinityRowsAreSkippedAndHaveNoPath) {
  // 0 -> 1 at -inf, 1 -> 2 at 1: row 0 has d = -inf at k = 1 and is skipped, so
  // 0 -> 2 stays unreachable.
  const auto r = floyd_warshall(directed(3, {{0, 1, -inf}, {1, 2, 1}}));
  EXPECT_EQ(r.distance(0, 1), -inf);
  EXPECT_EQ(r.distance(0, 2), inf);
  EXPECT_EQ(r.path(0, 1), std::nullopt);
}

TEST(FloydWarshall, EmptyGraph) {
  const auto r = floyd_warshall(CsrGraph{});
  EXPECT_EQ(r.n, 0u);
  EXPECT_TRUE(r.matrix().empty());
  EXPECT_EQ(r.path(0, 0), std::nullopt);
  EXPECT_FALSE(r.negative_cycle);
}

// With a negative cycle the first-hop links may circle without reaching the target;
// the path must then be absent rather than grow forever. Path (i, i) is [i] even
// when dist[i][i] is negative.
TEST(FloydWarshall, NegativeCyclePaths) {
  const auto r = floyd_warshall(directed(3, {{0, 1, 1}, {1, 0, -2}, {1, 2, 1}}));
  EXPECT_TRUE(r.negative_cycle);
  EXPECT_LT(r.distance(0, 0), 0.0);
  EXPECT_EQ(r.path(0, 0), (Path{{0}}));
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      const auto p = r.path(i, j);
      if (!p) continue;
      EXPECT_LE(p->size(), 3u);
      EXPECT_EQ(p->front(), i);
      EXPECT_EQ(p->back(), j);
    }
  }
}

// On a graph without negative cycles the distances must agree with Bellman–Ford
// from every source, and every path must price to its distance.
TEST(FloydWarshall, AgreesWithBellmanFord) {
  std::vector<Edge> edges;
  const std::size_t n = 12;
  for (std::size_t u = 0; u < n; ++u) {
    for (std::size_t v = 0; v < n; ++v) {
      if (u != v && (u * 7 + v * 3) % 5 == 0) edges.push_back({u, v, double((u * 13 + v * 11) % 9) - 1.0 * (u < v)});
    }
  }
  const auto g = directed(n, edges);
  const auto all = floyd_warshall(g);
  ASSERT_FALSE(all.negative_cycle);
  for (std::size_t s = 0; s < n; ++s) {
    const auto one = bellman_ford(g, s);
    ASSERT_FALSE(one.negative_cycle);
    for (std::size_t t = 0; t < n; ++t) {
      EXPECT_EQ(all.distance(s, t), one.dist[t]) << s << " -> " << t;
      const auto p = all.path(s, t);
      ASSERT_EQ(p.has_value(), std::isfinite(one.dist[t]));
      if (!p) continue;
      double cost = 0;
      for (std::size_t k = 0; k + 1 < p->size(); ++k) {
        double best = inf;
        for (const auto& [to, w] : g.neighbors((*p)[k]))
          if (to == (*p)[k + 1]) best = std::min(best, w);
        cost += best;
      }
      EXPECT_EQ(cost, all.distance(s, t));
    }
  }
}

// Two n x n matrices that cannot be sized fail as an allocation failure before
// anything is allocated, instead of wrapping n * n into a small buffer.
TEST(FloydWarshall, MatricesTooLargeToSizeAreAnAllocationFailure) {
  for (std::size_t n : {std::size_t(1) << 32, (std::size_t(1) << 32) + 3, std::size_t(3037000500),
                        std::size_t(1) << 31, ~std::size_t(0)}) {
    EXPECT_THROW(check_all_pairs_size(n), std::bad_alloc) << n;
  }
  EXPECT_NO_THROW(check_all_pairs_size(0));
  EXPECT_NO_THROW(check_all_pairs_size(100000));
}
