// search_graph: a search on an explicit weighted graph given as an edge list.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "functions.hpp"
#include "quorvantile/graph/csr.hpp"
#include "quorvantile/heuristic.hpp"
#include "search_path.hpp"

namespace quorvantile::py {

namespace {

// The parameter order here is the positional order. Unlike the shared parameters, algorithm
// defaults to "bfs", and undirected defaults to true.
constexpr auto kGraph = param_table("search_graph", param("num_nodes"), param("edges"), param("start"), param("goal"),
                                    param("algorithm", "bfs"), kHeuristicParam, param("undirected", true), kRecordParam,
                                    kTuningParams, kReopenParam);

constexpr const char kGraphDoc[] =
    "Search an explicit weighted graph given as an edge list over `0..num_nodes`.\n"
    "\n"
    "`heuristic` defaults to the zero heuristic (so the informed algorithms behave\n"
    "as their uninformed counterparts). Pass a custom callable\n"
    "`h(node, goal) -> float` (nodes are ints) to run a real A\\* / Greedy — e.g.\n"
    "straight-line distance when your nodes have coordinates. `weight` sets the\n"
    "`w` for `weighted_astar`.\n"
    "\n"
    "With a custom heuristic, consider `reopen=True`: a hand-written `h` that is\n"
    "admissible but not *consistent* can make A\\* close a node too early and return\n"
    "a sub-optimal path. `SearchResult.nodes_reopened` reports what it cost.";

// Graphs have only the named heuristic 'zero'; any other str is refused with the message assembled
// from these two pieces.
constexpr auto kGraphHeuristics = heuristic_table(
    "unknown graph heuristic: '", "'. Use 'zero' or a callable h(node, goal) -> float", named("zero", Zero{}));

Ref graph_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kGraph> a(args, kwargs);
  // Every argument is converted before build runs, so type errors in the arguments are raised
  // before any graph is built.
  const std::uint64_t num_nodes = a.get<"num_nodes">(to_count);
  const std::vector<Edge> edges = a.get<"edges">(to_edges);
  const std::uint64_t start = a.get<"start">(to_count);
  const std::uint64_t goal = a.get<"goal">(to_count);
  std::string algorithm = a.get<"algorithm">(to_text);
  PyObject* heuristic = a.object<"heuristic">();
  const bool undirected = a.get<"undirected">(to_flag);
  const bool record = a.get<"record">(to_flag);
  RunOptions opts = read_tuning(a);
  opts.reopen = a.get<"reopen">(to_flag);

  // Validation and CSR construction happen inside build, which run_search invokes. Start, goal and
  // every edge are checked first, so from_edges and the NodeId casts only ever see ids below
  // num_nodes.
  const auto build = [&] {
    // Example: with num_nodes 5, a goal of 5 is rejected, since valid ids run from 0 to 4.
    if (start >= num_nodes || goal >= num_nodes) throw PyError::value_error("start and goal must be < num_nodes");
    check_edges(num_nodes, edges);
    return SearchTask<CsrGraph>{CsrGraph::from_edges(num_nodes, edges, undirected), NodeId(start), NodeId(goal)};
  };
  // algorithm is moved into the call description, and the heuristic stays borrowed from the call's
  // arguments for the duration of the search.
  return run_search({std::move(algorithm), heuristic, record, opts}, kGraphHeuristics, build);
}

}  // namespace

// Binds the parameter table, the wrapped body and the docstring into the PyMethodDef that module
// start-up lists in g_functions.
PyMethodDef functions::search_graph = method_def(kGraph, method<graph_body>(), kGraphDoc);

}  // namespace quorvantile::py
