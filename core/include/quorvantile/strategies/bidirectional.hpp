#pragma once
// Bidirectional search ("bidirectional"): two breadth-first searches, one from
// each end, meeting in the middle.

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "quorvantile/strategies/frame.hpp"

namespace quorvantile {

// The searches grow a whole layer at a time, always the smaller layer (the
// forward one on a tie). The first layer that reaches the other side ends the
// search with the cheapest of the joined paths through its meeting nodes. The
// goal side follows arcs as the space lists them, so on one-way arcs a joined
// path may hold a step that does not exist; pricing then makes its cost NaN
// instead of hiding the gap.
template <Graph G>
SearchResult<NodeOf<G>> bidirectional(const G& space, NodeOf<G> start, NodeOf<G> goal, bool record) {
  using N = NodeOf<G>;
  return timed([&]() -> SearchResult<N> {
    if (start == goal) return solved(space, std::vector<N>{std::move(start)}, SearchCounts<N>{record});

    ParentMap<N> forward, backward;
    forward.emplace(start, start);
    backward.emplace(goal, goal);
    std::vector<N> forward_layer{start}, backward_layer{goal};
    std::vector<N> next, meetings;
    SearchCounts<N> counts{record, 2};

    while (!forward_layer.empty() && !backward_layer.empty()) {
      const bool forward_side = forward_layer.size() <= backward_layer.size();
      ParentMap<N>& own = forward_side ? forward : backward;
      const ParentMap<N>& other = forward_side ? backward : forward;
      std::vector<N>& layer = forward_side ? forward_layer : backward_layer;

      counts.nodes_expanded += layer.size();
      next.clear();
      meetings.clear();
      for (const N& node : layer) {
        counts.trace_step(node, std::nullopt, next.size());
        auto successors = space.neighbors(node);
        for (auto& [succ, w] : successors) {
          (void)w;
          if (!own.try_emplace(succ, node).second) continue;
          ++counts.nodes_generated;
          if (other.contains(succ)) {
            meetings.push_back(std::move(succ));
          } else {
            next.push_back(std::move(succ));
          }
        }
      }

      if (!meetings.empty()) {
        std::optional<std::vector<N>> best;
        double best_cost = 0.0;
        for (const N& meeting : meetings) {
          std::vector<N> candidate = join(forward, backward, meeting);
          const double cost = path_cost(space, candidate);
          // A tie keeps the earlier path; a NaN never displaces a number.
          if (!best || std::isnan(best_cost) || best_cost > cost) {
            best = std::move(candidate);
            best_cost = cost;
          }
        }
        // Each candidate was priced as it was weighed; the winner is not priced again.
        return detail::found(std::move(*best), best_cost, std::move(counts));
      }
      counts.saw_frontier(next.size());
      layer.swap(next);
    }
    return detail::exhausted(std::move(counts));
  });
}

}  // namespace quorvantile
