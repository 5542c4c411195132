#pragma once
// Walking a Python iterable item by item.
#include "binding/ref.hpp"

namespace quorvantile::py {

enum class Walk {
  Done,     // every item visited
  Stopped,  // the visitor said stop
  Failed,   // iter() or next() raised; the error is pending
};

// Calls visit(item) on each item of iter(obj), the item borrowed for the call,
// until visit returns false.
template <class Visit>
Walk for_each_item(PyObject* obj, Visit&& visit) {
  Ref iterator = Ref::steal(PyObject_GetIter(obj));
  if (!iterator) return Walk::Failed;
  while (PyObject* raw = PyIter_Next(iterator.get())) {
    Ref item = Ref::steal(raw);
    if (!visit(item.get())) return Walk::Stopped;
  }
  return PyErr_Occurred() ? Walk::Failed : Walk::Done;
}

}  // namespace quorvantile::py
