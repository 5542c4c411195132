// The seeded random graph generators. All run with the interpreter lock held:
// they are quick next to the Python lists they feed.
#include "functions.hpp"
#include "quorvantile/domains/graphs.hpp"
#include "result.hpp"

namespace quorvantile::py {

namespace {

// Each undirected edge once, from its smaller end, in the graph's arc order.
Ref edge_list(const CsrGraph& graph) {
  // The arcs of node u are targets[offsets[u]] up to targets[offsets[u + 1]], with weights at the
  // same indices.
  const std::size_t n = graph.node_count();
  const auto offsets = graph.offsets();
  const auto targets = graph.targets();
  const auto weights = graph.weights();
  // A first pass counts the kept arcs so the list is made at its exact size. The strict u < target
  // test drops self-loops and keeps an edge stored as arcs 0→1 and 1→0 just once, from 0.
  std::size_t count = 0;
  for (std::size_t u = 0; u < n; ++u)
    for (std::size_t i = offsets[u]; i < offsets[u + 1]; ++i) count += u < targets[i];
  Ref list = new_list(count);
  std::size_t at = 0;
  for (std::size_t u = 0; u < n; ++u) {
    for (std::size_t i = offsets[u]; i < offsets[u + 1]; ++i) {
      // This must be the same test as the counting pass, so that at ends exactly at count and
      // every slot of the list is filled once.
      if (!(u < targets[i])) continue;
      // Each item is (u, v, weight) with u < v.
      list_set(list.get(), at++, tuple3(py_size(u), py_size(targets[i]), py_float(weights[i])));
    }
  }
  return list;
}

// No parameter has a default, so every one is required and may be given by position or keyword.
constexpr auto kErdosRenyi = param_table("gen_erdos_renyi", param("n"), param("p"), param("seed"));
constexpr auto kBarabasiAlbert = param_table("gen_barabasi_albert", param("n"), param("m"), param("seed"));
constexpr auto kWattsStrogatz = param_table("gen_watts_strogatz", param("n"), param("k"), param("beta"), param("seed"));

Ref erdos_renyi_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kErdosRenyi> a(args, kwargs);
  // The arguments are converted in table order, and a converter that fails raises before any graph
  // is generated.
  const std::uint64_t n = a.get<"n">(to_count);
  const double p = a.get<"p">(to_real);
  const std::uint64_t seed = a.get<"seed">(to_count);
  return edge_list(erdos_renyi(n, p, seed));
}

Ref barabasi_albert_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kBarabasiAlbert> a(args, kwargs);
  const std::uint64_t n = a.get<"n">(to_count);
  const std::uint64_t m = a.get<"m">(to_count);
  const std::uint64_t seed = a.get<"seed">(to_count);
  return edge_list(barabasi_albert(n, m, seed));
}

Ref watts_strogatz_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kWattsStrogatz> a(args, kwargs);
  const std::uint64_t n = a.get<"n">(to_count);
  const std::uint64_t k = a.get<"k">(to_count);
  const double beta = a.get<"beta">(to_real);
  const std::uint64_t seed = a.get<"seed">(to_count);
  return edge_list(watts_strogatz(n, k, beta, seed));
}

}  // namespace

// These rows are built during static initialization, with name and docstring taken from the table.
PyMethodDef functions::gen_erdos_renyi =
    method_def(kErdosRenyi, method<erdos_renyi_body>(), "Erdős–Rényi `G(n, p)` random graph → edge list.");
PyMethodDef functions::gen_barabasi_albert =
    method_def(kBarabasiAlbert, method<barabasi_albert_body>(), "Barabási–Albert scale-free graph → edge list.");
PyMethodDef functions::gen_watts_strogatz =
    method_def(kWattsStrogatz, method<watts_strogatz_body>(), "Watts–Strogatz small-world graph → edge list.");

}  // namespace quorvantile::py
