#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "quorvantile/domains/graphs.hpp"
#include "quorvantile/stop.hpp"
#include "stop_message.hpp"

using namespace quorvantile;

namespace {

using Pairs = std::vector<std::pair<NodeId, NodeId>>;

// Each undirected edge once, as (smaller, larger), in arc order; also checks the
// graph is undirected with unit weights and no self-loops.
Pairs edge_pairs(const CsrGraph& g) {
  Pairs out;
  std::multiset<std::pair<NodeId, NodeId>> forward, backward;
  for (const Edge& e : g.edges()) {
    EXPECT_EQ(e.w, 1.0);
    EXPECT_NE(e.u, e.v);
    if (e.u < e.v) {
      out.emplace_back(e.u, e.v);
      forward.emplace(e.u, e.v);
    } else {
      backward.emplace(e.v, e.u);
    }
  }
  EXPECT_EQ(forward, backward) << "every edge must be stored from both ends";
  return out;
}

Pairs sorted(Pairs p) {
  std::sort(p.begin(), p.end());
  return p;
}

bool has_duplicates(const Pairs& p) { return std::set(p.begin(), p.end()).size() != p.size(); }

using quorvantile::testing::stop_message;

}  // namespace

// These graphs are fixed by the seed for good; any change to the stream, the
// seeding or the sampling shows here.
TEST(ErdosRenyi, GoldenGraphs) {
  struct Case {
    std::size_t n;
    double p;
    std::uint64_t seed;
    Pairs edges;
  };
  const std::vector<Case> cases = {
      {5, 0.5, 0, {{0, 2}, {0, 4}, {3, 4}}},
      {5, 0.5, 42, {{0, 3}, {1, 2}, {1, 3}, {1, 4}, {3, 4}}},
      {6, 0.3, 7, {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edge_pairs(erdos_renyi(c.n, c.p, c.seed)), c.edges) << "seed " << c.seed;
  }
}

TEST(ErdosRenyi, ProbabilityExtremes) {
  for (std::size_t n : {0, 1}) EXPECT_TRUE(edge_pairs(erdos_renyi(n, 1.0, 3)).empty());
  EXPECT_TRUE(edge_pairs(erdos_renyi(30, 0.0, 3)).empty());
  EXPECT_TRUE(edge_pairs(erdos_renyi(30, std::numeric_limits<double>::quiet_NaN(), 3)).empty());
  const auto all = edge_pairs(erdos_renyi(30, 1.0, 3));
  EXPECT_EQ(all.size(), 30u * 29 / 2);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

// One draw per pair whatever p is: a denser graph from the same seed contains every
// edge of a sparser one.
TEST(ErdosRenyi, DensityOnlyMovesTheThreshold) {
  const auto sparse = edge_pairs(erdos_renyi(40, 0.1, 11));
  const auto dense = edge_pairs(erdos_renyi(40, 0.4, 11));
  EXPECT_TRUE(std::includes(dense.begin(), dense.end(), sparse.begin(), sparse.end()));
  EXPECT_GT(dense.size(), sparse.size());
}

TEST(BarabasiAlbert, GoldenTreesWithOneEdgePerNode) {
  EXPECT_EQ(sorted(edge_pairs(barabasi_albert(8, 1, 0))),
            (Pairs{{0, 1}, {0, 2}, {1, 6}, {2, 3}, {2, 7}, {3, 4}, {3, 5}}));
  EXPECT_EQ(sorted(edge_pairs(barabasi_albert(8, 1, 42))),
            (Pairs{{0, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 7}, {2, 4}, {2, 6}}));
  EXPECT_EQ(edge_pairs(barabasi_albert(200, 1, 5)), edge_pairs(barabasi_albert(200, 1, 5)));
}

TEST(BarabasiAlbert, EdgeCountsAndShape) {
  struct Case {
    std::size_t n, m;
  };
  for (const auto& c : std::vector<Case>{{2, 1}, {50, 1}, {50, 2}, {60, 5}, {7, 6}}) {
    SCOPED_TRACE(std::to_string(c.n) + "," + std::to_string(c.m));
    const auto g = barabasi_albert(c.n, c.m, 9);
    const auto e = edge_pairs(g);
    EXPECT_EQ(e.size(), c.m * (c.m - 1) / 2 + (c.n - c.m) * c.m);
    EXPECT_FALSE(has_duplicates(e));
    // Every node from m on joins exactly m older nodes.
    for (std::size_t t = c.m; t < c.n; ++t) {
      std::size_t older = 0;
      for (const auto& [to, w] : g.neighbors(t)) older += to < t;
      EXPECT_EQ(older, c.m) << "node " << t;
    }
  }
  // m = n - 1: a clique on n - 1 nodes, then the last node joins all of them.
  EXPECT_EQ(edge_pairs(barabasi_albert(7, 6, 1)).size(), 21u);
}

TEST(WattsStrogatz, RingAtBetaZero) {
  const auto ring = sorted(edge_pairs(watts_strogatz(6, 2, 0.0, 4)));
  EXPECT_EQ(ring, (Pairs{{0, 1}, {0, 5}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}));

  const auto wide = edge_pairs(watts_strogatz(10, 4, 0.0, 4));
  EXPECT_TRUE(std::is_sorted(wide.begin(), wide.end(), [](auto& a, auto& b) { return a.first < b.first; }));
  Pairs lattice;
  for (NodeId u = 0; u < 10; ++u)
    for (NodeId j = 1; j <= 2; ++j) lattice.emplace_back(std::min(u, (u + j) % 10), std::max(u, (u + j) % 10));
  EXPECT_EQ(sorted(wide), sorted(lattice));

  EXPECT_TRUE(edge_pairs(watts_strogatz(5, 0, 0.5, 4)).empty());
}

// Rewiring keeps the edge count and never makes a self-loop or a duplicate; the
// kept end is the smaller node of the lattice pair.
TEST(WattsStrogatz, RewiringKeepsTheCount) {
  for (double beta : {0.3, 1.0}) {
    for (std::uint64_t seed : {1, 2, 3}) {
      const auto e = edge_pairs(watts_strogatz(40, 6, beta, seed));
      EXPECT_EQ(e.size(), 40u * 3);
      EXPECT_FALSE(has_duplicates(e));
    }
  }
  // Full rewiring of a 3-node lattice (k = 2, all three pairs) can only give the
  // triangle back: each rewire must pick the one free node.
  EXPECT_EQ(sorted(edge_pairs(watts_strogatz(3, 2, 1.0, 8))), (Pairs{{0, 1}, {0, 2}, {1, 2}}));
}

// With rewiring and with several targets per node the graph still follows from
// the seed alone: the lattice's order and the order of drawing decide, never the
// layout of a hash set.
TEST(Generators, GoldenRewiredAndAttachedGraphs) {
  EXPECT_EQ(edge_pairs(watts_strogatz(10, 4, 0.5, 7)),
            (Pairs{{0, 1}, {0, 2}, {0, 7}, {0, 8}, {0, 9}, {1, 2}, {1, 4}, {1, 8}, {2, 3}, {2, 4},
                   {2, 5}, {2, 6}, {3, 4}, {3, 6}, {4, 7}, {4, 8}, {5, 6}, {5, 7}, {6, 7}, {8, 9}}));
  EXPECT_EQ(edge_pairs(barabasi_albert(12, 3, 1)),
            (Pairs{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 6}, {0, 8}, {0, 10}, {1, 2}, {1, 3}, {1, 4},
                   {1, 6}, {1, 9}, {1, 11}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 9}, {2, 10},
                   {2, 11}, {3, 5}, {4, 5}, {4, 7}, {4, 8}, {4, 9}, {5, 11}, {6, 7}, {7, 8}, {7, 10}}));
}

TEST(Generators, StopsBeforeAnyDraw) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"ws n=0", [] { watts_strogatz(0, 0, 0.1, 1); }, "k must be even and < n"},
      {"ws odd k", [] { watts_strogatz(5, 3, 0.1, 1); }, "k must be even and < n"},
      {"ws k=n", [] { watts_strogatz(4, 4, 0.1, 1); }, "k must be even and < n"},
      {"ba m=n", [] { barabasi_albert(3, 3, 1); }, "need n > m >= 1"},
      {"ba m=0", [] { barabasi_albert(3, 0, 1); }, "need n > m >= 1"},
      {"ba n=0", [] { barabasi_albert(0, 0, 1); }, "need n > m >= 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(stop_message(c.call), c.message) << c.what;
}

// Counts that cannot be held fail as allocation failures, not as wrapped sizes.
TEST(Generators, ImpossibleSizesAreAllocationFailures) {
  const std::size_t huge = std::size_t(1) << 62;
  EXPECT_THROW(barabasi_albert(huge, huge - 1, 1), std::bad_alloc);
  EXPECT_THROW(watts_strogatz(huge, huge - 2, 0.0, 1), std::bad_alloc);
  EXPECT_THROW(erdos_renyi(SIZE_MAX, 0.0, 1), std::bad_alloc);  // before any of its quadratic draws
}

// Node counts whose offsets no machine can hold fail before the draws, whatever p or
// k: without that, G(2^40, 0) would draw for years and k = 0 would loop n times.
TEST(Generators, UnholdableNodeCountsFailAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"er 2^40 p=0", [] { erdos_renyi(std::size_t(1) << 40, 0.0, 1); }},
      {"er 2^36 p=0.5", [] { erdos_renyi(std::size_t(1) << 36, 0.5, 1); }},
      {"er 2^59 p=1", [] { erdos_renyi(std::size_t(1) << 59, 1.0, 1); }},
      {"ws 2^62 k=0", [] { watts_strogatz(std::size_t(1) << 62, 0, 0.5, 1); }},
      {"ws 2^40 k=0", [] { watts_strogatz(std::size_t(1) << 40, 0, 0.5, 1); }},
      {"ba 2^40 m=1", [] { barabasi_albert(std::size_t(1) << 40, 1, 1); }},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(c.call(), std::bad_alloc) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << c.what;
  }
}
