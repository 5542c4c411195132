#pragma once
// Beam search ("beam"): level by level, keeping the `beam_width` best-scored new
// nodes of each level.

#include <cstddef>
#include <utility>
#include <vector>

#include "quorvantile/stable_sort.hpp"
#include "quorvantile/strategies/frame.hpp"

namespace quorvantile {

namespace detail {

template <class N>
struct BeamEntry {
  double score;  // the estimate alone; g takes no part in ranking
  N node;
  double g;
};

}  // namespace detail

// Every generated node stays visited, so a node cut at its level never returns.
// Candidates with NaN scores are ranked as stable_sort_by_less describes.
template <Graph G, Heuristic<NodeOf<G>> H>
SearchResult<NodeOf<G>> beam_search_inner(const G& space, NodeOf<G> start, NodeOf<G> goal, H heuristic,
                                          std::size_t beam_width, bool record) {
  using N = NodeOf<G>;
  using Entry = detail::BeamEntry<N>;
  NodeSet<N> visited;
  ParentMap<N> parents;
  SearchCounts<N> counts{record};

  visited.insert(start);
  // A layer shares the candidates' shape, so a level's kept candidates become the
  // next layer where they stand; the score is simply no longer read.
  std::vector<Entry> layer;
  layer.push_back(Entry{0.0, std::move(start), 0.0});
  std::vector<Entry> candidates;
  while (!layer.empty()) {
    counts.saw_frontier(layer.size());
    candidates.clear();
    for (const Entry& entry : layer) {
      counts.trace_step(entry.node, entry.g, candidates.size());
      ++counts.nodes_expanded;
      if (entry.node == goal) return solved(space, reconstruct(parents, goal), std::move(counts));
      auto successors = space.neighbors(entry.node);
      for (auto& [succ, w] : successors) {
        if (!visited.insert(succ).second) continue;
        parents.emplace(succ, entry.node);
        const double score = heuristic.estimate(succ, goal);
        ++counts.nodes_generated;
        candidates.push_back(Entry{score, std::move(succ), entry.g + w});
      }
    }
    stable_sort_by_less(candidates, [](const Entry& a, const Entry& b) { return a.score < b.score; });
    if (candidates.size() > beam_width) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(beam_width), candidates.end());
    }
    layer.swap(candidates);
  }
  return detail::exhausted(std::move(counts));
}

template <Graph G, Heuristic<NodeOf<G>> H>
SearchResult<NodeOf<G>> beam_search(const G& space, NodeOf<G> start, NodeOf<G> goal, H heuristic,
                                    std::size_t beam_width, bool record) {
  return timed([&] {
    return beam_search_inner(space, std::move(start), std::move(goal), std::move(heuristic), beam_width, record);
  });
}

}  // namespace quorvantile
