#pragma once
// bellman_ford / floyd_warshall and their result classes ShortestPaths, AllPairs.
#include "binding/binding.hpp"

namespace quorvantile::py {

// The classes, made at start-up by module.cpp through the make_* functions.
extern PyObject* shortest_paths_type;
extern PyObject* all_pairs_type;

Ref bellman_ford_py(PyObject* self, PyObject* args, PyObject* kwargs);
Ref floyd_warshall_py(PyObject* self, PyObject* args, PyObject* kwargs);
Ref make_shortest_paths_class();
Ref make_all_pairs_class();

}  // namespace quorvantile::py
