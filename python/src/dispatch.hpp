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
#include "quorvantile/stop.hpp"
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

enum class AlgorithmKind : std::uint8_t {
  Bfs, Dfs, Ucs, Greedy, Astar, WeightedAstar, Iddfs, Dls, IdaStar, Beam, Bidirectional
};

struct AlgorithmName {
  std::string_view name;
  AlgorithmKind kind;
  bool listed;  // named in the "Available: ..." message; the short aliases are not
};

// Every name the search functions take: the one place to add an algorithm or an alias.
inline constexpr AlgorithmName kAlgorithmNames[] = {
    {"bfs", AlgorithmKind::Bfs, true},
    {"dfs", AlgorithmKind::Dfs, true},
    {"ucs", AlgorithmKind::Ucs, true},
    {"dijkstra", AlgorithmKind::Ucs, true},
    {"greedy", AlgorithmKind::Greedy, true},
    {"astar", AlgorithmKind::Astar, true},
    {"weighted_astar", AlgorithmKind::WeightedAstar, true},
    {"iddfs", AlgorithmKind::Iddfs, true},
    {"dls", AlgorithmKind::Dls, true},
    {"ida_star", AlgorithmKind::IdaStar, true},
    {"beam", AlgorithmKind::Beam, true},
    {"bidirectional", AlgorithmKind::Bidirectional, true},
    {"a*", AlgorithmKind::Astar, false},
    {"wastar", AlgorithmKind::WeightedAstar, false},
    {"idastar", AlgorithmKind::IdaStar, false},
    {"bidir", AlgorithmKind::Bidirectional, false},
};

// The algorithm a name stands for; a ValueError naming the listed ones for any other.
AlgorithmKind algorithm_kind(std::string_view algorithm);

template <Graph G, class H>
SearchResult<NodeOf<G>> run_algo(const G& space, NodeOf<G> start, NodeOf<G> goal, std::string_view algorithm,
                                 H heuristic, bool record, const RunOptions& opts) {
  const auto frontier = [&](FrontierKind kind, double g_weight, double h_weight) {
    const Algorithm algo{.g_weight = g_weight, .h_weight = h_weight, .frontier_kind = kind};
    const SearchOptions options{
        .max_nodes = opts.max_nodes, .record = record, .reopen = opts.reopen, .dense = opts.dense};
    return search_with_options(space, std::move(start), std::move(goal), algo, heuristic, options);
  };
  switch (algorithm_kind(algorithm)) {
    case AlgorithmKind::Bfs: return frontier(FrontierKind::Fifo, 1.0, 0.0);
    case AlgorithmKind::Dfs: return frontier(FrontierKind::Lifo, 1.0, 0.0);
    case AlgorithmKind::Ucs: return frontier(FrontierKind::Priority, 1.0, 0.0);
    case AlgorithmKind::Greedy: return frontier(FrontierKind::Priority, 0.0, 1.0);
    case AlgorithmKind::Astar: return frontier(FrontierKind::Priority, 1.0, 1.0);
    case AlgorithmKind::WeightedAstar: return frontier(FrontierKind::Priority, 1.0, opts.weight);
    case AlgorithmKind::Dls:
      if (!opts.depth_limit) throw PyError::value_error("'dls' requires depth_limit");
      return dls(space, std::move(start), std::move(goal), *opts.depth_limit, record);
    case AlgorithmKind::Iddfs:
      return iddfs(space, std::move(start), std::move(goal), opts.depth_limit.value_or(kDefaultMaxDepth), record);
    case AlgorithmKind::IdaStar:
      // Sliding-tile boards under the built-in estimate may run packed.
      if constexpr (std::is_same_v<G, NPuzzle> && std::is_same_v<H, PuzzleManhattan>) {
        return npuzzle_ida_star(space, start, goal, heuristic, record);
      } else {
        return ida_star(space, std::move(start), std::move(goal), std::move(heuristic), record);
      }
    case AlgorithmKind::Beam:
      return beam_search(space, std::move(start), std::move(goal), std::move(heuristic), opts.beam_width, record);
    case AlgorithmKind::Bidirectional:
      return bidirectional(space, std::move(start), std::move(goal), record);
  }
  stop("every algorithm kind has its case above");
}

}  // namespace quorvantile::py
