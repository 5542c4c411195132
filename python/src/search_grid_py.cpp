// search_grid, search_grid_costs and search_graph.
#include <optional>
#include <string>
#include <string_view>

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

// The UTF-8 form of a str argument, read in place from the bytes object that
// holds it. The call owns that object and nothing can change it, so the text
// may be read with the interpreter lock released.
struct Utf8Text {
  Ref bytes;
  std::string_view text;
};

Utf8Text to_utf8_text(PyObject* obj) {
  if (!PyUnicode_Check(obj)) throw wrong_type(obj, "PyString");
  Utf8Text out{check(PyUnicode_AsUTF8String(obj)), {}};
  char* data = nullptr;
  Py_ssize_t size = 0;
  check_status(PyBytes_AsStringAndSize(out.bytes.get(), &data, &size));
  out.text = std::string_view(data, std::size_t(size));
  return out;
}

SearchResult<Cell> run_named(const GridTask& task, const std::string& name, const std::string& algorithm,
                             bool record, const RunOptions& opts) {
  const GridGraph& grid = task.grid;
  if (name == "zero") return run_algo(grid, task.start, task.goal, algorithm, Zero{}, record, opts);
  if (name == "manhattan") return run_algo(grid, task.start, task.goal, algorithm, Manhattan{}, record, opts);
  if (name == "euclidean") return run_algo(grid, task.start, task.goal, algorithm, Euclidean{}, record, opts);
  if (name == "octile") return run_algo(grid, task.start, task.goal, algorithm, Octile{}, record, opts);
  throw PyError::value_error("unknown heuristic: '" + name +
                             "'. Available: zero, manhattan, euclidean, octile, or a callable "
                             "h(node, goal) -> float");
}

// The tail of both grid functions. `build` makes the grid and its endpoints from
// values that need no interpreter, so it runs with the lock released, and so
// does freeing the grid; with a built-in heuristic the search runs there too.
// Errors keep their order: the grid's own, then the heuristic argument's, then
// the algorithm's and the heuristic name's.
template <class Build>
Ref run_on_grid(Build&& build, const std::string& algorithm, PyObject* heuristic, bool record,
                const RunOptions& tuning) {
  SharedSlot slot = new_error_slot();
  HeuristicChoice choice;
  std::optional<PyError> bad_heuristic;
  try {
    choice = resolve_heuristic(heuristic, "manhattan");
  } catch (const PyError& e) {
    bad_heuristic = e;
  }
  RunOptions opts = tuning;
  opts.dense = true;
  SearchResult<Cell> result;
  if (choice.callable == nullptr) {
    result = without_lock([&] {
      const GridTask task = build();
      if (bad_heuristic) throw *bad_heuristic;
      return run_named(task, *choice.name, algorithm, record, opts);
    });
  } else {
    std::optional<GridTask> task;
    without_lock([&] { task.emplace(build()); });
    result = run_algo(task->grid, task->start, task->goal, algorithm, PyHeuristic<Cell>(choice.callable, slot),
                      record, opts);
    without_lock([&] { task.reset(); });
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
  const Utf8Text map = a.get(0, to_utf8_text);
  const std::string algorithm = a.get_or(1, to_text, std::string("astar"));
  PyObject* heuristic = a[2];
  const bool record = a.get_or(3, to_flag, true);
  RunOptions opts = read_tuning(a, 4);
  const bool diagonal = a.get_or(8, to_flag, false);
  opts.reopen = a.get_or(9, to_flag, false);

  const std::string_view text = map.text;
  const auto build = [text, diagonal] {
    if (text.find('S') == std::string_view::npos || text.find('G') == std::string_view::npos) {
      throw PyError::value_error("the ASCII map must contain a start 'S' and a goal 'G'");
    }
    GridTask parsed = GridGraph::from_ascii(text);
    parsed.grid.diagonal = diagonal;
    return parsed;
  };
  return run_on_grid(build, algorithm, heuristic, record, opts);
}

Ref search_grid_costs(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_grid_costs",
                             {"costs", "start", "goal", "algorithm", "heuristic", "record", "weight", "beam_width",
                              "depth_limit", "max_nodes", "diagonal", "reopen"},
                             3};
  Args a(sig, args, kwargs);
  auto costs = a.get(0, to_cost_matrix);
  const Cell start = a.get(1, to_cell);
  const Cell goal = a.get(2, to_cell);
  const std::string algorithm = a.get_or(3, to_text, std::string("astar"));
  PyObject* heuristic = a[4];
  const bool record = a.get_or(5, to_flag, true);
  RunOptions opts = read_tuning(a, 6);
  const bool diagonal = a.get_or(10, to_flag, false);
  opts.reopen = a.get_or(11, to_flag, false);

  const auto build = [&] {
    // The rows are dropped here, with the lock still released.
    const auto rows = std::move(costs);
    if (rows.empty()) throw PyError::value_error("costs must be a non-empty matrix");
    GridTask task{GridGraph::from_costs(rows), start, goal};
    task.grid.diagonal = diagonal;
    for (const Cell& cell : {start, goal}) {
      if (!task.grid.is_open(cell.row, cell.col)) {
        throw PyError::value_error("start and goal must be in-bounds, non-wall cells");
      }
    }
    return task;
  };
  return run_on_grid(build, algorithm, heuristic, record, opts);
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
