// IDA* on the general walk.
#include "quorvantile/strategies.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "strategies_fixtures.hpp"

using namespace quorvantile;
using namespace quorvantile::testing;

TEST(IdaStar, RaisesTheBoundToTheSmallestCutOff) {
  AdjacencyGraph g(3, {{0, 1, 1.0}, {0, 2, 5.0}, {1, 2, 1.0}});
  TableHeuristic zero{{0.0, 0.0, 0.0}};
  Probe p{g};
  auto r = ida_star(p, 0, 2, Estimates{&zero}, true);
  // Bounds 0, 1 and 2.
  EXPECT_EQ(summary(r), found({0, 1, 2}, 2.0, 6, 8, 2));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}, {0, 0.0, 0}, {1, 1.0, 1}, {0, 0.0, 0}, {1, 1.0, 1},
                                         {2, 2.0, 2}}));
  EXPECT_EQ(zero.calls, 11u);  // the first bound and ten visits
  EXPECT_EQ(p.asked, (Nodes{0, /**/ 0, 1, /**/ 0, 1, /**/ 0, 1}));  // three passes, then pricing
}

TEST(IdaStar, CostIsThePathsPriceNotTheGoalsG) {
  AdjacencyGraph g(4, {{0, 1, 1.0}, {1, 2, 2.0}, {1, 2, 1.0}, {2, 3, 0.0}});
  TableHeuristic h{{0.0, 5.0, 0.0, 0.0}};
  std::vector<std::size_t> log;
  auto r = ida_star(g, 0, 3, Estimates{&h, &log}, true);
  // Bounds 0 and 6; the second pass reaches 3 over the dearer arc.
  EXPECT_EQ(summary(r), found({0, 1, 2, 3}, 2.0, 5, 5, 3));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}, {0, 0.0, 0}, {1, 1.0, 1}, {2, 3.0, 2}, {3, 3.0, 3}}));
  EXPECT_EQ(log, (Nodes{0, /**/ 0, 1, /**/ 0, 1, 2, 3}));
}

TEST(IdaStar, EndsWhenAPassCutsNothingOff) {
  TableHeuristic zero;
  {
    AdjacencyGraph g(2);  // a start without successors
    Probe p{g};
    EXPECT_EQ(summary(ida_star(p, 0, 1, Estimates{&zero}, true)), exhausted(1, 1, 1));
  }
  {
    // Bounds 0, 1, 3; the third pass cuts nothing off. 1 -> 0 is never generated.
    AdjacencyGraph g(4, {{0, 1, 1.0}, {1, 0, 1.0}, {1, 2, 2.0}});
    auto r = ida_star(g, 0, 3, Estimates{&zero}, true);
    EXPECT_EQ(summary(r), exhausted(6, 6, 3));
    EXPECT_EQ(r.trace.size(), 6u);
  }
}

TEST(IdaStar, NonFiniteEstimates) {
  AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 2, 1.0}, {1, 2, 1.0}});
  struct Case {
    const char* name;
    std::vector<double> h;
    std::size_t goal;
    Summary expected;
  };
  const Case cases[] = {
      // A NaN bound cuts nothing: every simple path is followed once (2 twice).
      {"NaN start", {kNaN, 0.0, 0.0}, 3, exhausted(4, 4, 3)},
      // A node at +inf is cut under every finite bound, and then nothing finite is left.
      {"+inf on the way", {0.0, kInf, kInf}, 2, exhausted(1, 3, 1)},
      // An infinite first bound cuts nothing either.
      {"+inf start", {kInf, 0.0, 0.0}, 2, found({0, 1, 2}, 2.0, 3, 3, 2)},
      // NaN f is never cut: 1 is expanded under bound 0 already, yet 0 -> 2 sets the next bound.
      {"NaN on the way", {0.0, kNaN, 0.0}, 2, found({0, 2}, 1.0, 5, 7, 2)},
  };
  for (const auto& c : cases) {
    TableHeuristic h{c.h};
    EXPECT_EQ(summary(ida_star(g, 0, c.goal, Estimates{&h}, false)), c.expected) << c.name;
  }
}

TEST(IdaStar, DeepPathsNeedNoCallStack) {
  const std::size_t n = 300000;
  auto g = chain(n);
  TableHeuristic exact;
  for (std::size_t i = 0; i < n; ++i) exact.h.push_back(double(n - 1 - i));
  auto r = ida_star(g, 0, n - 1, Estimates{&exact}, false);
  ASSERT_TRUE(r.path);
  EXPECT_EQ(r.path->size(), n);
  EXPECT_EQ(r.nodes_expanded, n);
  EXPECT_EQ(r.max_frontier_size, n - 1);
}
