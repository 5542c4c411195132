// Depth-limited search and iterative deepening.
#include "quorvantile/strategies.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "strategies_fixtures.hpp"

using namespace quorvantile;
using namespace quorvantile::testing;

namespace {

// Two ways to 5: 0-1-2-3-5 (listed first, cost 4) and 0-4-5 (fewest steps, cost 11).
AdjacencyGraph two_routes() {
  return AdjacencyGraph(6, {{0, 1, 1.0}, {0, 4, 1.0}, {1, 2, 1.0}, {2, 3, 1.0}, {3, 5, 1.0}, {4, 5, 10.0}});
}

}  // namespace

TEST(DepthLimited, LimitsBoundTheStepsNotTheCost) {
  auto g = two_routes();
  struct Case {
    std::size_t limit;
    Summary expected;
  };
  const Case cases[] = {
      {0, exhausted(1, 1, 1)},
      {1, exhausted(3, 3, 1)},
      {2, found({0, 4, 5}, 11.0, 5, 5, 2)},   // the goal at exactly the limit
      {10, found({0, 1, 2, 3, 5}, 4.0, 5, 5, 4)},  // the first path in successor order
  };
  for (const auto& c : cases) {
    Probe p{g};
    auto r = dls(p, 0, 5, c.limit, true);
    EXPECT_EQ(summary(r), c.expected) << "limit " << c.limit;
    EXPECT_EQ(r.trace.size(), r.nodes_expanded);
    if (c.limit == 0) {
      EXPECT_TRUE(p.asked.empty());
    }
  }
}

TEST(DepthLimited, IddfsFindsTheFewestStepsInItsPassAndPricesTwice) {
  auto g = two_routes();
  Probe p{g};
  auto r = iddfs(p, 0, 5, 1000, true);
  EXPECT_EQ(summary(r), found({0, 4, 5}, 11.0, 9, 9, 2));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0},                                              // pass 0
                                         {0, 0.0, 0}, {1, 1.0, 1}, {4, 1.0, 1},                    // pass 1
                                         {0, 0.0, 0}, {1, 1.0, 1}, {2, 2.0, 2}, {4, 1.0, 1}, {5, 11.0, 2}}));
  // Passes 1 and 2 expand, then the winning pass and iddfs itself each price the path.
  EXPECT_EQ(p.asked, (Nodes{0, /**/ 0, 1, 4, /**/ 0, 4, /**/ 0, 4}));

  Probe quiet{g};
  EXPECT_TRUE(iddfs(quiet, 0, 5, 1000, false).trace.empty());
}

TEST(DepthLimited, IddfsRunsEveryPassUpToTheMaximumInclusive) {
  AdjacencyGraph g(2);  // the start has no successors
  Probe p{g};
  auto r = iddfs(p, 0, 1, 1000, true);
  EXPECT_EQ(summary(r), exhausted(1001, 1001, 1));
  EXPECT_EQ(r.trace.size(), 1001u);
  EXPECT_EQ(p.asked.size(), 1000u);  // pass 0 never asks

  Probe once{g};
  EXPECT_EQ(summary(iddfs(once, 0, 1, 0, true)), exhausted(1, 1, 1));
}

TEST(DepthLimited, OnlyAncestorsAreSkipped) {
  // 0 has a self-loop; 1 and 3 point back; 3 is reached along two paths, and
  // along the second, 1 is no longer an ancestor.
  AdjacencyGraph g(5, {{0, 0, 1.0}, {0, 1, 1.0}, {0, 2, 1.0}, {1, 0, 1.0}, {1, 3, 1.0}, {2, 3, 1.0}, {3, 1, 1.0}});
  Probe p{g};
  auto r = dls(p, 0, 4, 5, true);
  EXPECT_EQ(summary(r), exhausted(6, 6, 4));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}, {1, 1.0, 1}, {3, 2.0, 2}, {2, 1.0, 1}, {3, 2.0, 2},
                                         {1, 3.0, 3}}));
}

TEST(DepthLimited, ParallelArcsAreSeparateChildrenAndThePriceTakesTheCheaper) {
  AdjacencyGraph g(2, {{0, 1, 5.0}, {0, 1, 2.0}});
  Probe p{g};
  auto r = dls(p, 0, 1, 1, true);
  EXPECT_EQ(summary(r), found({0, 1}, 2.0, 2, 2, 1));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}, {1, 5.0, 1}}));
}

TEST(DepthLimited, DeepPathsNeedNoCallStack) {
  const std::size_t n = 300000;
  auto g = chain(n);
  auto r = dls(g, 0, n - 1, kWide, false);
  ASSERT_TRUE(r.path);
  EXPECT_EQ(r.path->size(), n);
  EXPECT_EQ(r.cost, double(n - 1));
  EXPECT_EQ(r.nodes_expanded, n);
  EXPECT_EQ(r.max_frontier_size, n - 1);
}
