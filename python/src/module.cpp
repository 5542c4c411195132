// Module start-up: PyInit_quorvantile_native and the function table.
#include <atomic>
#include <cstdint>

#include "binding/binding.hpp"
#include "functions.hpp"
#include "generators_py.hpp"
#include "result.hpp"
#include "shortest_paths_py.hpp"

namespace quorvantile::py {
namespace {

#include "docstrings.inc"

constexpr int kFlags = METH_VARARGS | METH_KEYWORDS;

// In the order the module adds them (and lists them in __all__).
PyMethodDef g_functions[] = {
    {"search_grid", method<search_grid>(), kFlags, kDoc_search_grid},
    {"search_grid_costs", method<search_grid_costs>(), kFlags, kDoc_search_grid_costs},
    {"search_graph", method<search_graph>(), kFlags, kDoc_search_graph},
    {"search_implicit", method<search_implicit>(), kFlags, kDoc_search_implicit},
    {"gen_erdos_renyi", method<gen_erdos_renyi>(), kFlags, kDoc_gen_erdos_renyi},
    {"gen_barabasi_albert", method<gen_barabasi_albert>(), kFlags, kDoc_gen_barabasi_albert},
    {"gen_watts_strogatz", method<gen_watts_strogatz>(), kFlags, kDoc_gen_watts_strogatz},
    {"sample_maze", method<sample_maze>(), kFlags, kDoc_sample_maze},
    {"random_maze_ascii", method<random_maze_ascii>(), kFlags, kDoc_random_maze_ascii},
    {"bellman_ford", method<bellman_ford_py>(), kFlags, kDoc_bellman_ford},
    {"floyd_warshall", method<floyd_warshall_py>(), kFlags, kDoc_floyd_warshall},
    {"search_npuzzle", method<search_npuzzle>(), kFlags, kDoc_search_npuzzle},
    {"search_hanoi", method<search_hanoi>(), kFlags, kDoc_search_hanoi},
    {"search_wordladder", method<search_wordladder>(), kFlags, kDoc_search_wordladder},
};

struct ClassEntry {
  const char* name;
  Ref (*make)();
  PyObject** keep;  // where the module's code finds the class afterwards
};

ClassEntry g_classes[] = {
    {"SearchResult", &make_search_result_class, &search_result_type},
    {"ShortestPaths", &make_shortest_paths_class, &shortest_paths_type},
    {"AllPairs", &make_all_pairs_class, &all_pairs_type},
};

PyModuleDef g_module_def = {
    PyModuleDef_HEAD_INIT, "quorvantile_native", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The interpreter that first imported the module; the module is bound to it.
std::atomic<std::int64_t> g_interpreter_id{-1};
PyObject* g_module = nullptr;  // filled once by a successful start-up, never cleared

// Appends `name` to __all__ (made on first use), then sets the attribute.
void add_object(PyObject* module, PyObject* name, PyObject* object) {
  PyObject* all = PyObject_GetAttrString(module, "__all__");
  Ref all_ref;
  if (all == nullptr) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_pending();
    PyErr_Clear();
    all_ref = check(PyList_New(0));
    check_status(PyObject_SetAttrString(module, "__all__", all_ref.get()));
  } else {
    all_ref = Ref::steal(all);
  }
  check_status(PyList_Append(all_ref.get(), name));
  check_status(PyObject_SetAttr(module, name, object));
}

void fill_module(PyObject* module) {
  Ref module_name = check(PyModule_GetNameObject(module));
  for (PyMethodDef& def : g_functions) {
    Ref function = check(PyCFunction_NewEx(&def, module, module_name.get()));
    Ref name = check(PyObject_GetAttrString(function.get(), "__name__"));
    add_object(module, name.get(), function.get());
  }
  for (const ClassEntry& entry : g_classes) {
    Ref type;
    try {
      type = entry.make();
    } catch (const PyError& cause) {
      Ref cause_value = cause.instance();
      PyErr_Format(PyExc_RuntimeError, "An error occurred while initializing class %s", entry.name);
      PyError outer = PyError::fetch();
      Ref outer_value = outer.instance();
      PyException_SetCause(outer_value.get(), cause_value.release());
      throw outer;
    }
    Ref name = check(PyUnicode_FromString(entry.name));
    add_object(module, name.get(), type.get());
    *entry.keep = type.release();  // the class stays for the life of the process
  }
}

PyObject* init() noexcept {
  return guarded([]() -> Ref {
    PyInterpreterState* state = PyInterpreterState_Get();
    const std::int64_t id = PyInterpreterState_GetID(state);
    if (id == -1) {
      if (PyErr_Occurred()) throw_pending();
      throw PyError::lazy(PyExc_SystemError, "attempted to fetch exception but none was set");
    }
    std::int64_t expected = -1;
    if (!g_interpreter_id.compare_exchange_strong(expected, id) && expected != id) {
      throw PyError::lazy(PyExc_ImportError,
                          "PyO3 modules do not yet support subinterpreters, see "
                          "https://github.com/PyO3/pyo3/issues/576");
    }
    if (g_module != nullptr) return Ref::borrow(g_module);
    Ref module = check(PyModule_Create2(&g_module_def, 3));
    fill_module(module.get());
    if (g_module == nullptr) g_module = module.release();
    return Ref::borrow(g_module);
  });
}

}  // namespace
}  // namespace quorvantile::py

extern "C" PyMODINIT_FUNC PyInit_quorvantile_native(void) { return quorvantile::py::init(); }
