#pragma once
// What the module keeps between calls, all in one place. Each member is set
// once, with the interpreter lock held (the panic type on first use, the rest
// by a successful start-up), and kept for the life of the process: the module
// is never torn down.
#include <atomic>
#include <cstdint>

#include "binding/ref.hpp"

namespace quorvantile::py {

struct ModuleState {
  PyObject* panic_type = nullptr;  // pyo3_runtime.PanicException
  PyObject* module = nullptr;
  // The interpreter that first imported the module; the module is bound to it.
  std::atomic<std::int64_t> interpreter_id{-1};
  // The result classes, made at start-up.
  PyObject* search_result_type = nullptr;
  PyObject* shortest_paths_type = nullptr;
  PyObject* all_pairs_type = nullptr;
};

extern ModuleState module_state;

}  // namespace quorvantile::py
