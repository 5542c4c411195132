// search_grid, search_grid_costs and search_graph.
#include <string>

#include "callbacks.hpp"
#include "dispatch.hpp"
#include "functions.hpp"
#include "quorvantile/graph/csr.hpp"
#include "quorvantile/graph/grid.hpp"
#include "quorvantile/heuristic.hpp"
#include "result.hpp"
#include "search_common.hpp"

namespace quorvantile::py {

namespace {

// The tail of both grid functions: heuristic, dispatch, error slot, conversion.
Ref run_on_grid(const GridGraph& grid, Cell start, Cell goal, const std::string& algorithm, PyObject* heuristic,
                bool record, const RunOptions& tuning) {
  SharedSlot slot = new_error_slot();
  HeuristicChoice choice = resolve_heuristic(heuristic, "manhattan");
  SearchResult<Cell> result;
  RunOptions opts = tuning;
  opts.dense = true;
  if (choice.name) {
    const std::string& name = *choice.name;
    result = without_lock([&] {
      if (name == "zero") return run_algo(grid, start, goal, algorithm, Zero{}, record, opts);
      if (name == "manhattan") return run_algo(grid, start, goal, algorithm, Manhattan{}, record, opts);
      if (name == "euclidean") return run_algo(grid, start, goal, algorithm, Euclidean{}, record, opts);
      if (name == "octile") return run_algo(grid, start, goal, algorithm, Octile{}, record, opts);
      throw PyError::value_error("unknown heuristic: '" + name +
                                 "'. Available: zero, manhattan, euclidean, octile, or a callable "
                                 "h(node, goal) -> float");
    });
  } else {
    result = run_algo(grid, start, goal, algorithm, PyHeuristic<Cell>(choice.callable, slot), record, opts);
  }
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

}  // namespace

Ref search_grid(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_grid",
                             {"map", "algorithm", "heuristic", "record", "weight", "beam_width", "depth_limit",
                              "max_nodes", "diagonal", "reopen"},
                             1};
  Args a(sig, args, kwargs);
  const std::string map = a.get(0, to_text);
  const std::string algorithm = a.get_or(1, to_text, std::string("astar"));
  PyObject* heuristic = a[2];
  const bool record = a.get_or(3, to_flag, true);
  RunOptions opts = read_tuning(a, 4);
  const bool diagonal = a.get_or(8, to_flag, false);
  opts.reopen = a.get_or(9, to_flag, false);

  if (map.find('S') == std::string::npos || map.find('G') == std::string::npos) {
    throw PyError::value_error("the ASCII map must contain a start 'S' and a goal 'G'");
  }
  AsciiGrid parsed = GridGraph::from_ascii(map);
  if (diagonal) parsed.grid.diagonal = true;
  return run_on_grid(parsed.grid, parsed.start, parsed.goal, algorithm, heuristic, record, opts);
}

Ref search_grid_costs(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_grid_costs",
                             {"costs", "start", "goal", "algorithm", "heuristic", "record", "weight", "beam_width",
                              "depth_limit", "max_nodes", "diagonal", "reopen"},
                             3};
  Args a(sig, args, kwargs);
  const auto costs = a.get(0, to_cost_matrix);
  const Cell start = a.get(1, to_cell);
  const Cell goal = a.get(2, to_cell);
  const std::string algorithm = a.get_or(3, to_text, std::string("astar"));
  PyObject* heuristic = a[4];
  const bool record = a.get_or(5, to_flag, true);
  RunOptions opts = read_tuning(a, 6);
  const bool diagonal = a.get_or(10, to_flag, false);
  opts.reopen = a.get_or(11, to_flag, false);

  if (costs.empty()) throw PyError::value_error("costs must be a non-empty matrix");
  GridGraph grid = GridGraph::from_costs(costs);
  if (diagonal) grid.diagonal = true;
  for (const Cell& cell : {start, goal}) {
    if (!grid.is_open(cell.row, cell.col)) {
      throw PyError::value_error("start and goal must be in-bounds, non-wall cells");
    }
  }
  return run_on_grid(grid, start, goal, algorithm, heuristic, record, opts);
}

Ref search_graph(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_graph",
                             {"num_nodes", "edges", "start", "goal", "algorithm", "heuristic", "undirected", "record",
                              "weight", "beam_width", "depth_limit", "max_nodes", "reopen"},
                             4};
  Args a(sig, args, kwargs);
  const std::uint64_t num_nodes = a.get(0, to_count);
  const std::vector<Edge> edges = a.get(1, to_edges);
  const std::uint64_t start = a.get(2, to_count);
  const std::uint64_t goal = a.get(3, to_count);
  const std::string algorithm = a.get_or(4, to_text, std::string("bfs"));
  PyObject* heuristic = a[5];
  const bool undirected = a.get_or(6, to_flag, true);
  const bool record = a.get_or(7, to_flag, true);
  RunOptions opts = read_tuning(a, 8);
  opts.reopen = a.get_or(12, to_flag, false);

  if (start >= num_nodes || goal >= num_nodes) throw PyError::value_error("start and goal must be < num_nodes");
  check_edges(num_nodes, edges);
  const CsrGraph graph = CsrGraph::from_edges(num_nodes, edges, undirected);

  SharedSlot slot = new_error_slot();
  HeuristicChoice choice = resolve_heuristic(heuristic, "zero");
  SearchResult<NodeId> result;
  if (choice.name) {
    if (*choice.name != "zero") {
      throw PyError::value_error("unknown graph heuristic: '" + *choice.name +
                                 "'. Use 'zero' or a callable h(node, goal) -> float");
    }
    result = without_lock([&] { return run_algo(graph, start, goal, algorithm, Zero{}, record, opts); });
  } else {
    result = run_algo(graph, start, goal, algorithm, PyHeuristic<NodeId>(choice.callable, slot), record, opts);
  }
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

}  // namespace quorvantile::py
