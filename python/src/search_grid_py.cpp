// The grid searches: search_grid (an ASCII map) and search_grid_costs (a matrix
// of terrain costs). Both build the grid with the interpreter lock released and
// search it on the grid's own dense store.
#include <string>
#include <string_view>
#include <utility>

#include "functions.hpp"
#include "quorvantile/graph/grid.hpp"
#include "quorvantile/heuristic.hpp"
#include "search_path.hpp"

namespace quorvantile::py {

namespace {

// Both grid functions end in these parameters.
constexpr auto kGridCallParams =
    param_group(kAlgorithmParam, kHeuristicParam, kRecordParam, kTuningParams, param("diagonal", false), kReopenParam);

struct GridCall {
  SearchCall call;
  bool diagonal;
};

// Reads the parameters of kGridCallParams, in their order.
template <const auto& Table>
GridCall read_grid_call(const BoundArgs<Table>& a) {
  GridCall out{};
  out.call.algorithm = a.template get<"algorithm">(to_text);
  out.call.heuristic = a.template object<"heuristic">();
  out.call.record = a.template get<"record">(to_flag);
  out.call.opts = read_tuning(a);
  out.diagonal = a.template get<"diagonal">(to_flag);
  out.call.opts.reopen = a.template get<"reopen">(to_flag);
  out.call.opts.dense = true;
  return out;
}

constexpr auto kGridHeuristics = heuristic_table(
    "unknown heuristic: '", "'. Available: zero, manhattan, euclidean, octile, or a callable h(node, goal) -> float",
    named("manhattan", Manhattan{}), named("zero", Zero{}), named("euclidean", Euclidean{}), named("octile", Octile{}));

// ---- search_grid ------------------------------------------------------------------

constexpr auto kGrid = param_table("search_grid", param("map"), kGridCallParams);

constexpr const char kGridDoc[] =
    "Search a 2-D maze given as an ASCII map (`#` wall, `S` start, `G` goal, a\n"
    "digit `1`–`9` = a free cell with that terrain cost).\n"
    "\n"
    "`heuristic` is a built-in name (`\"zero\"`, `\"manhattan\"`, `\"euclidean\"`,\n"
    "`\"octile\"`) or a custom callable `h((row, col), (row, col)) -> float`.\n"
    "\n"
    "`reopen=True` puts a closed node back on the frontier when a cheaper path to it\n"
    "appears. Leave it off with the built-in heuristics (they are consistent, so it\n"
    "changes nothing); switch it on when you pass a **custom** callable that may be\n"
    "admissible without being consistent, or A\\* can return a sub-optimal path.\n"
    "It applies to the frontier algorithms (bfs/dfs/ucs/greedy/astar/weighted_astar);\n"
    "the iterative-deepening, beam and bidirectional drivers ignore it.";

Ref grid_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kGrid> a(args, kwargs);
  const HeldText map = a.get<"map">(to_held_text);
  GridCall grid_call = read_grid_call(a);

  const std::string_view text = map.text;
  const auto build = [text, diagonal = grid_call.diagonal] {
    // The parser stops on such a map too, but as an internal failure; a caller's
    // map without its endpoints is a ValueError, so it is caught here first.
    if (text.find('S') == std::string_view::npos || text.find('G') == std::string_view::npos) {
      throw PyError::value_error("the ASCII map must contain a start 'S' and a goal 'G'");
    }
    GridTask parsed = GridGraph::from_ascii(text);
    parsed.grid.diagonal = diagonal;
    return SearchTask<GridGraph>{std::move(parsed.grid), parsed.start, parsed.goal};
  };
  return run_search(grid_call.call, kGridHeuristics, build);
}

// ---- search_grid_costs ------------------------------------------------------------

constexpr auto kGridCosts =
    param_table("search_grid_costs", param("costs"), param("start"), param("goal"), kGridCallParams);

constexpr const char kGridCostsDoc[] =
    "Search a grid built from a matrix of **terrain costs**. `costs[r][c]` is the\n"
    "movement cost of entering cell `(r, c)`; a non-positive or non-finite value\n"
    "marks a wall. `start` and `goal` are `(row, col)` tuples. Same `heuristic`\n"
    "options as [`search_grid`].";

Ref grid_costs_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kGridCosts> a(args, kwargs);
  auto costs = a.get<"costs">(to_cost_matrix);
  const Cell start = a.get<"start">(to_cell);
  const Cell goal = a.get<"goal">(to_cell);
  GridCall grid_call = read_grid_call(a);

  const auto build = [&] {
    // The rows are dropped here, with the lock still released.
    const auto rows = std::move(costs);
    // Checked before the grid is built for the same reason as the map's endpoints:
    // an empty matrix is the caller's error (ValueError), not an internal failure.
    if (rows.empty()) throw PyError::value_error("costs must be a non-empty matrix");
    SearchTask<GridGraph> task{GridGraph::from_costs(rows), start, goal};
    task.space.diagonal = grid_call.diagonal;
    for (const Cell& cell : {start, goal}) {
      if (!task.space.is_open(cell.row, cell.col)) {
        throw PyError::value_error("start and goal must be in-bounds, non-wall cells");
      }
    }
    return task;
  };
  return run_search(grid_call.call, kGridHeuristics, build);
}

}  // namespace

PyMethodDef functions::search_grid = method_def(kGrid, method<grid_body>(), kGridDoc);
PyMethodDef functions::search_grid_costs = method_def(kGridCosts, method<grid_costs_body>(), kGridCostsDoc);

}  // namespace quorvantile::py
