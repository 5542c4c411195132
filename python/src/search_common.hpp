#pragma once
// Pieces shared by the module functions: the parameters every search function
// takes, the resolved heuristic argument, the edge-list checks, and reading the
// tuning arguments into RunOptions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "binding/binding.hpp"
#include "dispatch.hpp"
#include "quorvantile/graph/csr.hpp"

namespace quorvantile::py {

// The parameters the search functions share, each with its one default.
inline constexpr Param kAlgorithmParam = param("algorithm", "astar");
inline constexpr Param kHeuristicParam = param("heuristic", None);
inline constexpr Param kRecordParam = param("record", true);
inline constexpr Param kReopenParam = param("reopen", false);
// Every search function takes these four together, in this order.
inline constexpr auto kTuningParams =
    param_group(param("weight", 2.0), param("beam_width", None), param("depth_limit", None), param("max_nodes", None));

// The heuristic argument: a name of a built-in heuristic, or a callable.
struct HeuristicChoice {
  std::optional<std::string> name;  // set for a name
  PyObject* callable = nullptr;     // borrowed from the call's arguments
};

// None or absent: the default name; a str: that name; a callable: itself.
HeuristicChoice resolve_heuristic(PyObject* heuristic, const char* default_name);

// The edge-list parameter converted into core edges.
std::vector<Edge> to_edges(PyObject* obj);

// ValueError at the first edge with an endpoint not below num_nodes.
void check_edges(std::uint64_t num_nodes, const std::vector<Edge>& edges);

// Reads weight, beam_width, depth_limit and max_nodes.
template <const auto& Table>
RunOptions read_tuning(const BoundArgs<Table>& a) {
  RunOptions opts;
  opts.weight = a.template get<"weight">(to_real);
  // None (or absent) keeps RunOptions' width, which keeps every candidate.
  opts.beam_width = a.template get<"beam_width">(to_optional_count).value_or(opts.beam_width);
  opts.depth_limit = a.template get<"depth_limit">(to_optional_count);
  opts.max_nodes = a.template get<"max_nodes">(to_optional_count);
  return opts;
}

}  // namespace quorvantile::py
