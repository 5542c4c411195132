// The frame every strategy driver shares, and what holds for every driver.
#include "quorvantile/strategies.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "strategies_fixtures.hpp"

using namespace quorvantile;
using namespace quorvantile::testing;

// ---- frame -------------------------------------------------------------------

TEST(PathCost, EachStepTakesItsCheapestFiniteArc) {
  // Each case adds its arcs 0 -> 1 to a fresh graph and prices the two-node path.
  struct Case {
    const char* name;
    std::vector<double> arcs;  // costs of the parallel arcs 0 -> 1, in list order
    double expected;
  };
  const Case cases[] = {
      {"cheaper listed last", {5.0, 2.0}, 2.0},
      {"cheaper listed first", {2.0, 5.0}, 2.0},
      {"NaN beside a number", {kNaN, 3.0}, 3.0},
      {"NaN alone", {kNaN}, kNaN},
      {"+inf alone", {kInf}, kNaN},
      {"-inf wins and poisons", {1.0, -kInf}, kNaN},
      {"no arc", {}, kNaN},
      {"negative", {-2.5}, -2.5},
  };
  for (const auto& c : cases) {
    AdjacencyGraph g(2);
    g.arc(1, 0);  // an arc the other way must not count
    for (double w : c.arcs) g.arc(0, 1, w);
    EXPECT_TRUE(same(path_cost(g, Nodes{0, 1}), c.expected)) << c.name;
  }
}

// Probe records which nodes had their successors asked for.
TEST(PathCost, PricesEveryStepEvenAfterNaN) {
  AdjacencyGraph g(4, {{0, 1, kNaN}, {1, 2, 1.0}, {2, 3, -4.0}});
  Probe p{g};
  EXPECT_TRUE(std::isnan(path_cost(p, Nodes{0, 1, 2, 3})));
  // The step out of 0 is NaN, yet 1 and 2 are still asked, so pricing goes on to the end of the
  // path.
  EXPECT_EQ(p.asked, (Nodes{0, 1, 2}));
  // Starting past the NaN arc, the steps cost 1.0 + -4.0 = -3.0.
  EXPECT_EQ(path_cost(p, Nodes{1, 2, 3}), -3.0);

  p.asked.clear();
  // A single node or an empty path costs 0 and asks for no successors at all.
  EXPECT_EQ(path_cost(p, Nodes{2}), 0.0);
  EXPECT_EQ(path_cost(p, Nodes{}), 0.0);
  EXPECT_TRUE(p.asked.empty());
}

TEST(Frame, SolvedPricesThePathAndKeepsWhatItIsGiven) {
  AdjacencyGraph g(3, {{0, 1, 2.0}, {1, 2, 0.5}});
  SearchCounts<std::size_t> counts{true};
  counts.nodes_expanded = 4;
  counts.nodes_generated = 5;
  counts.max_frontier_size = 6;
  counts.trace = {{7, 1.5, 3}};
  // The counts move in untouched. Only the cost is derived, from the arcs 2.0 + 0.5 = 2.5.
  auto r = solved(g, Nodes{0, 1, 2}, std::move(counts));
  EXPECT_EQ(summary(r), found({0, 1, 2}, 2.5, 4, 5, 6));
  EXPECT_EQ(steps(r), (std::vector<Step>{{7, 1.5, 3}}));
  // solved does not time the search, so elapsed stays at its default.
  EXPECT_EQ(r.elapsed, Elapsed{});
}

TEST(Frame, TimedCoversTheWholeBody) {
  auto r = timed([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return SearchResult<std::size_t>{};
  });
  EXPECT_GE(r.elapsed.seconds(), 0.003);
  // The upper check only requires the run to stay under one second.
  EXPECT_LT(r.elapsed.nanos, 1000000000u);
}

TEST(Frame, ReconstructFollowsParentsToTheRoot) {
  // Each entry maps a child to its parent. 0 has no entry, so the walk up from 3 stops there,
  // giving 3 -> 1 -> 0 read root first.
  ParentMap<std::size_t> parents{{3, 1}, {1, 0}, {2, 0}};
  EXPECT_EQ(reconstruct(parents, std::size_t{3}), (Nodes{0, 1, 3}));
  // A node without a parent yields just itself.
  EXPECT_EQ(reconstruct(parents, std::size_t{9}), (Nodes{9}));
}

TEST(Frame, JoinSplicesBothHalvesAtTheMeetingNode) {
  // Forward root 0, backward root 9.
  ParentMap<std::size_t> forward{{0, 0}, {1, 0}, {2, 1}};
  ParentMap<std::size_t> backward{{9, 9}, {8, 9}, {2, 8}};
  // The forward half runs 0, 1, 2, and the backward walk from 2 adds 8 then its root 9.
  EXPECT_EQ(join(forward, backward, std::size_t{2}), (Nodes{0, 1, 2, 8, 9}));
  EXPECT_EQ(join(forward, backward, std::size_t{0}), (Nodes{0}));  // 0 unknown backward
  ParentMap<std::size_t> back_to_start{{9, 9}, {0, 9}};
  EXPECT_EQ(join(forward, back_to_start, std::size_t{0}), (Nodes{0, 9}));
  ParentMap<std::size_t> forward_to_goal{{0, 0}, {9, 1}, {1, 0}};
  // Meeting at the backward root, the forward chain 9 -> 1 -> 0 gives the whole path and the
  // backward side adds nothing.
  EXPECT_EQ(join(forward_to_goal, backward, std::size_t{9}), (Nodes{0, 1, 9}));
}

// ---- every driver --------------------------------------------------------------

namespace {

using Run = std::function<SearchResult<std::size_t>(const Probe&, std::size_t start, std::size_t goal)>;
struct Driver {
  const char* name;
  Run run;
};

// The lambdas capture h by reference, so h must outlive the returned drivers, and its call count
// is shared across them.
std::vector<Driver> drivers(const TableHeuristic& h) {
  return {
      {"dls 0", [](const Probe& p, std::size_t s, std::size_t t) { return dls(p, s, t, 0, true); }},
      {"dls max", [](const Probe& p, std::size_t s, std::size_t t) { return dls(p, s, t, kWide, true); }},
      {"iddfs 5", [](const Probe& p, std::size_t s, std::size_t t) { return iddfs(p, s, t, 5, true); }},
      {"ida_star", [&h](const Probe& p, std::size_t s, std::size_t t) { return ida_star(p, s, t, Estimates{&h}, true); }},
      {"beam 0", [&h](const Probe& p, std::size_t s, std::size_t t) { return beam_search(p, s, t, Estimates{&h}, 0, true); }},
      {"bidirectional", [](const Probe& p, std::size_t s, std::size_t t) { return bidirectional(p, s, t, true); }},
  };
}

}  // namespace

TEST(Strategies, StartEqualToGoalIsFoundWithoutAskingForSuccessors) {
  // The self-loop and the arc to 1 give every driver successors it could ask for, had it not
  // stopped at the start first.
  AdjacencyGraph g(2, {{0, 0, 1.0}, {0, 1, 1.0}, {1, 0, 1.0}});
  TableHeuristic h{{4.0, 0.0}};
  for (const auto& d : drivers(h)) {
    Probe p{g};
    h.calls = 0;
    auto r = d.run(p, 0, 0);
    const bool bidir = std::string(d.name) == "bidirectional";
    // Bidirectional reports no expansion for this case, while every other driver counts the start
    // as one expansion.
    EXPECT_EQ(summary(r), found({0}, 0.0, bidir ? 0 : 1, 1, 1)) << d.name;
    const std::vector<Step> one_step{{0, 0.0, 0}};
    EXPECT_EQ(steps(r), bidir ? std::vector<Step>{} : one_step) << d.name;
    EXPECT_TRUE(p.asked.empty()) << d.name;
    // IDA* estimates for its first bound and at its one visit; beam never for the start.
    EXPECT_EQ(h.calls, std::string(d.name) == "ida_star" ? 2u : 0u) << d.name;
  }
}
