#pragma once
// Python callables as a heuristic and as a space, and the error slot they share.
//
// The searches cannot fail, so an adapter never throws a Python error into
// them: the first failure of a call is parked in the call's ErrorSlot, the
// adapters go quiet (estimates 0.0, no successors) and the search runs out; the
// search function then raises the parked error instead of returning a result.
// Adapters run only while the calling thread holds the interpreter lock; each
// call into Python takes it once more for itself (a nested acquisition).
#include <memory>
#include <optional>
#include <utility>

#include "binding/binding.hpp"
#include "quorvantile/traits.hpp"
#include "result.hpp"

namespace quorvantile::py {

struct ErrorSlot {
  std::optional<PyError> error;  // the first failure of the call
};
using SharedSlot = std::shared_ptr<ErrorSlot>;

inline SharedSlot new_error_slot() { return std::make_shared<ErrorSlot>(); }

// After the search: raise the parked error, if any.
inline void raise_parked(const ErrorSlot& slot) {
  if (slot.error) throw *slot.error;
}

inline constexpr const char kHeuristicMustReturnFloat[] = "the heuristic callable must return a float";
inline constexpr const char kSuccessorsShape[] = "successors must return a list of (state, cost) pairs";
inline constexpr const char kBadState[] = "implicit-graph states must be an int or a sequence of ints";

// An implicit-graph state from Python: an int is one component, any other
// sequence of ints (not a str) its items; else ValueError kBadState.
ImplicitState py_to_state(PyObject* value);

namespace detail {
// Calls h(node, goal) with the lock held by the caller; the estimate, or an
// empty optional after any failure.
std::optional<double> call_heuristic(PyObject* callable, Ref node, Ref goal);
}  // namespace detail

// A heuristic over a Python callable h(node, goal) -> float; without a callable
// every estimate is 0.0. Copies share the callable (borrowed from the call's
// arguments, which outlive the search) and the slot.
template <class N>
class PyHeuristic {
 public:
  PyHeuristic(PyObject* callable, SharedSlot slot) noexcept : callable_(callable), slot_(std::move(slot)) {}

  double estimate(const N& node, const N& goal) const {
    if (callable_ == nullptr || slot_->error) return 0.0;
    HeldLock lock;
    std::optional<double> value;
    try {
      value = detail::call_heuristic(callable_, into_py_node(node), into_py_node(goal));
    } catch (const PyError&) {
      value.reset();
    }
    if (!value) {
      slot_->error = PyError::value_error(kHeuristicMustReturnFloat);
      return 0.0;
    }
    return *value;
  }

 private:
  PyObject* callable_;
  SharedSlot slot_;
};

// The space of search_implicit: successors(state) -> [(state, cost), ...].
class PyImplicitGraph {
 public:
  using Node = ImplicitState;
  PyImplicitGraph(PyObject* successors, SharedSlot slot) noexcept : successors_(successors), slot_(std::move(slot)) {}

  Successors<ImplicitState> neighbors(const ImplicitState& state) const;

 private:
  PyObject* successors_;  // borrowed from the call's arguments
  SharedSlot slot_;
};

}  // namespace quorvantile::py
