#pragma once
// What the strategy drivers share: the node tables, timing, path pricing, the
// results built from their counts (SearchCounts, search.hpp), and the two ways of
// rebuilding a path from parent links.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "quorvantile/flat_table.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

template <class N>
using NodeSet = FlatSet<N, FxHash>;
template <class N>
using ParentMap = FlatMap<N, N, FxHash>;

// Runs a driver body once and stamps the result with the time it took. The
// clock is read before the body sees its arguments, so the time covers the
// whole driver, path pricing included.
template <class Body>
auto timed(Body&& body) {
  const Stopwatch clock;
  auto result = std::forward<Body>(body)();
  result.elapsed = clock.since_start();
  return result;
}

// Prices a path from the space's own successor lists. A step takes the cheapest
// non-NaN arc that leads to the next node; a step without a finite arc makes the
// whole price NaN rather than being skipped, so a made-up step is never passed
// off as a real one. Every step is priced even after the total is NaN.
template <Graph G>
double path_cost(const G& space, const std::vector<NodeOf<G>>& path) {
  double total = 0.0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const auto successors = space.neighbors(path[i]);
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [succ, w] : successors) {
      if (succ == path[i + 1] && !std::isnan(w) && w < best) best = w;
    }
    total += std::isfinite(best) ? best : std::numeric_limits<double>::quiet_NaN();
  }
  return total;
}

namespace detail {

// The success result over a path whose price the driver already knows.
template <class N>
SearchResult<N> found(std::vector<N> path, double cost, SearchCounts<N>&& counts) {
  SearchResult<N> result = std::move(counts).into_result(StopReason::Goal);
  result.path = std::move(path);
  result.cost = cost;
  return result;
}

template <class N>
SearchResult<N> exhausted(SearchCounts<N>&& counts) {
  return std::move(counts).into_result(StopReason::Exhausted);
}

// The path of a depth-first walk: the nodes of its frames, then the node reached.
// The walk ends here, so the frames give up their nodes.
template <class Frames, class N>
std::vector<N> path_through(Frames&& frames, N last) {
  std::vector<N> path;
  path.reserve(std::size(frames) + 1);
  for (auto& frame : frames) path.push_back(std::move(frame.node));
  path.push_back(std::move(last));
  return path;
}

}  // namespace detail

// The success result over a found path; the cost is recomputed from the space.
template <Graph G>
SearchResult<NodeOf<G>> solved(const G& space, std::vector<NodeOf<G>> path, SearchCounts<NodeOf<G>>&& counts) {
  const double cost = path_cost(space, path);
  return detail::found(std::move(path), cost, std::move(counts));
}

// Root … goal from a child → parent map in which the root has no entry.
template <class N>
std::vector<N> reconstruct(const ParentMap<N>& parents, const N& goal) {
  std::vector<N> path{goal};
  const N* current = &goal;
  for (auto it = parents.find(*current); it != parents.end(); it = parents.find(*current)) {
    path.push_back(it->second);
    current = &it->second;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Start … meeting … goal from two maps whose roots map to themselves: the
// forward chain is walked back to the start, the backward chain on to the goal.
template <class N>
std::vector<N> join(const ParentMap<N>& forward, const ParentMap<N>& backward, const N& meeting) {
  std::vector<N> path;
  const N* current = &meeting;
  for (;;) {
    path.push_back(*current);
    auto it = forward.find(*current);
    if (it == forward.end() || it->second == *current) break;
    current = &it->second;
  }
  std::reverse(path.begin(), path.end());
  current = &meeting;
  for (;;) {
    auto it = backward.find(*current);
    if (it == backward.end() || it->second == *current) break;
    path.push_back(it->second);
    current = &it->second;
  }
  return path;
}

}  // namespace quorvantile
