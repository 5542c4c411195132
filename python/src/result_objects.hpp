#pragma once
// Python objects shared within one converted result.
//
// A recorded grid search names each cell up to four times (trace, tree as child
// and as parent, path), and most of its g values and frontier sizes repeat.
// Building one object per distinct value, and handing out further references to
// it, makes converting a large result several times cheaper in time and memory.
// Callers see equal values either way: the identity of ints, floats and node
// tuples is not part of the interface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "binding/binding.hpp"
#include "quorvantile/flat_table.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile::py {

// One node as Python sees it (a new object on every call).
Ref into_py_node(const Cell& cell);
Ref into_py_node(NodeId id);
Ref into_py_node(const ByteState& state);  // tuple of ints
Ref into_py_node(const std::string& word);
Ref into_py_node(const ImplicitState& state);  // int for one component, else tuple

namespace detail {

// The tables below do not own their objects. Each hands out the first
// reference to an object it builds, which the result under construction keeps
// for as long as the table lives; every later hand-out adds a reference. So
// nothing is released twice or left behind whether the conversion finishes or
// fails, and freeing a table touches none of its (by then scattered) objects.
// A table must not outlive, nor be used after an error in, the conversion it
// serves.

// Object pointers indexed by a dense key, zero-filled lazily by the system
// (untouched pages cost nothing).
class ObjectSlots {
 public:
  ObjectSlots() = default;
  explicit ObjectSlots(std::size_t n);
  ObjectSlots(ObjectSlots&& other) noexcept : slots_(std::move(other.slots_)), size_(std::exchange(other.size_, 0)) {}
  ObjectSlots& operator=(ObjectSlots&& other) noexcept {
    slots_ = std::move(other.slots_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  std::size_t size() const noexcept { return size_; }
  // The object at i, built by make() (a new reference) the first time.
  template <class Make>
  Ref get(std::size_t i, Make&& make) {
    PyObject*& slot = slots_[i];
    if (slot != nullptr) return Ref::borrow(slot);
    Ref made = make();
    slot = made.get();
    return made;
  }

 private:
  struct Free {
    void operator()(PyObject** p) const noexcept;
  };
  std::unique_ptr<PyObject*[], Free> slots_;
  std::size_t size_ = 0;
};

// Python ints for the values below a limit fixed at construction, each built once.
class IntObjects {
 public:
  explicit IntObjects(std::size_t limit) : slots_(limit) {}
  Ref get(std::size_t v);
  Ref get_signed(std::int64_t v);

 private:
  ObjectSlots slots_;
};

// Python floats by bit pattern, in a small direct-mapped table: repeated values
// that come near each other (the g values of a trace) share one object.
class FloatObjects {
 public:
  Ref get(double v);

 private:
  static constexpr unsigned kBits = 12;
  struct Slot {
    std::uint64_t bits = 0;
    PyObject* obj = nullptr;
  };
  // On the heap: a conversion may run on a thread with a small stack.
  std::unique_ptr<Slot[]> slots_ = std::make_unique<Slot[]>(std::size_t(1) << kBits);
};

// How many slots a dense table may have for a result naming `refs` nodes: enough
// for any search that reached a fair share of its box, never far beyond the
// memory the converted lists take anyway.
std::size_t dense_limit(std::size_t refs);

// Calls f on every node the result names, in no particular order.
template <class N, class F>
void for_each_node(const SearchResult<N>& result, F&& f) {
  if (result.path) {
    for (const N& n : *result.path) f(n);
  }
  for (const TraceStep<N>& step : result.trace) f(step.node);
  for (const auto& edge : result.tree) {
    f(edge.first);
    f(edge.second);
  }
}

template <class N>
std::size_t node_refs(const SearchResult<N>& result) {
  return (result.path ? result.path->size() : 0) + result.trace.size() + 2 * result.tree.size();
}

// The Python object of each node of one result. By default a new object per
// mention; cells and graph nodes are shared.
template <class N>
class NodeObjects {
 public:
  explicit NodeObjects(const SearchResult<N>&) {}
  Ref get(const N& node) { return into_py_node(node); }
};

// Graph nodes: one int per id, for ids within a dense range.
template <>
class NodeObjects<NodeId> {
 public:
  explicit NodeObjects(const SearchResult<NodeId>& result);
  Ref get(NodeId id) { return ints_.get(id); }

 private:
  IntObjects ints_;
};

// Cells: one tuple per cell, the coordinates shared among tuples. Looked up in a
// table over the box the result spans, or by hash when the result is spread
// thinly over a huge box.
template <>
class NodeObjects<Cell> {
 public:
  explicit NodeObjects(const SearchResult<Cell>& result);
  Ref get(const Cell& cell);

 private:
  Ref make(const Cell& cell);
  std::int64_t row0_ = 0, col0_ = 0;
  std::uint64_t rows_ = 0, cols_ = 0;
  ObjectSlots cells_;  // row-major over the box; empty when the box is too big
  FlatMap<Cell, PyObject*, FxHash> sparse_;
  IntObjects coords_;
};

}  // namespace detail
}  // namespace quorvantile::py
