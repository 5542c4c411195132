#include "quorvantile/strategies.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "test_graph.hpp"

using namespace quorvantile;
using quorvantile::testing::AdjacencyGraph;
using quorvantile::testing::TableHeuristic;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kWide = std::numeric_limits<std::size_t>::max();

// Records every successor request and refuses the appending form, which no
// strategy may use.
struct Probe {
  using Node = std::size_t;
  explicit Probe(const AdjacencyGraph& g) : graph(g) {}
  const AdjacencyGraph& graph;
  mutable std::vector<Node> asked;

  Successors<Node> neighbors(const Node& n) const {
    asked.push_back(n);
    return graph.neighbors(n);
  }
  void neighbors_into(const Node&, Successors<Node>&) const { ADD_FAILURE() << "neighbors_into was called"; }
};

// The drivers take their heuristic by value; this one reports to a shared table
// and logs the nodes it is asked about.
struct Estimates {
  explicit Estimates(const TableHeuristic* t, std::vector<std::size_t>* l = nullptr) : table(t), log(l) {}
  const TableHeuristic* table;
  std::vector<std::size_t>* log;
  double estimate(const std::size_t& n, const std::size_t& goal) const {
    if (log) log->push_back(n);
    return table->estimate(n, goal);
  }
};

using Nodes = std::vector<std::size_t>;
using Step = std::tuple<std::size_t, std::optional<double>, std::size_t>;

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The observable outcome of a search, minus the trace and the time.
struct Summary {
  StopReason reason;
  std::optional<Nodes> path;
  double cost;
  std::size_t expanded, generated, frontier;
  friend bool operator==(const Summary& a, const Summary& b) {
    return a.reason == b.reason && a.path == b.path && same(a.cost, b.cost) && a.expanded == b.expanded &&
           a.generated == b.generated && a.frontier == b.frontier;
  }
  friend void PrintTo(const Summary& s, std::ostream* os) {
    *os << stop_reason_text(s.reason) << " path=";
    if (s.path) {
      for (auto n : *s.path) *os << n << ' ';
    } else {
      *os << "none ";
    }
    *os << "cost=" << s.cost << " expanded=" << s.expanded << " generated=" << s.generated
        << " frontier=" << s.frontier;
  }
};

Summary found(Nodes path, double cost, std::size_t e, std::size_t g, std::size_t f) {
  return {StopReason::Goal, std::move(path), cost, e, g, f};
}
Summary exhausted(std::size_t e, std::size_t g, std::size_t f) {
  return {StopReason::Exhausted, std::nullopt, kInf, e, g, f};
}

// Also checks what no strategy may ever report.
Summary summary(const SearchResult<std::size_t>& r) {
  EXPECT_TRUE(r.tree.empty());
  EXPECT_EQ(r.nodes_reopened, 0u);
  EXPECT_NE(r.stop_reason, StopReason::NodeLimit);
  return {r.stop_reason, r.path, r.cost, r.nodes_expanded, r.nodes_generated, r.max_frontier_size};
}

std::vector<Step> steps(const SearchResult<std::size_t>& r) {
  std::vector<Step> out;
  for (const auto& s : r.trace) out.emplace_back(s.node, s.g, s.frontier_size);
  return out;
}

AdjacencyGraph chain(std::size_t n, double w = 1.0) {
  AdjacencyGraph g(n);
  for (std::size_t i = 0; i + 1 < n; ++i) g.arc(i, i + 1, w);
  return g;
}

}  // namespace

// ---- frame -------------------------------------------------------------------

TEST(PathCost, EachStepTakesItsCheapestFiniteArc) {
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

TEST(PathCost, PricesEveryStepEvenAfterNaN) {
  AdjacencyGraph g(4, {{0, 1, kNaN}, {1, 2, 1.0}, {2, 3, -4.0}});
  Probe p{g};
  EXPECT_TRUE(std::isnan(path_cost(p, Nodes{0, 1, 2, 3})));
  EXPECT_EQ(p.asked, (Nodes{0, 1, 2}));
  EXPECT_EQ(path_cost(p, Nodes{1, 2, 3}), -3.0);

  p.asked.clear();
  EXPECT_EQ(path_cost(p, Nodes{2}), 0.0);
  EXPECT_EQ(path_cost(p, Nodes{}), 0.0);
  EXPECT_TRUE(p.asked.empty());
}

TEST(Frame, SolvedPricesThePathAndKeepsWhatItIsGiven) {
  AdjacencyGraph g(3, {{0, 1, 2.0}, {1, 2, 0.5}});
  std::vector<TraceStep<std::size_t>> trace{{7, 1.5, 3}};
  auto r = solved(g, Nodes{0, 1, 2}, 4, 5, 6, trace);
  EXPECT_EQ(summary(r), found({0, 1, 2}, 2.5, 4, 5, 6));
  EXPECT_EQ(steps(r), (std::vector<Step>{{7, 1.5, 3}}));
  EXPECT_EQ(r.elapsed, Elapsed{});
}

TEST(Frame, TimedCoversTheWholeBody) {
  auto r = timed([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return SearchResult<std::size_t>{};
  });
  EXPECT_GE(r.elapsed.seconds(), 0.003);
  EXPECT_LT(r.elapsed.nanos, 1000000000u);
}

TEST(Frame, ReconstructFollowsParentsToTheRoot) {
  ParentMap<std::size_t> parents{{3, 1}, {1, 0}, {2, 0}};
  EXPECT_EQ(reconstruct(parents, std::size_t{3}), (Nodes{0, 1, 3}));
  EXPECT_EQ(reconstruct(parents, std::size_t{9}), (Nodes{9}));
}

TEST(Frame, JoinSplicesBothHalvesAtTheMeetingNode) {
  // Forward root 0, backward root 9.
  ParentMap<std::size_t> forward{{0, 0}, {1, 0}, {2, 1}};
  ParentMap<std::size_t> backward{{9, 9}, {8, 9}, {2, 8}};
  EXPECT_EQ(join(forward, backward, std::size_t{2}), (Nodes{0, 1, 2, 8, 9}));
  EXPECT_EQ(join(forward, backward, std::size_t{0}), (Nodes{0}));  // 0 unknown backward
  ParentMap<std::size_t> back_to_start{{9, 9}, {0, 9}};
  EXPECT_EQ(join(forward, back_to_start, std::size_t{0}), (Nodes{0, 9}));
  ParentMap<std::size_t> forward_to_goal{{0, 0}, {9, 1}, {1, 0}};
  EXPECT_EQ(join(forward_to_goal, backward, std::size_t{9}), (Nodes{0, 1, 9}));
}

// ---- every driver --------------------------------------------------------------

namespace {

using Run = std::function<SearchResult<std::size_t>(const Probe&, std::size_t start, std::size_t goal)>;
struct Driver {
  const char* name;
  Run run;
};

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
  AdjacencyGraph g(2, {{0, 0, 1.0}, {0, 1, 1.0}, {1, 0, 1.0}});
  TableHeuristic h{{4.0, 0.0}};
  for (const auto& d : drivers(h)) {
    Probe p{g};
    h.calls = 0;
    auto r = d.run(p, 0, 0);
    const bool bidir = std::string(d.name) == "bidirectional";
    EXPECT_EQ(summary(r), found({0}, 0.0, bidir ? 0 : 1, 1, 1)) << d.name;
    const std::vector<Step> one_step{{0, 0.0, 0}};
    EXPECT_EQ(steps(r), bidir ? std::vector<Step>{} : one_step) << d.name;
    EXPECT_TRUE(p.asked.empty()) << d.name;
    // IDA* estimates for its first bound and at its one visit; beam never for the start.
    EXPECT_EQ(h.calls, std::string(d.name) == "ida_star" ? 2u : 0u) << d.name;
  }
}

// ---- depth-limited search and iterative deepening --------------------------------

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

// ---- IDA* ------------------------------------------------------------------------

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

// ---- beam search -----------------------------------------------------------------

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

// ---- the candidate sort ----------------------------------------------------------

namespace {

struct Item {
  double score;
  int id;
};
bool by_score(const Item& a, const Item& b) { return a.score < b.score; }

std::vector<Item> items(const std::vector<double>& scores) {
  std::vector<Item> out;
  for (std::size_t i = 0; i < scores.size(); ++i) out.push_back({scores[i], int(i)});
  return out;
}
std::vector<int> ids(const std::vector<Item>& v) {
  std::vector<int> out;
  for (const auto& it : v) out.push_back(it.id);
  return out;
}

}  // namespace

TEST(CandidateSort, EqualsTheStableSortWithoutNaN) {
  std::mt19937_64 rng(7);
  const double pool[] = {-kInf, -1.0, -0.0, 0.0, 0.5, 2.0, kInf};
  for (std::size_t n : {0, 1, 2, 15, 16, 17, 33, 100, 1000}) {
    std::vector<double> scores;
    for (std::size_t i = 0; i < n; ++i) scores.push_back(pool[rng() % 7]);
    auto mine = items(scores), reference = items(scores);
    detail::stable_sort_by_less(mine, by_score);
    std::stable_sort(reference.begin(), reference.end(), by_score);
    EXPECT_EQ(ids(mine), ids(reference)) << n;
  }
}

TEST(CandidateSort, NaNNeverOvertakesAnEarlierCandidate) {
  std::mt19937_64 rng(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<double> scores;
    for (int i = 0; i < 200; ++i) scores.push_back(rng() % 4 == 0 ? kNaN : double(rng() % 50));
    auto v = items(scores);
    detail::stable_sort_by_less(v, by_score);
    auto order = ids(v);
    std::vector<int> position(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = int(i);
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, ids(items(scores)));  // a permutation
    for (int a = 0; a < 200; ++a) {
      if (!std::isnan(scores[a])) continue;
      for (int b = 0; b < a; ++b) EXPECT_LT(position[b], position[a]);
    }
  }
}

TEST(CandidateSort, StaysInBoundsForAnyComparator) {
  std::mt19937_64 rng(3);
  const std::function<bool(const Item&, const Item&)> comparators[] = {
      [](const Item&, const Item&) { return true; },
      [](const Item& a, const Item& b) { return a.score <= b.score; },
      [&rng](const Item&, const Item&) { return rng() % 2 == 0; },
  };
  for (const auto& less : comparators) {
    for (std::size_t n : {2, 16, 17, 100, 257}) {
      std::vector<double> scores(n, 1.0);
      auto v = items(scores);
      detail::stable_sort_by_less(v, less);
      auto order = ids(v);
      std::sort(order.begin(), order.end());
      EXPECT_EQ(order, ids(items(scores)));
    }
  }
}

// ---- bidirectional search --------------------------------------------------------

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
