// OWNER: "generators". This file is a placeholder written so that the module
// builds with its full function table; from now on it belongs to "generators",
// who replaces its contents (keep the declarations of generators_py.hpp).
#include "generators_py.hpp"

namespace quorvantile::py {

namespace {
[[noreturn]] void unavailable(const char* name) {
  throw PyError::lazy(PyExc_NotImplementedError, std::string(name) + " is not available yet");
}
}  // namespace

Ref gen_erdos_renyi(PyObject*, PyObject*, PyObject*) { unavailable("gen_erdos_renyi"); }
Ref gen_barabasi_albert(PyObject*, PyObject*, PyObject*) { unavailable("gen_barabasi_albert"); }
Ref gen_watts_strogatz(PyObject*, PyObject*, PyObject*) { unavailable("gen_watts_strogatz"); }
Ref random_maze_ascii(PyObject*, PyObject*, PyObject*) { unavailable("random_maze_ascii"); }

}  // namespace quorvantile::py
