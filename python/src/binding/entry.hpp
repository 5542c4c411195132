#pragma once
// Entry points: the only places where C++ meets the interpreter's calling
// convention. Every function, method, getter and special method the module
// gives Python runs its body through `guarded`, so no C++ exception ever
// unwinds into the interpreter:
//   PyError              -> raised as that Python error
//   quorvantile::Stop    -> diagnostic (source location, message) on stderr,
//                           then PanicException(message)
//   ResumedPanic         -> PanicException(message) (already reported)
//   std::bad_alloc       -> MemoryError
//   any other exception  -> PanicException(what())
#include <exception>
#include <new>
#include <string>

#include "binding/error.hpp"
#include "quorvantile/stop.hpp"

namespace quorvantile::py {

void report_stop(const quorvantile::Stop& stop);
void report_failure(const char* what);

// Runs `body` (returning Ref) and converts its outcome into the interpreter's
// convention: a new reference, or null with an exception set.
template <class F>
PyObject* guarded(F&& body) noexcept {
  try {
    return body().release();
  } catch (const PyError& e) {
    e.restore();
  } catch (const ResumedPanic& p) {
    raise_panic(p.message);
  } catch (const quorvantile::Stop& s) {
    report_stop(s);
    raise_panic(s.what());
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& e) {
    report_failure(e.what());
    raise_panic(e.what());
  } catch (...) {
    report_failure("unknown C++ exception");
    raise_panic("unknown C++ exception");
  }
  return nullptr;
}

// The signature of a module function or method body: `self` is the module (or
// the instance), `args` the positional tuple, `kwargs` the keyword dict or null.
using Body = Ref (*)(PyObject* self, PyObject* args, PyObject* kwargs);

template <Body F>
PyObject* entry(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
  return guarded([&] { return F(self, args, kwargs); });
}

// For a PyMethodDef's ml_meth with METH_VARARGS | METH_KEYWORDS.
template <Body F>
PyCFunction method() noexcept {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(&entry<F>));
}

}  // namespace quorvantile::py
