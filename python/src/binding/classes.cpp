#include "binding/classes.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace quorvantile::py {

PyObject* no_constructor(PyTypeObject* type, PyObject*, PyObject*) noexcept {
  PyObject* name = PyObject_GetAttrString(reinterpret_cast<PyObject*>(type), "__name__");
  if (name == nullptr) return nullptr;
  PyErr_Format(PyExc_TypeError, "No constructor defined for %U", name);
  Py_DECREF(name);
  return nullptr;
}

PyObject* no_allocation(PyTypeObject* type, Py_ssize_t) noexcept { return no_constructor(type, nullptr, nullptr); }

namespace detail {

Ref make_type(const ClassSpec& spec, int basicsize, unsigned flags, destructor dealloc, traverseproc traverse,
              inquiry clear) {
  std::vector<PyType_Slot> slots;
  slots.push_back({Py_tp_doc, const_cast<char*>(spec.doc)});
  slots.push_back({Py_tp_new, reinterpret_cast<void*>(&no_constructor)});
  slots.push_back({Py_tp_alloc, reinterpret_cast<void*>(&no_allocation)});
  slots.push_back({Py_tp_dealloc, reinterpret_cast<void*>(dealloc)});
  if (traverse) slots.push_back({Py_tp_traverse, reinterpret_cast<void*>(traverse)});
  if (clear) slots.push_back({Py_tp_clear, reinterpret_cast<void*>(clear)});
  if (spec.getset) slots.push_back({Py_tp_getset, spec.getset});
  if (spec.methods) slots.push_back({Py_tp_methods, spec.methods});
  if (spec.repr) slots.push_back({Py_tp_repr, reinterpret_cast<void*>(spec.repr)});
  slots.push_back({0, nullptr});

  // A dotted name gives the class its __module__. Interpreters before 3.12 keep
  // pointing at the spec's name, so it lives as long as the process (as do the
  // classes: the module is never torn down).
  const std::string qualified = std::string("builtins.") + spec.name;
  char* name = new char[qualified.size() + 1];
  std::memcpy(name, qualified.c_str(), qualified.size() + 1);
  PyType_Spec type_spec{name, basicsize, 0, flags, slots.data()};
  return check(PyType_FromSpec(&type_spec));
}

}  // namespace detail
}  // namespace quorvantile::py
