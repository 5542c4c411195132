// Module start-up: PyInit_quorvantile_native and the function table.
#include <cstdint>

#include "binding/binding.hpp"
#include "binding/state.hpp"
#include "functions.hpp"
#include "result.hpp"

namespace quorvantile::py {
namespace {

// In the order the module adds them (and lists them in __all__).
PyMethodDef* const g_functions[] = {
    &functions::search_grid,        &functions::search_grid_costs, &functions::search_graph,
    &functions::search_implicit,    &functions::gen_erdos_renyi,   &functions::gen_barabasi_albert,
    &functions::gen_watts_strogatz, &functions::sample_maze,       &functions::random_maze_ascii,
    &functions::bellman_ford,       &functions::floyd_warshall,    &functions::search_npuzzle,
    &functions::search_hanoi,       &functions::search_wordladder,
};

// Pairs a class name with its factory and with the module_state slot that receives the finished
// type object.
struct ClassEntry {
  const char* name;
  Ref (*make)();
  PyObject** keep;  // where the module's code finds the class afterwards
};

ClassEntry g_classes[] = {
    {"SearchResult", &make_search_result_class, &module_state.search_result_type},
    {"ShortestPaths", &make_shortest_paths_class, &module_state.shortest_paths_type},
    {"AllPairs", &make_all_pairs_class, &module_state.all_pairs_type},
};

// The definition carries no methods and no per-module state; functions and classes are attached
// one by one by fill_module.
PyModuleDef g_module_def = {
    PyModuleDef_HEAD_INIT, "quorvantile_native", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Appends `name` to __all__ (made on first use), then sets the attribute.
void add_object(PyObject* module, PyObject* name, PyObject* object) {
  // Only an AttributeError means __all__ does not exist yet. Any other lookup error is raised
  // again instead of being cleared.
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
  for (PyMethodDef* def : g_functions) {
    // Each function is bound with the module as self and the module's name as its __module__. The
    // exported name is read back from the function, so it comes from the PyMethodDef's ml_name.
    Ref function = check(PyCFunction_NewEx(def, module, module_name.get()));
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
    Ref name = py_text(entry.name);
    add_object(module, name.get(), type.get());
    *entry.keep = type.release();  // the class stays for the life of the process
  }
}

PyObject* init() noexcept {
  return guarded([]() -> Ref {
    PyInterpreterState* state = PyInterpreterState_Get();
    const std::int64_t id = PyInterpreterState_GetID(state);
    // -1 is the id API's error value, and a SystemError stands in when no exception was set with
    // it.
    if (id == -1) {
      if (PyErr_Occurred()) throw_pending();
      throw PyError::lazy(PyExc_SystemError, "attempted to fetch exception but none was set");
    }
    std::int64_t expected = -1;
    // The first interpreter to initialise records its id. When the exchange fails, expected holds
    // the stored id, so a repeat import in the same interpreter passes while any other interpreter
    // gets ImportError.
    if (!module_state.interpreter_id.compare_exchange_strong(expected, id) && expected != id) {
      throw PyError::lazy(PyExc_ImportError,
                          "PyO3 modules do not yet support subinterpreters, see "
                          "https://github.com/PyO3/pyo3/issues/576");
    }
    PyObject*& kept = module_state.module;
    // A second call returns the module already built rather than making another.
    if (kept != nullptr) return Ref::borrow(kept);
    Ref module = check(PyModule_Create2(&g_module_def, 3));
    fill_module(module.get());
    // If a module was stored while this one was being filled, that one is returned and this one is
    // dropped with its Ref.
    if (kept == nullptr) kept = module.release();
    return Ref::borrow(kept);
  });
}

}  // namespace
}  // namespace quorvantile::py

// The interpreter finds this entry point by the module's name. init is noexcept and runs its body
// through guarded.
extern "C" PyMODINIT_FUNC PyInit_quorvantile_native(void) { return quorvantile::py::init(); }
