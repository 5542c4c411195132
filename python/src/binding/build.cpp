#include "binding/build.hpp"

#include <utility>

namespace quorvantile::py {

Ref py_float(double v) { return check(PyFloat_FromDouble(v)); }
Ref py_size(std::size_t v) { return check(PyLong_FromSize_t(v)); }
Ref py_bool(bool b) { return Ref::borrow(b ? Py_True : Py_False); }
Ref none() { return Ref::borrow(Py_None); }
Ref py_text(std::string_view text) { return check(PyUnicode_FromStringAndSize(text.data(), Py_ssize_t(text.size()))); }

Ref new_list(std::size_t n) { return check(PyList_New(Py_ssize_t(n))); }

void list_set(PyObject* list, std::size_t i, Ref item) {
  check_status(PyList_SetItem(list, Py_ssize_t(i), item.release()));
}

void track(const Ref& list) {
  if (list) PyObject_GC_Track(list.get());
}

// The interpreter would stop tracking such a tuple at its next collection
// anyway; doing it at once keeps the collector from walking a long trace over
// and over while it is being built, which made converting it grow faster than
// linearly.
Ref atomic(Ref tuple) {
  PyObject_GC_UnTrack(tuple.get());
  return tuple;
}

// Packed from borrowed references: one call instead of one per item. The
// items' own references are dropped when a and b go out of scope.
Ref tuple2(Ref a, Ref b) { return atomic(check(PyTuple_Pack(2, a.get(), b.get()))); }

Ref tuple3(Ref a, Ref b, Ref c) { return atomic(check(PyTuple_Pack(3, a.get(), b.get(), c.get()))); }

}  // namespace quorvantile::py
