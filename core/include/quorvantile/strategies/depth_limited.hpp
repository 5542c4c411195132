#pragma once
// Depth-limited search ("dls") and iterative deepening ("iddfs"): a depth-first
// walk along simple paths, with an explicit stack of frames so that a limit as
// large as a machine word cannot exhaust the call stack.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "quorvantile/strategies/frame.hpp"

namespace quorvantile {

namespace detail {

template <class N>
struct DlsFrame {
  N node;
  double g;
  std::size_t depth;  // steps still allowed below this node
  Successors<N> successors;
  std::size_t next = 0;
};

// The depth-first walk along simple paths; returns the path to the goal if one
// lies within the limit.
template <Graph G>
std::optional<std::vector<NodeOf<G>>> dls_search(SearchCounts<NodeOf<G>>& counts, const G& space,
                                                 const NodeOf<G>& start, const NodeOf<G>& goal, std::size_t limit) {
  using N = NodeOf<G>;
  std::vector<DlsFrame<N>> stack;
  NodeSet<N> on_path;
  N node = start;
  double g = 0.0;
  std::size_t depth = limit;
  for (;;) {
    ++counts.nodes_expanded;
    counts.trace_step(node, g, on_path.size());
    if (node == goal) return path_through(stack, std::move(node));
    if (depth > 0) {
      auto successors = space.neighbors(node);
      on_path.insert(node);
      counts.saw_frontier(on_path.size());
      stack.push_back(DlsFrame<N>{std::move(node), g, depth, std::move(successors), 0});
    }
    for (;;) {
      if (stack.empty()) return std::nullopt;
      DlsFrame<N>& top = stack.back();
      if (top.next == top.successors.size()) {
        on_path.erase(top.node);
        stack.pop_back();
        continue;
      }
      auto& [succ, w] = top.successors[top.next++];
      if (on_path.contains(succ)) continue;
      ++counts.nodes_generated;
      node = std::move(succ);  // the frame never reads a taken successor again
      g = top.g + w;
      depth = top.depth - 1;
      break;
    }
  }
}

}  // namespace detail

// One depth-limited pass, untimed.
template <Graph G>
SearchResult<NodeOf<G>> dls_inner(const G& space, const NodeOf<G>& start, const NodeOf<G>& goal, std::size_t limit,
                                  bool record) {
  SearchCounts<NodeOf<G>> counts{record};
  auto path = detail::dls_search(counts, space, start, goal, limit);
  if (path) return solved(space, std::move(*path), std::move(counts));
  return detail::exhausted(std::move(counts));
}

template <Graph G>
SearchResult<NodeOf<G>> dls(const G& space, NodeOf<G> start, NodeOf<G> goal, std::size_t depth_limit, bool record) {
  return timed([&] { return dls_inner(space, start, goal, depth_limit, record); });
}

// Passes with the limits 0 … max_depth (inclusive), each from scratch; the
// winning pass's path is priced again with the totals of all passes.
template <Graph G>
SearchResult<NodeOf<G>> iddfs(const G& space, NodeOf<G> start, NodeOf<G> goal, std::size_t max_depth, bool record) {
  using N = NodeOf<G>;
  return timed([&] {
    SearchCounts<N> totals{record, 0};
    for (std::size_t limit = 0;; ++limit) {
      SearchResult<N> pass = dls_inner(space, start, goal, limit, record);
      totals.add_pass(pass);
      if (pass.path) return solved(space, std::move(*pass.path), std::move(totals));
      if (limit == max_depth) break;  // tested before the increment: max_depth may be the largest word
    }
    return detail::exhausted(std::move(totals));
  });
}

}  // namespace quorvantile
