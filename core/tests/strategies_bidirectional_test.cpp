// Bidirectional search.
#include "quorvantile/strategies.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "strategies_fixtures.hpp"

using namespace quorvantile;
using namespace quorvantile::testing;

TEST(Bidirectional, TheGoalAmongTheStartsSuccessors) {
  AdjacencyGraph g(5, {{0, 0, 1.0}, {0, 2, 4.0}, {0, 1, 1.0}, {0, 3, 1.0}, {0, 2, 3.0}, {0, 4, 1.0}});
  auto r = bidirectional(g, 0, 2, true);
  // The layer that meets is not counted in the largest frontier, though it holds 3 new nodes.
  EXPECT_EQ(summary(r), found({0, 2}, 3.0, 1, 6, 2));
  EXPECT_EQ(steps(r), (std::vector<Step>{{0, std::nullopt, 0}}));
}

TEST(Bidirectional, AStartWithoutSuccessorsExhaustsAtOnce) {
  AdjacencyGraph g(2, {{1, 0, 1.0}});
  EXPECT_EQ(summary(bidirectional(g, 0, 1, false)), exhausted(1, 2, 2));
}

TEST(Bidirectional, TheCheapestJoinedPathOfTheMeetingLayerWins) {
  struct Case {
    const char* name;
    double via1, via2;    // costs 1 - 3 and 2 - 3
    bool list_2_first;    // in 3's successor list
    Nodes expected;
  };
  const Case cases[] = {
      {"cheaper found second", 4.0, 2.0, false, {0, 2, 3}},
      {"cheaper found first", 4.0, 2.0, true, {0, 2, 3}},
      {"tie keeps the first found", 3.0, 3.0, false, {0, 1, 3}},
      {"tie keeps the first found, other order", 3.0, 3.0, true, {0, 2, 3}},
  };
  for (const auto& c : cases) {
    AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 2, 1.0}, {1, 0, 1.0}, {2, 0, 1.0}, {1, 3, c.via1}, {2, 3, c.via2}});
    if (c.list_2_first) {
      g.arc(3, 2, c.via2).arc(3, 1, c.via1);
    } else {
      g.arc(3, 1, c.via1).arc(3, 2, c.via2);
    }
    auto r = bidirectional(g, 0, 3, true);
    // Forward first (1 against 1), then the goal's smaller layer meets both 1 and 2.
    EXPECT_EQ(summary(r), found(c.expected, 1.0 + std::min(c.via1, c.via2), 2, 6, 2)) << c.name;
    EXPECT_EQ(steps(r), (std::vector<Step>{{0, std::nullopt, 0}, {3, std::nullopt, 0}})) << c.name;
  }
}

TEST(Bidirectional, OneWayArcs) {
  {
    // The goal side finds 1 through 2 -> 1, a step the joined path takes backwards.
    AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 3, 1.0}, {2, 1, 1.0}});
    Probe p{g};
    auto r = bidirectional(p, 0, 2, true);
    EXPECT_EQ(summary(r), found({0, 1, 2}, kNaN, 2, 5, 2));
    EXPECT_EQ(steps(r), (std::vector<Step>{{0, std::nullopt, 0}, {2, std::nullopt, 0}}));
    EXPECT_EQ(p.asked, (Nodes{0, 2, /**/ 0, 1}));
  }
  {
    // 0 -> 1 -> 2 exists, but the goal has no successors, so its side empties first.
    AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 3, 1.0}, {1, 2, 1.0}});
    EXPECT_EQ(summary(bidirectional(g, 0, 2, true)), exhausted(2, 4, 2));
  }
}

TEST(Bidirectional, ANaNCandidateNeverDisplacesANumber) {
  // Both 1 and 2 meet; only 2 -> 3 exists forwards, unless it is dropped.
  struct Case {
    const char* name;
    bool arc_2_3;
    bool list_2_first;
    Nodes expected;
    double cost;
  };
  const Case cases[] = {
      {"NaN first", true, false, {0, 2, 3}, 5.0},
      {"NaN second", true, true, {0, 2, 3}, 5.0},
      {"all NaN keeps the last", false, false, {0, 2, 3}, kNaN},
      {"all NaN keeps the last, other order", false, true, {0, 1, 3}, kNaN},
  };
  for (const auto& c : cases) {
    AdjacencyGraph g(4, {{0, 1, 1.0}, {0, 2, 1.0}});
    if (c.list_2_first) {
      g.arc(3, 2).arc(3, 1);
    } else {
      g.arc(3, 1).arc(3, 2);
    }
    if (c.arc_2_3) g.arc(2, 3, 4.0);
    auto r = bidirectional(g, 0, 3, false);
    EXPECT_EQ(r.path, std::optional<Nodes>(c.expected)) << c.name;
    EXPECT_TRUE(same(r.cost, c.cost)) << c.name;
  }
}

TEST(Bidirectional, LayersGrowOnTheSmallerSide) {
  // A path 0 - 1 - ... - 6 where 0 also fans out to 7, 8, 9: after the first
  // forward layer (4 nodes), the goal side expands until its layer is larger.
  AdjacencyGraph g(10);
  for (std::size_t i = 0; i < 6; ++i) g.arc(i, i + 1).arc(i + 1, i);
  for (std::size_t leaf = 7; leaf <= 9; ++leaf) g.arc(0, leaf).arc(leaf, 0);
  auto r = bidirectional(g, 0, 6, true);
  EXPECT_EQ(summary(r), found({0, 1, 2, 3, 4, 5, 6}, 6.0, 6, 11, 4));
  // Forward 0; then backward 6, 5, 4, 3, 2, which meets 1.
  std::vector<Step> expected{{0, std::nullopt, 0}, {6, std::nullopt, 0}, {5, std::nullopt, 0},
                             {4, std::nullopt, 0}, {3, std::nullopt, 0}, {2, std::nullopt, 0}};
  EXPECT_EQ(steps(r), expected);
}
