/*
 * Builds the Python objects for a converted search result while sharing repeated values.
 * ObjectSlots is a calloc-backed table of borrowed pointers indexed by a dense key. IntObjects and
 * FloatObjects use it, or a small hash table, to hand out one object per int or float. NodeObjects
 * for graph ids and grid cells sizes its tables from what the result names, capped by dense_limit.
 * For cells it falls back to a hash map when the bounding box is too large. The into_py_node
 * overloads build a fresh node object on every call, for node types that are not shared.
 */
#include "result_objects.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace quorvantile::py {

namespace detail {

// ---- ObjectSlots -------------------------------------------------------------

void ObjectSlots::Free::operator()(PyObject** p) const noexcept { std::free(p); }

// A zero size allocates nothing and leaves slots_ empty. The division check refuses any n whose
// byte count would overflow, turning it into bad_alloc rather than a short allocation.
ObjectSlots::ObjectSlots(std::size_t n) : size_(n) {
  if (n == 0) return;
  // calloc: a large table comes as fresh zero pages, paid for only where touched.
  void* p =
      n <= std::numeric_limits<std::size_t>::max() / sizeof(PyObject*) ? std::calloc(n, sizeof(PyObject*)) : nullptr;
  if (p == nullptr) throw std::bad_alloc();
  slots_.reset(static_cast<PyObject**>(p));
}

// ---- IntObjects and FloatObjects ---------------------------------------------

Ref IntObjects::get(std::size_t v) {
  // Values beyond the table are built afresh on every call, so a limit of 0 disables sharing
  // entirely.
  if (v >= slots_.size()) return py_size(v);
  return slots_.get(v, [v] { return py_size(v); });
}

Ref IntObjects::get_signed(std::int64_t v) {
  // Negative values are never shared because the table indexes only non-negative ints.
  if (v < 0) return check(PyLong_FromLongLong(v));
  return get(std::size_t(v));
}

Ref FloatObjects::get(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // Multiplicative hash on the raw bits: the top 12 bits of the product pick one of the 4096
  // slots. Matching is by bit pattern, so 0.0 and -0.0 get separate objects.
  Slot& s = slots_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
  if (s.obj != nullptr && s.bits == bits) return Ref::borrow(s.obj);
  Ref made = py_float(v);
  // A colliding value overwrites the slot. The displaced object is still held by the result that
  // received it, so nothing leaks or dangles.
  s.bits = bits;
  s.obj = made.get();
  return made;
}

// Example: a result naming 1000 nodes may use up to 4000 + 65536 = 69536 slots.
std::size_t dense_limit(std::size_t refs) { return 4 * refs + (std::size_t(1) << 16); }

// ---- nodes -------------------------------------------------------------------

namespace {
std::size_t id_limit(const SearchResult<NodeId>& result) {
  NodeId top = 0;
  for_each_node(result, [&](NodeId id) { top = id > top ? id : top; });
  const std::size_t limit = dense_limit(node_refs(result));
  // Example: ids up to 9 give a 10-slot table. A largest id of 10^9 in a result with 100
  // references caps the table at 65936 slots, and larger ids fall back to fresh ints.
  return top < limit ? top + 1 : limit;
}
}  // namespace

NodeObjects<NodeId>::NodeObjects(const SearchResult<NodeId>& result) : ints_(id_limit(result)) {}

namespace {
struct Box {
  std::int64_t row0 = 0, col0 = 0, row1 = -1, col1 = -1;
  std::uint64_t rows() const { return std::uint64_t(row1 - row0 + 1); }
  std::uint64_t cols() const { return std::uint64_t(col1 - col0 + 1); }
};

// The smallest box holding every cell the result names (empty: no cells).
Box box_of(const SearchResult<Cell>& result) {
  std::int32_t r0 = std::numeric_limits<std::int32_t>::max(), c0 = r0;
  std::int32_t r1 = std::numeric_limits<std::int32_t>::min(), c1 = r1;
  for_each_node(result, [&](const Cell& c) {
    r0 = std::min(r0, c.row);
    r1 = std::max(r1, c.row);
    c0 = std::min(c0, c.col);
    c1 = std::max(c1, c.col);
  });
  // With no cells, the min stays above the max. Box{} then has row1 - row0 + 1 = 0, so rows() and
  // cols() are both 0 and no dense table is made.
  if (r0 > r1) return Box{};
  return Box{r0, c0, r1, c1};
}

// The coordinates 0..top are shared, when that range is not far beyond the result.
std::size_t coord_limit(const Box& b, std::size_t limit) {
  // Only coordinates from 0 up to the larger of the box's maximum row and column are shared; a box
  // entirely in negative coordinates shares none.
  const std::int64_t top = b.row1 > b.col1 ? b.row1 : b.col1;
  if (top < 0) return 0;
  return std::uint64_t(top) < limit ? std::size_t(top) + 1 : limit;
}
}  // namespace

// coords_ is first built empty and then replaced once the box is known, because IntObjects has no
// default constructor.
NodeObjects<Cell>::NodeObjects(const SearchResult<Cell>& result) : coords_(0) {
  const Box b = box_of(result);
  const std::size_t limit = dense_limit(node_refs(result));
  row0_ = b.row0;
  col0_ = b.col0;
  rows_ = b.rows();
  cols_ = b.cols();
  // Compared by division: each side may reach 2^32, and the product would wrap.
  if (cols_ != 0 && rows_ <= limit / cols_) cells_ = ObjectSlots(std::size_t(rows_ * cols_));
  coords_ = IntObjects(coord_limit(b, limit));
}

Ref NodeObjects<Cell>::make(const Cell& cell) {
  return tuple2(coords_.get_signed(cell.row), coords_.get_signed(cell.col));
}

Ref NodeObjects<Cell>::get(const Cell& cell) {
  // An empty cells_ table means the box exceeded the dense limit or held no cells, so each cell is
  // looked up in the hash map instead.
  if (cells_.size() == 0) {
    auto found = sparse_.find(cell);
    if (found != sparse_.end()) return Ref::borrow(found->second);
    Ref made = make(cell);
    sparse_.emplace(cell, made.get());
    return made;
  }
  // Example: with row0_ 2, col0_ 3 and cols_ 10, cell (4, 5) maps to (4-2)*10 + (5-3) = 22.
  const std::size_t i = std::size_t(std::uint64_t(cell.row - row0_) * cols_ + std::uint64_t(cell.col - col0_));
  return cells_.get(i, [&] { return make(cell); });
}

}  // namespace detail

// ---- one node, afresh ----------------------------------------------------------

namespace {
// PyTuple_SetItem steals v, so each item needs no Ref of its own. If creating an item fails, t
// still owns the partly filled tuple.
Ref int_tuple_from_bytes(const std::uint8_t* data, std::size_t n) {
  Ref t = check(PyTuple_New(Py_ssize_t(n)));
  for (std::size_t i = 0; i < n; ++i) {
    PyObject* v = PyLong_FromLong(long(data[i]));
    if (v == nullptr) throw_pending();
    PyTuple_SetItem(t.get(), Py_ssize_t(i), v);
  }
  return atomic(std::move(t));
}
}  // namespace

Ref into_py_node(const Cell& cell) {
  Ref row = check(PyLong_FromLong(cell.row));
  Ref col = check(PyLong_FromLong(cell.col));
  return tuple2(std::move(row), std::move(col));
}

Ref into_py_node(NodeId id) { return check(PyLong_FromSize_t(id)); }

Ref into_py_node(const ByteState& state) { return int_tuple_from_bytes(state.data(), state.size()); }

Ref into_py_node(const std::string& word) { return py_text(word); }

Ref into_py_node(const ImplicitState& state) {
  // A one-component state is returned as a bare int rather than as a 1-tuple.
  if (state.size() == 1) return check(PyLong_FromLongLong(state[0]));
  Ref t = check(PyTuple_New(Py_ssize_t(state.size())));
  for (std::size_t i = 0; i < state.size(); ++i) {
    PyObject* v = PyLong_FromLongLong(state[i]);
    if (v == nullptr) throw_pending();
    PyTuple_SetItem(t.get(), Py_ssize_t(i), v);
  }
  return atomic(std::move(t));
}

}  // namespace quorvantile::py
