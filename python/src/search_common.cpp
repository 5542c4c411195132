/*
 * Converts shared call arguments into core values. It resolves the heuristic argument into a name
 * or a borrowed callable, turns the edge list into Edge values, and rejects edges whose endpoints
 * fall outside the node count.
 */
#include "search_common.hpp"

namespace quorvantile::py {

HeuristicChoice resolve_heuristic(PyObject* heuristic, const char* default_name) {
  HeuristicChoice choice;
  if (heuristic == nullptr || heuristic == Py_None) {
    choice.name = default_name;
    return choice;
  }
  if (PyUnicode_Check(heuristic)) {
    choice.name = utf8_or_pending(heuristic);
    if (choice.name) return choice;
    // The UTF-8 conversion error is cleared so that the ValueError below is the only exception the
    // caller sees.
    discard_error();  // a str without UTF-8 form is refused like any other value
  } else if (PyCallable_Check(heuristic)) {
    choice.callable = heuristic;
    return choice;
  }
  throw PyError::value_error("heuristic must be a name (str) or a callable h(node, goal) -> float");
}

std::vector<Edge> to_edges(PyObject* obj) {
  return to_list(obj, [](PyObject* item) {
    auto [u, v, w] = to_edge_tuple(item);
    return Edge{NodeId(u), NodeId(v), w};
  });
}

void check_edges(std::uint64_t num_nodes, const std::vector<Edge>& edges) {
  for (const Edge& e : edges) {
    // Example: with num_nodes 3, the edge (1, 3) raises "edge (1, 3) is out of range for a 3-node
    // graph".
    if (e.u >= num_nodes || e.v >= num_nodes) {
      throw PyError::value_error("edge (" + std::to_string(e.u) + ", " + std::to_string(e.v) +
                                 ") is out of range for a " + std::to_string(num_nodes) + "-node graph");
    }
  }
}

}  // namespace quorvantile::py
