// Beam search.
#include "quorvantile/strategies.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "strategies_fixtures.hpp"

using namespace quorvantile;
using namespace quorvantile::testing;

TEST(Beam, RanksEachLevelByEstimateAloneAndStably) {
  // g is the reverse of the estimates, and must not matter.
  AdjacencyGraph g(8, {{0, 1, 1.0}, {0, 2, 9.0}, {0, 3, 0.0}, {0, 4, 100.0}, {0, 5, 2.0}, {0, 6, 3.0}});
  TableHeuristic h{{0.0, 0.0, -1.0, kInf, -kInf, 0.0, -0.0, 0.0}};
  auto r = beam_search(g, 0, 3, Estimates{&h}, kWide, true);
  EXPECT_EQ(summary(r), found({0, 3}, 0.0, 7, 7, 6));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}, {4, 100.0, 0}, {2, 9.0, 0}, {1, 1.0, 0}, {5, 2.0, 0},
                                         {6, 3.0, 0}, {3, 0.0, 0}}));
}

TEST(Beam, NarrowBeamsFollowTheBestNewSuccessorsOnly) {
  // 0 -> {1 (h 2), 2 (h 1)}; 2 -> {0, 3 (h 5), 4 (h 5)}; 4 -> goal 5.
  AdjacencyGraph g(6, {{0, 1, 1.0}, {0, 2, 1.0}, {2, 0, 1.0}, {2, 3, 1.0}, {2, 4, 1.0}, {4, 5, 1.0}});
  TableHeuristic h{{0.0, 2.0, 1.0, 5.0, 5.0, 0.0}};
  struct Case {
    std::size_t width;
    Summary expected;
    std::vector<Step> trace;
  };
  const Case cases[] = {
      // Every candidate is generated and scored, then cut.
      {0, exhausted(1, 3, 1), {{0, 0.0, 0}}},
      // The tie between 3 and 4 goes to 3, listed first, which is a dead end.
      {1, exhausted(3, 5, 1), {{0, 0.0, 0}, {2, 1.0, 0}, {3, 2.0, 0}}},
      {2, found({0, 2, 4, 5}, 3.0, 6, 6, 2), {{0, 0.0, 0}, {2, 1.0, 0}, {1, 1.0, 2}, {3, 2.0, 0}, {4, 2.0, 0},
                                              {5, 3.0, 0}}},
  };
  for (const auto& c : cases) {
    auto r = beam_search(g, 0, 5, Estimates{&h}, c.width, true);
    EXPECT_EQ(summary(r), c.expected) << "width " << c.width;
    EXPECT_EQ(steps(r), c.trace) << "width " << c.width;
    EXPECT_LE(r.max_frontier_size, std::max<std::size_t>(1, c.width));
  }
}

TEST(Beam, AGoalCutAtItsLevelIsNeverFound) {
  AdjacencyGraph g(3, {{0, 1, 1.0}, {0, 2, 1.0}, {1, 2, 1.0}});
  TableHeuristic h{{0.0, 0.0, 1.0}};
  EXPECT_EQ(summary(beam_search(g, 0, 2, Estimates{&h}, 1, false)), exhausted(2, 3, 1));
}

TEST(Beam, EachNodeIsGeneratedOnceByItsFirstParent) {
  // 0's list repeats 1 and names 0 itself; 3 is a successor of both 1 and 2.
  AdjacencyGraph g(7, {{0, 0, 1.0}, {0, 1, 1.0}, {0, 1, 0.5}, {0, 2, 1.0}, {1, 3, 5.0}, {1, 4, 1.0}, {1, 5, 1.0},
                       {2, 3, 1.0}, {2, 6, 1.0}});
  TableHeuristic zero;
  std::vector<std::size_t> log;
  Probe p{g};
  auto r = beam_search(p, 0, 3, Estimates{&zero, &log}, 2, true);
  // The candidate count in a step may exceed the width: it is taken before the cut.
  // The path is priced by its cheapest arcs, while g followed the first-listed one.
  EXPECT_EQ(summary(r), found({0, 1, 3}, 5.5, 4, 7, 2));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, 0.0, 0}, {1, 1.0, 0}, {2, 1.0, 3}, {3, 6.0, 0}}));
  EXPECT_EQ(log, (Nodes{1, 2, 3, 4, 5, 6}));  // once per generated node, in generation order
  EXPECT_EQ(p.asked, (Nodes{0, 1, 2, /**/ 0, 1}));  // the goal is not expanded; then pricing
}

TEST(Beam, NaNScoresStayInGenerationOrderWhenNothingElseDiffers) {
  AdjacencyGraph g(41);
  TableHeuristic h;
  h.h.push_back(0.0);
  for (std::size_t i = 1; i <= 40; ++i) {
    g.arc(0, i);
    h.h.push_back(i % 3 == 0 ? 7.0 : kNaN);
  }
  auto r = beam_search(g, 0, 99, Estimates{&h}, kWide, true);
  ASSERT_EQ(r.trace.size(), 41u);
  for (std::size_t i = 1; i <= 40; ++i) EXPECT_EQ(r.trace[i].node, i);
}
