// bellman_ford / floyd_warshall and their result classes ShortestPaths, AllPairs.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "functions.hpp"
#include "quorvantile/shortest_paths.hpp"
#include "result.hpp"
#include "search_common.hpp"

namespace quorvantile::py {

namespace {

// The instances of the two classes hold the core result they wrap, never changed
// after the function returns it.

const char* lower_bool(bool b) { return b ? "true" : "false"; }

// Copies n doubles into a fresh Python list. It is used for ShortestPaths.dist and for each row of
// AllPairs.matrix.
Ref float_list(const double* values, std::size_t n) {
  Ref list = new_list(n);
  for (std::size_t i = 0; i < n; ++i) list_set(list.get(), i, py_float(values[i]));
  return list;
}

// An empty optional means no path and maps to None; otherwise each node id becomes a Python int,
// in path order.
Ref path_or_none(const std::optional<std::vector<NodeId>>& path) {
  if (!path) return none();
  Ref list = new_list(path->size());
  for (std::size_t i = 0; i < path->size(); ++i) list_set(list.get(), i, py_size((*path)[i]));
  return list;
}

// ---- ShortestPaths ------------------------------------------------------------

const ShortestPaths& sp(PyObject* self) { return value_of<ShortestPaths>(self); }

Ref sp_source(const ShortestPaths& r) { return py_size(r.source); }
// dist and pred are built afresh on every read, so a caller's changes stay its own.
Ref sp_dist(const ShortestPaths& r) { return float_list(r.dist.data(), r.dist.size()); }
// An empty predecessor slot becomes None. The docs describe this case as the source itself and
// unreachable nodes.
Ref sp_pred(const ShortestPaths& r) {
  Ref list = new_list(r.pred.size());
  for (std::size_t i = 0; i < r.pred.size(); ++i) {
    list_set(list.get(), i, r.pred[i] ? py_size(*r.pred[i]) : none());
  }
  return list;
}
Ref sp_negative_cycle(const ShortestPaths& r) { return py_bool(r.negative_cycle); }

// A single parameter, target, which is converted by to_count in sp_path_to.
constexpr auto kPathTo = param_table("ShortestPaths.path_to", param("target"));

// The index is converted, and the core path_to then rebuilds the path from the wrapped result.
Ref sp_path_to(PyObject* self, PyObject* args, PyObject* kwargs) {
  BoundArgs<kPathTo> a(args, kwargs);
  const std::uint64_t target = a.get<"target">(to_count);
  return path_or_none(sp(self).path_to(target));
}

// Booleans are printed in lower case via lower_bool. A result from source 0 over 5 nodes with no
// negative cycle reads ShortestPaths(source=0, nodes=5, negative_cycle=false).
PyObject* sp_repr(PyObject* self) noexcept {
  return guarded([&] {
    const ShortestPaths& r = sp(self);
    return py_text("ShortestPaths(source=" + std::to_string(r.source) + ", nodes=" + std::to_string(r.dist.size()) +
                   ", negative_cycle=" + lower_bool(r.negative_cycle) + ")");
  });
}

// The table must end with the all-null entry, which CPython uses to find the end of a getset
// array.
PyGetSetDef g_sp_getset[] = {
    attribute<ShortestPaths, &sp_source>("source"), attribute<ShortestPaths, &sp_dist>("dist"),
    attribute<ShortestPaths, &sp_pred>("pred"),     attribute<ShortestPaths, &sp_negative_cycle>("negative_cycle"),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// As with the getset table, the all-null entry marks the end of the method array.
PyMethodDef g_sp_methods[] = {
    method_def(kPathTo, method<sp_path_to>(),
               "Rebuild the ``source -> target`` shortest path (inclusive), or ``None``\n"
               "if ``target`` is unreachable."),
    {nullptr, nullptr, 0, nullptr},
};

constexpr const char kShortestPathsDoc[] =
    "Single-source shortest paths from [`bellman_ford_py`]. Thin wrapper over the\n"
    "core `ShortestPaths`.\n"
    "\n"
    "Attributes:\n"
    "    source (int): the node distances are measured from.\n"
    "    dist (list[float]): ``dist[v]`` is the cost of the cheapest\n"
    "        ``source -> v`` path (``inf`` if unreachable).\n"
    "    pred (list[int | None]): predecessor of each node on a shortest path\n"
    "        (``None`` for the source and unreachable nodes).\n"
    "    negative_cycle (bool): whether a negative-weight cycle is reachable from\n"
    "        ``source`` (then the affected distances are not well defined).";

// ---- AllPairs -------------------------------------------------------------------

const AllPairs& ap(PyObject* self) { return value_of<AllPairs>(self); }

// num_nodes reports the core field n, the side length of the square distance matrix.
Ref ap_num_nodes(const AllPairs& r) { return py_size(r.n); }
Ref ap_negative_cycle(const AllPairs& r) { return py_bool(r.negative_cycle); }

constexpr auto kDistance = param_table("AllPairs.distance", param("from_"), param("to"));
constexpr auto kPath = param_table("AllPairs.path", param("from_"), param("to"));

// Indices outside 0..n-1 skip the core lookup and report infinity, just as an unreachable pair
// does. On a 5-node result, distance(5, 0) returns inf.
Ref ap_distance(PyObject* self, PyObject* args, PyObject* kwargs) {
  BoundArgs<kDistance> a(args, kwargs);
  const std::uint64_t from = a.get<"from_">(to_count);
  const std::uint64_t to = a.get<"to">(to_count);
  const AllPairs& r = ap(self);
  const double d = from < r.n && to < r.n ? r.distance(from, to) : std::numeric_limits<double>::infinity();
  return py_float(d);
}

// Takes no argument at all (METH_NOARGS), so the interpreter rejects any.
PyObject* ap_matrix(PyObject* self, PyObject*) noexcept {
  // dist is stored row-major in a flat array, so row i is the n values starting at i * n. With n =
  // 3, row 1 covers indices 3, 4 and 5.
  return guarded([&] {
    const AllPairs& r = ap(self);
    Ref rows = new_list(r.n);
    for (std::size_t i = 0; i < r.n; ++i) list_set(rows.get(), i, float_list(r.dist.data() + i * r.n, r.n));
    return rows;
  });
}

// Both indices are converted, and the core path lookup decides which list is returned or whether
// the answer is None.
Ref ap_path(PyObject* self, PyObject* args, PyObject* kwargs) {
  BoundArgs<kPath> a(args, kwargs);
  const std::uint64_t from = a.get<"from_">(to_count);
  const std::uint64_t to = a.get<"to">(to_count);
  return path_or_none(ap(self).path(from, to));
}

// A 4-node result with a negative cycle reads AllPairs(num_nodes=4, negative_cycle=true).
PyObject* ap_repr(PyObject* self) noexcept {
  return guarded([&] {
    const AllPairs& r = ap(self);
    return py_text("AllPairs(num_nodes=" + std::to_string(r.n) + ", negative_cycle=" + lower_bool(r.negative_cycle) +
                   ")");
  });
}

PyGetSetDef g_ap_getset[] = {
    attribute<AllPairs, &ap_num_nodes>("num_nodes"),
    attribute<AllPairs, &ap_negative_cycle>("negative_cycle"),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// matrix is registered by hand with METH_NOARGS. The other two methods go through method_def and
// their parameter tables.
PyMethodDef g_ap_methods[] = {
    method_def(kDistance, method<ap_distance>(),
               "Cost of the cheapest ``from_ -> to`` path (``inf`` if none, ``0`` if\n"
               "``from_ == to``)."),
    {"matrix", &ap_matrix, METH_NOARGS,
     docstring("AllPairs.matrix", {}, "The full ``n x n`` distance matrix as a list of rows.")},
    method_def(kPath, method<ap_path>(),
               "Rebuild the cheapest ``from_ -> to`` path (inclusive), or ``None`` if\n"
               "there is none."),
    {nullptr, nullptr, 0, nullptr},
};

constexpr const char kAllPairsDoc[] =
    "All-pairs shortest paths from [`floyd_warshall_py`]. Thin wrapper over the\n"
    "core `AllPairs`.\n"
    "\n"
    "Attributes:\n"
    "    num_nodes (int): number of nodes ``n``.\n"
    "    negative_cycle (bool): whether the graph has any negative-weight cycle.";

// ---- the functions ----------------------------------------------------------------

constexpr auto kBellmanFord =
    param_table("bellman_ford", param("num_nodes"), param("edges"), param("source"), param("undirected", false));

constexpr const char kBellmanFordDoc[] =
    "**Bellman–Ford** single-source shortest paths on an explicit weighted graph.\n"
    "\n"
    "Unlike Dijkstra/A\\*, this tolerates **negative edge weights** and reports a\n"
    "reachable negative cycle. Edges are ``(u, v, w)`` over ``0..num_nodes``.\n"
    "\n"
    "``undirected`` defaults to ``False``: negative weights are the whole point,\n"
    "and an undirected negative edge is itself a trivial negative cycle.";

// Every argument check runs while the interpreter lock is still held. Because source must be below
// num_nodes, a graph with zero nodes rejects every source.
Ref bellman_ford_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kBellmanFord> a(args, kwargs);
  const std::uint64_t num_nodes = a.get<"num_nodes">(to_count);
  const std::vector<Edge> edges = a.get<"edges">(to_edges);
  const std::uint64_t source = a.get<"source">(to_count);
  const bool undirected = a.get<"undirected">(to_flag);

  if (source >= num_nodes) throw PyError::value_error("source must be < num_nodes");
  check_edges(num_nodes, edges);
  // The graph is built and searched with the lock released. It lives only inside the lambda, so
  // only the result survives.
  ShortestPaths record = without_lock([&] {
    const CsrGraph graph = CsrGraph::from_edges(num_nodes, edges, undirected);
    return bellman_ford(graph, source);
  });
  // The core result is moved into a new ShortestPaths instance, which then wraps it unchanged.
  return new_instance(module_state.shortest_paths_type, std::move(record));
}

constexpr auto kFloydWarshall =
    param_table("floyd_warshall", param("num_nodes"), param("edges"), param("undirected", false));

constexpr const char kFloydWarshallDoc[] =
    "**Floyd–Warshall** all-pairs shortest paths on an explicit weighted graph.\n"
    "\n"
    "``O(V³)`` — for small/medium or dense graphs where you want *every* distance\n"
    "at once. Tolerates negative edges and flags any negative cycle. Edges are\n"
    "``(u, v, w)`` over ``0..num_nodes``; ``undirected`` defaults to ``False``.";

Ref floyd_warshall_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kFloydWarshall> a(args, kwargs);
  const std::uint64_t num_nodes = a.get<"num_nodes">(to_count);
  const std::vector<Edge> edges = a.get<"edges">(to_edges);
  const bool undirected = a.get<"undirected">(to_flag);

  // The edges are validated while the lock is held, before the size check and the build that run
  // without it.
  check_edges(num_nodes, edges);
  AllPairs record = without_lock([&] {
    // An n whose matrices cannot even be sized is refused (MemoryError) before the
    // graph's own n-sized arrays are built.
    check_all_pairs_size(num_nodes);
    const CsrGraph graph = CsrGraph::from_edges(num_nodes, edges, undirected);
    return floyd_warshall(graph);
  });
  // The core result is moved into a new AllPairs instance, which then wraps it unchanged.
  return new_instance(module_state.all_pairs_type, std::move(record));
}

}  // namespace

// Each of these two entries binds a body to its parameter table and docstring as the
// Python-visible function.
PyMethodDef functions::bellman_ford = method_def(kBellmanFord, method<bellman_ford_body>(), kBellmanFordDoc);
PyMethodDef functions::floyd_warshall = method_def(kFloydWarshall, method<floyd_warshall_body>(), kFloydWarshallDoc);

// Pairs ShortestPaths with its attributes, its path_to method and its repr to create the Python
// class.
Ref make_shortest_paths_class() {
  return make_class<ShortestPaths>(ClassSpec{"ShortestPaths", kShortestPathsDoc, g_sp_getset, g_sp_methods, &sp_repr});
}

// Pairs AllPairs with its two attributes, its distance, matrix and path methods, and its repr to
// create the Python class.
Ref make_all_pairs_class() {
  return make_class<AllPairs>(ClassSpec{"AllPairs", kAllPairsDoc, g_ap_getset, g_ap_methods, &ap_repr});
}

}  // namespace quorvantile::py
