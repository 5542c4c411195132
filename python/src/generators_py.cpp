// The seeded random graph generators and the random maze. All run with the
// interpreter lock held: they are quick next to the Python lists they feed.
#include "generators_py.hpp"

#include <string>

#include "quorvantile/domains/graphs.hpp"
#include "quorvantile/domains/maze.hpp"
#include "result.hpp"

namespace quorvantile::py {

namespace {

// Each undirected edge once, from its smaller end, in the graph's arc order.
Ref edge_list(const CsrGraph& graph) {
  const std::size_t n = graph.node_count();
  const auto offsets = graph.offsets();
  const auto targets = graph.targets();
  const auto weights = graph.weights();
  std::size_t count = 0;
  for (std::size_t u = 0; u < n; ++u)
    for (std::size_t i = offsets[u]; i < offsets[u + 1]; ++i) count += u < targets[i];
  Ref list = detail::new_list(count);
  std::size_t at = 0;
  for (std::size_t u = 0; u < n; ++u) {
    for (std::size_t i = offsets[u]; i < offsets[u + 1]; ++i) {
      if (!(u < targets[i])) continue;
      detail::list_set(list.get(), at++,
                       detail::tuple3(detail::py_size(u), detail::py_size(targets[i]), detail::py_float(weights[i])));
    }
  }
  return list;
}

}  // namespace

Ref gen_erdos_renyi(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"gen_erdos_renyi", {"n", "p", "seed"}, 3};
  Args a(sig, args, kwargs);
  const std::uint64_t n = a.get(0, to_count);
  const double p = a.get(1, to_real);
  const std::uint64_t seed = a.get(2, to_count);
  return edge_list(erdos_renyi(n, p, seed));
}

Ref gen_barabasi_albert(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"gen_barabasi_albert", {"n", "m", "seed"}, 3};
  Args a(sig, args, kwargs);
  const std::uint64_t n = a.get(0, to_count);
  const std::uint64_t m = a.get(1, to_count);
  const std::uint64_t seed = a.get(2, to_count);
  return edge_list(barabasi_albert(n, m, seed));
}

Ref gen_watts_strogatz(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"gen_watts_strogatz", {"n", "k", "beta", "seed"}, 4};
  Args a(sig, args, kwargs);
  const std::uint64_t n = a.get(0, to_count);
  const std::uint64_t k = a.get(1, to_count);
  const double beta = a.get(2, to_real);
  const std::uint64_t seed = a.get(3, to_count);
  return edge_list(watts_strogatz(n, k, beta, seed));
}

Ref random_maze_ascii(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"random_maze_ascii", {"width", "height", "obstacle_density", "seed"}, 4};
  Args a(sig, args, kwargs);
  const std::int32_t width = a.get(0, to_small_int);
  const std::int32_t height = a.get(1, to_small_int);
  const double density = a.get(2, to_real);
  const std::uint64_t seed = a.get(3, to_count);
  const GridTask maze = random_maze(width, height, density, seed);
  const std::string text = render_ascii(maze.grid, maze.start, maze.goal);
  return check(PyUnicode_FromStringAndSize(text.data(), Py_ssize_t(text.size())));
}

}  // namespace quorvantile::py
