#pragma once
// Fixtures shared by the strategy driver tests: a probe that records successor
// requests, a heuristic that reports to a shared table, and the observable
// summary of a result that every driver test compares.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

#include "quorvantile/search.hpp"
#include "quorvantile/traits.hpp"
#include "test_graph.hpp"

namespace quorvantile::testing {

inline const double kInf = std::numeric_limits<double>::infinity();
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr std::size_t kWide = std::numeric_limits<std::size_t>::max();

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

inline bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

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

inline Summary found(Nodes path, double cost, std::size_t e, std::size_t g, std::size_t f) {
  return {StopReason::Goal, std::move(path), cost, e, g, f};
}
inline Summary exhausted(std::size_t e, std::size_t g, std::size_t f) {
  return {StopReason::Exhausted, std::nullopt, kInf, e, g, f};
}

// Also checks what no strategy may ever report.
inline Summary summary(const SearchResult<std::size_t>& r) {
  EXPECT_TRUE(r.tree.empty());
  EXPECT_EQ(r.nodes_reopened, 0u);
  EXPECT_NE(r.stop_reason, StopReason::NodeLimit);
  return {r.stop_reason, r.path, r.cost, r.nodes_expanded, r.nodes_generated, r.max_frontier_size};
}

inline std::vector<Step> steps(const SearchResult<std::size_t>& r) {
  std::vector<Step> out;
  for (const auto& s : r.trace) out.emplace_back(s.node, s.g, s.frontier_size);
  return out;
}

inline AdjacencyGraph chain(std::size_t n, double w = 1.0) {
  AdjacencyGraph g(n);
  for (std::size_t i = 0; i + 1 < n; ++i) g.arc(i, i + 1, w);
  return g;
}

}  // namespace quorvantile::testing
