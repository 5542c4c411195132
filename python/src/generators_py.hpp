#pragma once
// The seeded random graph generators and the random maze.
#include "binding/binding.hpp"

namespace quorvantile::py {

Ref gen_erdos_renyi(PyObject* self, PyObject* args, PyObject* kwargs);
Ref gen_barabasi_albert(PyObject* self, PyObject* args, PyObject* kwargs);
Ref gen_watts_strogatz(PyObject* self, PyObject* args, PyObject* kwargs);
Ref random_maze_ascii(PyObject* self, PyObject* args, PyObject* kwargs);

}  // namespace quorvantile::py
