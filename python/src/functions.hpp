#pragma once
// The module functions and classes of this directory's own files; the rest are
// declared in shortest_paths_py.hpp and generators_py.hpp.
#include "binding/binding.hpp"

namespace quorvantile::py {

// search_grid_py.cpp
Ref search_grid(PyObject* self, PyObject* args, PyObject* kwargs);
Ref search_grid_costs(PyObject* self, PyObject* args, PyObject* kwargs);
Ref search_graph(PyObject* self, PyObject* args, PyObject* kwargs);
// search_puzzles_py.cpp
Ref search_implicit(PyObject* self, PyObject* args, PyObject* kwargs);
Ref search_npuzzle(PyObject* self, PyObject* args, PyObject* kwargs);
Ref search_hanoi(PyObject* self, PyObject* args, PyObject* kwargs);
Ref search_wordladder(PyObject* self, PyObject* args, PyObject* kwargs);
// maze_py.cpp
Ref sample_maze(PyObject* self, PyObject* args, PyObject* kwargs);
// result.cpp
Ref make_search_result_class();

}  // namespace quorvantile::py
