/*
 * Turns Python values into implicit-graph states and calls the Python successors callable on
 * behalf of the search. PyImplicitGraph::neighbors takes the lock, turns the state into a Python
 * node, calls the callable, checks the result's shape with collect_pairs and turns each state back
 * with state_of. Any failure parks one error in the shared slot and yields no successors. Once the
 * slot holds an error, later calls return at once without calling Python. The helpers clear any
 * pending Python error they cause, so none leaks into a later call.
 */
#include "callbacks.hpp"

#include <vector>

#include "binding/convert.hpp"

namespace quorvantile::py {

namespace {

// Converts with __index__ into a signed 64-bit value; any failure is swallowed.
bool try_i64(PyObject* obj, std::int64_t& out) {
  try {
    out = to_i64(obj);
    return true;
  } catch (const PyError&) {
    return false;
  }
}

std::optional<ImplicitState> state_of(PyObject* value) {
  std::int64_t single = 0;
  if (try_i64(value, single)) return ImplicitState{single};
  // A str is a sequence but is refused here; so is any non-sequence. For example 5 gives {5}, [1,
  // 2] gives {1, 2}, and "12" gives nothing.
  if (PyUnicode_Check(value) || !PySequence_Check(value)) return std::nullopt;
  ImplicitState state;
  const Walk walk = for_each_item(value, [&](PyObject* item) {
    std::int64_t v = 0;
    if (!try_i64(item, v)) return false;
    state.push_back(v);
    return true;
  });
  // A failed iter() or next() leaves an error pending, so it is cleared here. A Stopped walk needs
  // no clearing, because try_i64 already swallowed the item's error.
  if (walk == Walk::Failed) discard_error();
  if (walk != Walk::Done) return std::nullopt;
  return state;
}

}  // namespace

ImplicitState py_to_state(PyObject* value) {
  std::optional<ImplicitState> state = state_of(value);
  if (!state) throw PyError::value_error(kBadState);
  return std::move(*state);
}

namespace detail {

std::optional<double> call_heuristic(PyObject* callable, Ref node, Ref goal) {
  // node and goal are owned by this function's parameters, so both references drop when it
  // returns, on every path.
  PyObject* raw = PyObject_CallFunctionObjArgs(callable, node.get(), goal.get(), nullptr);
  if (raw == nullptr) {
    discard_error();
    return std::nullopt;
  }
  Ref returned = Ref::steal(raw);
  const double v = PyFloat_AsDouble(returned.get());
  // -1.0 is a valid float, so it counts as a failure only when an error is also pending.
  if (v == -1.0 && PyErr_Occurred()) {
    discard_error();
    return std::nullopt;
  }
  return v;
}

}  // namespace detail

namespace {

struct RawPair {
  Ref state;
  double cost;
};

// The successors result checked for shape only: false on any mismatch.
bool collect_pairs(PyObject* result, std::vector<RawPair>& pairs) {
  if (PyUnicode_Check(result) || !PySequence_Check(result)) return false;
  const Walk walk = for_each_item(result, [&](PyObject* item) {
    if (!PyTuple_Check(item) || PyTuple_Size(item) != 2) return false;
    const double cost = PyFloat_AsDouble(PyTuple_GetItem(item, 1));
    if (cost == -1.0 && PyErr_Occurred()) {
      discard_error();
      return false;
    }
    // PyTuple_GetItem lends the state, and the tuple is released once the visitor returns, so the
    // state needs a reference of its own to outlive the walk.
    pairs.push_back(RawPair{Ref::borrow(PyTuple_GetItem(item, 0)), cost});
    return true;
  });
  if (walk == Walk::Failed) discard_error();
  return walk == Walk::Done;
}

}  // namespace

Successors<ImplicitState> PyImplicitGraph::neighbors(const ImplicitState& state) const {
  // Skipping after a failure keeps the first error in the slot and stops any further calls into
  // Python.
  if (slot_->error) return {};
  HeldLock lock;
  Successors<ImplicitState> out;
  try {
    Ref arg = into_py_node(state);
    PyObject* raw = PyObject_CallFunctionObjArgs(successors_, arg.get(), nullptr);
    if (raw == nullptr) {
      slot_->error = PyError::fetch();
      return {};
    }
    Ref result = Ref::steal(raw);
    std::vector<RawPair> pairs;
    if (!collect_pairs(result.get(), pairs)) {
      slot_->error = PyError::value_error(kSuccessorsShape);
      return {};
    }
    out.reserve(pairs.size());
    for (RawPair& pair : pairs) {
      // States are converted only after the whole result passed the shape check, so a bad state
      // reports kBadState rather than kSuccessorsShape.
      std::optional<ImplicitState> next = state_of(pair.state.get());
      if (!next) {
        slot_->error = PyError::value_error(kBadState);
        return {};
      }
      out.emplace_back(std::move(*next), pair.cost);
    }
  } catch (const PyError& e) {
    // Only the interpreter failing to make an argument object gets here.
    slot_->error = e;
    return {};
  }
  return out;
}

}  // namespace quorvantile::py
