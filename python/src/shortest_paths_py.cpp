// OWNER: "generators". This file is a placeholder written so that the module
// builds with its full function table; from now on it belongs to "generators",
// who replaces its contents (keep the declarations of shortest_paths_py.hpp).
#include "shortest_paths_py.hpp"

namespace quorvantile::py {

PyObject* shortest_paths_type = nullptr;
PyObject* all_pairs_type = nullptr;

namespace {
struct Placeholder {};
}  // namespace

Ref bellman_ford_py(PyObject*, PyObject*, PyObject*) {
  throw PyError::lazy(PyExc_NotImplementedError, "bellman_ford is not available yet");
}

Ref floyd_warshall_py(PyObject*, PyObject*, PyObject*) {
  throw PyError::lazy(PyExc_NotImplementedError, "floyd_warshall is not available yet");
}

Ref make_shortest_paths_class() {
  return make_class<Placeholder>(ClassSpec{"ShortestPaths", "", nullptr, nullptr, nullptr});
}

Ref make_all_pairs_class() { return make_class<Placeholder>(ClassSpec{"AllPairs", "", nullptr, nullptr, nullptr}); }

}  // namespace quorvantile::py
