#pragma once
// run_algo: one search by algorithm name over any space and heuristic.
//
// It calls no Python code and touches no Python object, so the search functions
// may run it with the interpreter lock released; its errors are lazy PyErrors.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "binding/error.hpp"
#include "quorvantile/puzzles/npuzzle_ida.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/strategies.hpp"

namespace quorvantile::py {

// The tuning arguments of a search call, filled from the call's arguments by
// read_tuning (their defaults live in the parameter tables, search_common.hpp).
// Drivers ignore what they do not use.
struct RunOptions {
  std::optional<std::size_t> depth_limit;  // "dls" (required), "iddfs" (up to 1000 by default)
  std::optional<std::size_t> max_nodes;    // frontier algorithms
  double weight = 0.0;                     // "weighted_astar" / "wastar"
  bool reopen = false;                     // frontier algorithms
  // "beam"; the largest keeps all.
  std::size_t beam_width = std::numeric_limits<std::size_t>::max();
  // Frontier algorithms on a space with its own dense store (grids) run on it;
  // no result can tell the stores apart there, as every step costs more than zero.
  bool dense = false;
};

inline constexpr std::size_t kDefaultMaxDepth = 1000;

template <Graph G, class H>
SearchResult<NodeOf<G>> run_algo(const G& space, NodeOf<G> start, NodeOf<G> goal, std::string_view algorithm,
                                 H heuristic, bool record, const RunOptions& opts) {
  const auto frontier = [&](FrontierKind kind, double g_weight, double h_weight) {
    const Algorithm algo{.g_weight = g_weight, .h_weight = h_weight, .frontier_kind = kind};
    const SearchOptions options{
        .max_nodes = opts.max_nodes, .record = record, .reopen = opts.reopen, .dense = opts.dense};
    return search_with_options(space, std::move(start), std::move(goal), algo, heuristic, options);
  };
  if (algorithm == "bfs") return frontier(FrontierKind::Fifo, 1.0, 0.0);
  if (algorithm == "dfs") return frontier(FrontierKind::Lifo, 1.0, 0.0);
  if (algorithm == "ucs" || algorithm == "dijkstra") return frontier(FrontierKind::Priority, 1.0, 0.0);
  if (algorithm == "greedy") return frontier(FrontierKind::Priority, 0.0, 1.0);
  if (algorithm == "astar" || algorithm == "a*") return frontier(FrontierKind::Priority, 1.0, 1.0);
  if (algorithm == "weighted_astar" || algorithm == "wastar") {
    return frontier(FrontierKind::Priority, 1.0, opts.weight);
  }
  if (algorithm == "dls") {
    if (!opts.depth_limit) throw PyError::value_error("'dls' requires depth_limit");
    return dls(space, std::move(start), std::move(goal), *opts.depth_limit, record);
  }
  if (algorithm == "iddfs") {
    return iddfs(space, std::move(start), std::move(goal), opts.depth_limit.value_or(kDefaultMaxDepth), record);
  }
  if (algorithm == "ida_star" || algorithm == "idastar") {
    // Sliding-tile boards under the built-in estimate may run packed.
    if constexpr (std::is_same_v<G, NPuzzle> && std::is_same_v<H, PuzzleManhattan>) {
      return npuzzle_ida_star(space, start, goal, heuristic, record);
    } else {
      return ida_star(space, std::move(start), std::move(goal), std::move(heuristic), record);
    }
  }
  if (algorithm == "beam") {
    return beam_search(space, std::move(start), std::move(goal), std::move(heuristic), opts.beam_width, record);
  }
  if (algorithm == "bidirectional" || algorithm == "bidir") {
    return bidirectional(space, std::move(start), std::move(goal), record);
  }
  throw PyError::value_error("unknown algorithm: '" + std::string(algorithm) +
                             "'. Available: bfs, dfs, ucs, dijkstra, greedy, astar, weighted_astar, iddfs, dls, "
                             "ida_star, beam, bidirectional");
}

}  // namespace quorvantile::py
