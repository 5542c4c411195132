#pragma once
// Classes shown to Python: final heap types whose instances carry one C++ value.
//
// `make_class<T>(spec)` creates the type: base object, not subclassable, no
// instance __dict__ or weak references, read-only attributes from `getset`
// (getters only), methods from `methods`, and calling the type raises TypeError
// "No constructor defined for <name>". Instances are made only by the module, with
// `new_instance<T>(type, value)`. When T has `int traverse(visitproc, void*)`
// and `void clear()`, instances take part in cycle collection (needed when T
// holds references to mutable Python objects).
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/entry.hpp"
#include "binding/error.hpp"

namespace quorvantile::py {

template <class T>
struct Instance {
  PyObject_HEAD T value;
};

// The C++ value inside an instance of a class made by make_class<T>.
template <class T>
T& value_of(PyObject* self) noexcept {
  return reinterpret_cast<Instance<T>*>(self)->value;
}

// A read-only attribute's getter: what `Read` makes of the instance's value.
template <class T, Ref (*Read)(const T&)>
PyObject* get_attribute(PyObject* self, void*) noexcept {
  return guarded([&] { return Read(value_of<T>(self)); });
}

// A PyGetSetDef row for a read-only attribute (empty doc, no setter).
template <class T, Ref (*Read)(const T&)>
constexpr PyGetSetDef attribute(const char* name) {
  return {name, &get_attribute<T, Read>, nullptr, "", nullptr};
}

// The getset and method tables must be static: the type keeps pointing at them.
struct ClassSpec {
  const char* name;      // class name; __module__ is "builtins"
  const char* doc;       // class docstring
  PyGetSetDef* getset;   // null-terminated, or null
  PyMethodDef* methods;  // null-terminated, or null
  reprfunc repr;         // or null
};

PyObject* no_constructor(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept;
// The classes' tp_alloc: refuses like no_constructor. Python code can replace a
// class's __new__ and reach object.__new__, which would allocate an instance
// with no value inside; every allocation from Python ends here instead.
PyObject* no_allocation(PyTypeObject* type, Py_ssize_t nitems) noexcept;

template <class T>
concept Traversable = requires(T& t, visitproc visit, void* arg) {
  { t.traverse(visit, arg) } -> std::same_as<int>;
  t.clear();
};

namespace detail {

template <class T>
void dealloc(PyObject* self) noexcept {
  PyTypeObject* type = Py_TYPE(self);
  if constexpr (Traversable<T>) PyObject_GC_UnTrack(self);
  value_of<T>(self).~T();
  auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free_fn(self);
  Py_DECREF(reinterpret_cast<PyObject*>(type));
}

template <class T>
int traverse(PyObject* self, visitproc visit, void* arg) noexcept {
  Py_VISIT(reinterpret_cast<PyObject*>(Py_TYPE(self)));
  return value_of<T>(self).traverse(visit, arg);
}

template <class T>
int clear(PyObject* self) noexcept {
  value_of<T>(self).clear();
  return 0;
}

Ref make_type(const ClassSpec& spec, int basicsize, unsigned flags, destructor dealloc, traverseproc traverse,
              inquiry clear);

}  // namespace detail

template <class T>
Ref make_class(const ClassSpec& spec) {
  if constexpr (Traversable<T>) {
    return detail::make_type(spec, int(sizeof(Instance<T>)), Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC,
                             &detail::dealloc<T>, &detail::traverse<T>, &detail::clear<T>);
  } else {
    return detail::make_type(spec, int(sizeof(Instance<T>)), Py_TPFLAGS_DEFAULT, &detail::dealloc<T>, nullptr, nullptr);
  }
}

// A new instance of `type` holding `value`. The interpreter failing to allocate
// the object is an internal failure (it throws std::runtime_error, which the
// entry point turns into PanicException).
template <class T>
Ref new_instance(PyObject* type, T&& value) {
  auto* tp = reinterpret_cast<PyTypeObject*>(type);
  PyObject* self = PyType_GenericAlloc(tp, 0);  // the type's own tp_alloc refuses
  if (self == nullptr) {
    PyError error = PyError::fetch();
    throw std::runtime_error("could not create the result object: " + str_of(error.instance().get()));
  }
  new (&value_of<std::decay_t<T>>(self)) std::decay_t<T>(std::forward<T>(value));
  return Ref::steal(self);
}

}  // namespace quorvantile::py
