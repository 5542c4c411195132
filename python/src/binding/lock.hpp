#pragma once
// Scope guards for the interpreter lock.
#include "binding/ref.hpp"

namespace quorvantile::py {

// Releases the lock for the guard's scope. Nothing inside may touch a Python
// object, not even a reference count; errors met inside travel as lazy PyErrors
// (or other C++ exceptions) and are raised after the lock is back, which the
// destructor guarantees on every exit, exceptional ones included.
class ReleasedLock {
 public:
  ReleasedLock() noexcept : state_(PyEval_SaveThread()) {}
  ~ReleasedLock() { PyEval_RestoreThread(state_); }
  ReleasedLock(const ReleasedLock&) = delete;
  ReleasedLock& operator=(const ReleasedLock&) = delete;

 private:
  PyThreadState* state_;
};

template <class F>
decltype(auto) without_lock(F&& body) {
  ReleasedLock released;
  return body();
}

// Takes the lock for the guard's scope, nested when the thread holds it already
// (callbacks into Python made from inside a search).
class HeldLock {
 public:
  HeldLock() noexcept : state_(PyGILState_Ensure()) {}
  ~HeldLock() { PyGILState_Release(state_); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  PyGILState_STATE state_;
};

}  // namespace quorvantile::py
