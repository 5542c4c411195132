#pragma once
// Owning references to Python objects.
//
// Every PyObject* the module keeps beyond a single API call lives in a `Ref`, so
// a reference is released exactly once, also on the error paths (which here are
// C++ exceptions). A Ref must only be created, moved into another Ref that
// already holds an object, or destroyed while the interpreter lock is held.
#ifndef PY_SSIZE_T_CLEAN
#define PY_SSIZE_T_CLEAN
#endif
#include <Python.h>

#include <utility>

namespace quorvantile::py {

class Ref {
 public:
  Ref() noexcept = default;
  // Takes over a new reference (the result of most API calls); null stays empty.
  static Ref steal(PyObject* p) noexcept {
    Ref r;
    r.p_ = p;
    return r;
  }
  // Adds a reference of its own to a borrowed pointer.
  static Ref borrow(PyObject* p) noexcept {
    Py_XINCREF(p);
    return steal(p);
  }
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      PyObject* old = std::exchange(p_, std::exchange(other.p_, nullptr));
      Py_XDECREF(old);
    }
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Py_XDECREF(p_); }

  PyObject* get() const noexcept { return p_; }
  // Hands the reference to the caller (for API calls that steal one, or a return).
  PyObject* release() noexcept { return std::exchange(p_, nullptr); }
  void reset() noexcept {
    PyObject* old = std::exchange(p_, nullptr);
    Py_XDECREF(old);
  }
  // A second owning reference to the same object.
  Ref clone() const noexcept { return borrow(p_); }
  explicit operator bool() const noexcept { return p_ != nullptr; }

 private:
  PyObject* p_ = nullptr;
};

}  // namespace quorvantile::py
