#pragma once
// The search result records and the frontier search driver behind "bfs", "dfs",
// "ucs", "dijkstra", "greedy", "astar" and "weighted_astar".
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "quorvantile/frontier.hpp"
#include "quorvantile/state.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

enum class StopReason : std::uint8_t { Goal = 0, Exhausted = 1, NodeLimit = 2 };

// The text Python sees for a stop reason.
constexpr const char* stop_reason_text(StopReason r) noexcept {
  switch (r) {
    case StopReason::Goal: return "goal";
    case StopReason::Exhausted: return "exhausted";
    case StopReason::NodeLimit: return "node_limit";
  }
  return "exhausted";
}

// A monotonic-clock duration as whole seconds and nanoseconds.
struct Elapsed {
  std::uint64_t secs = 0;
  std::uint32_t nanos = 0;
  double seconds() const noexcept { return double(secs) + double(nanos) / 1e9; }
  friend bool operator==(const Elapsed&, const Elapsed&) = default;
};

// Reads the monotonic clock; `since` converts the span since it, never negative.
class Stopwatch {
 public:
  Stopwatch() noexcept : start_(std::chrono::steady_clock::now()) {}
  Elapsed since_start() const noexcept {
    auto span = std::chrono::steady_clock::now() - start_;
    if (span.count() < 0) return {};
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
    return {std::uint64_t(ns / 1000000000), std::uint32_t(ns % 1000000000)};
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

template <class N>
struct TraceStep {
  N node;
  std::optional<double> g;
  std::size_t frontier_size = 0;
};

// The counters of a search, in one record: every driver counts into it
// (through SearchCounts below), a result carries it as its base, and the Python
// object copies it whole. A new counter is a field here and a getter there.
struct SearchCounters {
  std::size_t nodes_expanded = 0;
  std::size_t nodes_generated = 0;
  std::size_t nodes_reopened = 0;
  std::size_t max_frontier_size = 0;

  void saw_frontier(std::size_t size) noexcept { max_frontier_size = std::max(max_frontier_size, size); }
  // Adds a finished pass: its counts to the sums, its frontier to the largest seen.
  void add_pass(const SearchCounters& pass) noexcept {
    nodes_expanded += pass.nodes_expanded;
    nodes_generated += pass.nodes_generated;
    nodes_reopened += pass.nodes_reopened;
    saw_frontier(pass.max_frontier_size);
  }
  friend bool operator==(const SearchCounters&, const SearchCounters&) = default;
};

template <class N>
struct SearchResult : SearchCounters {
  std::optional<std::vector<N>> path;
  double cost = std::numeric_limits<double>::infinity();
  Elapsed elapsed;
  StopReason stop_reason = StopReason::Exhausted;
  std::vector<TraceStep<N>> trace;
  std::vector<std::pair<N, N>> tree;

  bool found() const noexcept { return path.has_value(); }
};

// What a search writes as it runs: its counters and, when it records, its
// trace. The nodes a search starts from count as generated and make up its first
// frontier: one root for most drivers, both ends for bidirectional search, none
// for a total that only sums passes.
template <class N>
struct SearchCounts : SearchCounters {
  explicit SearchCounts(bool record_steps, std::size_t roots = 1) : record(record_steps) {
    nodes_generated = roots;
    max_frontier_size = roots;
  }
  bool record;
  std::vector<TraceStep<N>> trace;

  void trace_step(const N& node, std::optional<double> g, std::size_t frontier_size) {
    if (record) trace.push_back(TraceStep<N>{node, g, frontier_size});
  }
  // The same for a node that takes work to build: `make_node` runs only when recording.
  template <class MakeNode>
    requires std::is_invocable_r_v<N, MakeNode&>
  void trace_step(MakeNode&& make_node, std::optional<double> g, std::size_t frontier_size) {
    if (record) trace.push_back(TraceStep<N>{make_node(), g, frontier_size});
  }

  // Adds a finished pass: its counters, and its trace after the steps so far.
  void add_pass(SearchResult<N>& pass) {
    SearchCounters::add_pass(pass);
    if (record) {
      trace.insert(trace.end(), std::make_move_iterator(pass.trace.begin()),
                   std::make_move_iterator(pass.trace.end()));
    }
  }

  // The result that takes over the counters and the trace.
  SearchResult<N> into_result(StopReason reason) && {
    SearchResult<N> result;
    static_cast<SearchCounters&>(result) = *this;
    result.trace = std::move(trace);
    result.stop_reason = reason;
    return result;
  }
};

enum class FrontierKind : std::uint8_t { Fifo = 0, Lifo = 1, Priority = 2 };

struct Algorithm {
  double g_weight = 1.0;
  double h_weight = 0.0;
  FrontierKind frontier_kind = FrontierKind::Fifo;
};

struct SearchOptions {
  std::optional<std::size_t> max_nodes;
  bool record = true;
  bool reopen = false;
  // Run on the space's own store indexed by node (`G::DenseStore`, the grid's)
  // rather than the hashed one, when the space names one and the start has an
  // index. No result can tell the two apart on a grid: every step costs more
  // than zero, so parent links never loop. Other spaces always run hashed.
  bool dense = false;
};

// One (parent, child) pair per discovered node, in discovery order, each with
// the parent the child has at the end of the run.
template <class N, NodeState<N> Store>
std::vector<std::pair<N, N>> tree_edges(const Store& store, const std::vector<N>& discovered) {
  std::vector<std::pair<N, N>> edges;
  edges.reserve(discovered.size());
  for (const N& n : discovered) {
    if (std::optional<N> p = store.parent(n)) edges.emplace_back(std::move(*p), n);
  }
  return edges;
}

namespace detail {

// The driver's loop, instantiated per frontier and store type so that every
// push, pop and lookup in it is a direct call.
template <class F, Graph G, NodeState<NodeOf<G>> Store, class H>
SearchResult<NodeOf<G>> run_frontier_search(const G& space, NodeOf<G> start, const NodeOf<G>& goal,
                                            const Algorithm& algo, const H& heuristic,
                                            const SearchOptions& opts, F& frontier, Store& store) {
  using N = NodeOf<G>;
  SearchCounts<N> counts{opts.record};
  StopReason reason = StopReason::Exhausted;
  std::vector<N> discovered;
  Successors<N> successors;

  store.reach(start, nullptr, 0.0);
  const double h0 = heuristic.estimate(start, goal);
  frontier.push(std::move(start), (0.0 * algo.g_weight) + (h0 * algo.h_weight));

  std::optional<double> goal_g;
  for (;;) {
    std::optional<N> popped = frontier.pop();
    if (!popped) break;
    N& node = *popped;
    std::optional<double> closed_g = store.close(node);
    if (!closed_g) continue;  // a stale duplicate of an improved node
    const double g = *closed_g;
    counts.trace_step(node, g, frontier.len());
    ++counts.nodes_expanded;
    if (node == goal) {
      goal_g = g;
      reason = StopReason::Goal;
      break;
    }
    if (opts.max_nodes && counts.nodes_expanded >= *opts.max_nodes) {
      reason = StopReason::NodeLimit;
      break;
    }
    successors.clear();
    neighbors_into(space, node, successors);
    for (auto& [succ, cost] : successors) {
      const double g2 = g + cost;
      const NodeStatus seen = store.status(succ);
      if (seen.kind == NodeStatus::Unseen) {
        if (opts.record) discovered.push_back(succ);
      } else if (!(seen.g > g2)) {
        continue;
      } else if (seen.kind == NodeStatus::Closed) {
        if (!opts.reopen) continue;
        ++counts.nodes_reopened;
      }
      store.reach(succ, &node, g2);
      const double h = heuristic.estimate(succ, goal);
      frontier.push(std::move(succ), (g2 * algo.g_weight) + (h * algo.h_weight));
      ++counts.nodes_generated;
      counts.saw_frontier(frontier.len());
    }
  }

  SearchResult<N> result = std::move(counts).into_result(reason);
  if (goal_g) {
    result.path = store.path_to(goal);
    result.cost = *goal_g;
  }
  if (opts.record) result.tree = tree_edges(store, discovered);
  return result;
}

template <class F, Graph G, class H>
SearchResult<NodeOf<G>> run_with_frontier(const G& space, NodeOf<G> start, const NodeOf<G>& goal,
                                          const Algorithm& algo, const H& heuristic,
                                          const SearchOptions& opts) {
  F frontier;
  // A space may name its own dense store (the grid's is indexed by cell); when
  // that cannot be allocated the search runs on the hashed store instead.
  if constexpr (requires { typename G::DenseStore; }) {
    if (opts.dense && node_index(space, start)) {
      std::optional<typename G::DenseStore> dense;
      try {
        dense.emplace(space);
      } catch (const std::bad_alloc&) {
      }
      if (dense) return run_frontier_search(space, std::move(start), goal, algo, heuristic, opts, frontier, *dense);
    }
  }
  HashedStore<NodeOf<G>> store;
  return run_frontier_search(space, std::move(start), goal, algo, heuristic, opts, frontier, store);
}

}  // namespace detail

// Best-first graph search with a closed set: the seven frontier algorithms
// differ only in `algo`. Never fails; the result says how the run ended.
template <Graph G, Heuristic<NodeOf<G>> H>
SearchResult<NodeOf<G>> search_with_options(const G& space, NodeOf<G> start, NodeOf<G> goal,
                                            const Algorithm& algo, const H& heuristic,
                                            const SearchOptions& opts) {
  using N = NodeOf<G>;
  const Stopwatch clock;
  SearchResult<N> result;
  switch (algo.frontier_kind) {
    case FrontierKind::Fifo:
      result = detail::run_with_frontier<Fifo<N>>(space, std::move(start), goal, algo, heuristic, opts);
      break;
    case FrontierKind::Lifo:
      result = detail::run_with_frontier<Lifo<N>>(space, std::move(start), goal, algo, heuristic, opts);
      break;
    case FrontierKind::Priority:
      result = detail::run_with_frontier<PriorityQueue<N>>(space, std::move(start), goal, algo, heuristic, opts);
      break;
  }
  // The working state is gone by now, so its release is part of the measured time.
  result.elapsed = clock.since_start();
  return result;
}

}  // namespace quorvantile
