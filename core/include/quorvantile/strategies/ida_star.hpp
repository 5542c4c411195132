#pragma once
// IDA* ("ida_star"): depth-first passes bounded by f = g + h, each bound the
// smallest f the pass before cut off.
//
// The general walk fills successor lists it keeps through `neighbors_into` on
// the spaces whose `neighbors` is declared to be just that (no one can tell the
// two apart there); every other space is asked through `neighbors`.

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "quorvantile/strategies/frame.hpp"

namespace quorvantile {

namespace detail {

// The smaller of two values, or the other one when either is NaN.
inline double min_ignoring_nan(double a, double b) noexcept {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b < a ? b : a;
}

// The estimate towards one fixed goal. A heuristic that can prepare for its goal
// once (PuzzleManhattan resolves its distance table) offers `for_goal`; any other
// is asked with the goal on every call, as it always is.
template <class H, class N>
auto estimate_towards(const H& heuristic, const N& goal) {
  if constexpr (requires { heuristic.for_goal(goal)(goal); }) {
    return heuristic.for_goal(goal);
  } else {
    return [&heuristic, &goal](const N& node) { return heuristic.estimate(node, goal); };
  }
}

// Fills `list` with the node's successors. A space whose `neighbors` is by its
// own account nothing but `neighbors_into` on a new list (kNeighborsFillsInto)
// fills the caller's list, keeping its room; every other space is asked through
// `neighbors`, as the drivers always ask.
template <Graph G>
void successors_into(const G& space, const NodeOf<G>& node, Successors<NodeOf<G>>& list) {
  if constexpr (requires { requires G::kNeighborsFillsInto; }) {
    list.clear();
    space.neighbors_into(node, list);
  } else {
    list = space.neighbors(node);
  }
}

template <class N>
struct IdaFrame {
  Successors<N> successors;
  N node;
  double g = 0.0;
  std::size_t next = 0;
  double min_cut = std::numeric_limits<double>::infinity();
};

// The frames and on-path set of the passes. They outlive a pass, so every depth
// keeps its successor list's room and the set its slots from pass to pass.
template <class N>
struct IdaWalk {
  std::vector<IdaFrame<N>> frames;
  std::size_t depth = 0;  // frames in use
  NodeSet<N> on_path;

  IdaFrame<N>& push() {
    if (depth == frames.size()) frames.emplace_back();
    return frames[depth++];
  }
};

// A pass ends with the path to the goal or with the next bound.
template <class N>
using IdaOutcome = std::variant<std::vector<N>, double>;

// One pass bounded by f = g + h <= bound; the next bound is the smallest f cut off.
template <Graph G, class Estimate>
IdaOutcome<NodeOf<G>> ida_pass(SearchCounts<NodeOf<G>>& counts, IdaWalk<NodeOf<G>>& walk, const G& space,
                               const Estimate& estimate, const NodeOf<G>& start, const NodeOf<G>& goal,
                               double bound) {
  using N = NodeOf<G>;
  // Every pass before this one ended with all its frames popped: the walk is
  // empty, its on-path set too, and both keep their room.
  N node = start;
  double g = 0.0;
  for (;;) {
    const double f = estimate(node) + g;
    if (f > bound) {
      if (walk.depth == 0) return f;
      IdaFrame<N>& top = walk.frames[walk.depth - 1];
      top.min_cut = min_ignoring_nan(top.min_cut, f);
    } else {
      ++counts.nodes_expanded;
      counts.trace_step(node, g, walk.on_path.size());
      if (node == goal) return path_through(std::span(walk.frames.data(), walk.depth), std::move(node));
      IdaFrame<N>& frame = walk.push();
      successors_into(space, node, frame.successors);
      walk.on_path.insert(node);
      counts.saw_frontier(walk.on_path.size());
      frame.node = std::move(node);
      frame.g = g;
      frame.next = 0;
      frame.min_cut = std::numeric_limits<double>::infinity();
    }
    for (;;) {
      IdaFrame<N>& top = walk.frames[walk.depth - 1];
      if (top.next < top.successors.size()) {
        auto& [succ, w] = top.successors[top.next++];
        if (walk.on_path.contains(succ)) continue;
        ++counts.nodes_generated;
        node = std::move(succ);  // the frame never reads a taken successor again
        g = top.g + w;
        break;
      }
      const double cut = top.min_cut;
      walk.on_path.erase(top.node);
      if (--walk.depth == 0) return cut;
      IdaFrame<N>& parent = walk.frames[walk.depth - 1];
      parent.min_cut = min_ignoring_nan(parent.min_cut, cut);
    }
  }
}

// Passes from the root's estimate, each bound the smallest f the pass before cut off.
template <Graph G, class H>
SearchResult<NodeOf<G>> ida_star_general(const G& space, const NodeOf<G>& start, const NodeOf<G>& goal,
                                         const H& heuristic, bool record) {
  using N = NodeOf<G>;
  const auto estimate = estimate_towards(heuristic, goal);
  SearchCounts<N> counts{record};
  IdaWalk<N> walk;
  double bound = estimate(start);
  for (;;) {
    auto outcome = ida_pass(counts, walk, space, estimate, start, goal, bound);
    if (auto* path = std::get_if<std::vector<N>>(&outcome)) return solved(space, std::move(*path), std::move(counts));
    const double next = std::get<double>(outcome);
    if (std::isinf(next)) return exhausted(std::move(counts));
    bound = next;
  }
}

}  // namespace detail

template <Graph G, Heuristic<NodeOf<G>> H>
SearchResult<NodeOf<G>> ida_star(const G& space, NodeOf<G> start, NodeOf<G> goal, H heuristic, bool record) {
  return timed([&] { return detail::ida_star_general(space, start, goal, heuristic, record); });
}

}  // namespace quorvantile
