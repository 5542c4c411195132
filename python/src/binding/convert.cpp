/*
 * Turns Python arguments into C++ values, throwing a PyError whose type and message the caller
 * sees. Scalar converters use the interpreter's own protocols (PyNumber_Index, PyFloat_AsDouble,
 * UTF-8 encoding) and rethrow its pending error. Tuple and list converters check the shape first,
 * then convert items in order, so the first bad item decides the error.
 */
#include "binding/convert.hpp"

#include <limits>
#include <optional>
#include <utility>

namespace quorvantile::py {

// The messages below ("… cannot be converted to 'PyString'", "Can't extract `str`
// to `Vec`") read like another toolkit's, and they are meant to: callers match
// them, so they are part of the module's interface and stay as they are.
PyError wrong_type(PyObject* obj, const char* target) {
  // For a float passed where text is wanted, this yields "'float' object cannot be converted to
  // 'PyString'".
  std::string message = "'";
  message += type_qualname(obj);
  message += "' object cannot be converted to '";
  message += target;
  message += "'";
  return PyError::type_error(std::move(message));
}

HeldText to_held_text(PyObject* obj) {
  if (!PyUnicode_Check(obj)) throw wrong_type(obj, "PyString");
  // Subclasses of str pass the check, but encoding can still fail (for example on lone
  // surrogates), leaving UnicodeEncodeError pending.
  std::optional<HeldText> held = utf8_held_or_pending(obj);
  if (!held) throw_pending();
  return std::move(*held);
}

// Copies the view before the temporary HeldText, and the bytes it points into, is dropped.
std::string to_text(PyObject* obj) { return std::string(to_held_text(obj).text); }

namespace {
// numpy's bool_ (and its 2.x name, bool): accepted as a flag through __bool__.
bool is_numpy_bool(PyObject* obj) {
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(obj));
  // Any lookup failure is cleared and counts as not a numpy boolean, so the caller reports a plain
  // type mismatch.
  PyObject* module = PyObject_GetAttrString(type, "__module__");
  if (module == nullptr) {
    PyErr_Clear();
    return false;
  }
  Ref mod = Ref::steal(module);
  if (!PyUnicode_Check(module) || PyUnicode_CompareWithASCIIString(module, "numpy") != 0) return false;
  PyObject* name = PyObject_GetAttrString(type, "__name__");
  if (name == nullptr) {
    PyErr_Clear();
    return false;
  }
  Ref owned = Ref::steal(name);
  return PyUnicode_Check(name) &&
         (PyUnicode_CompareWithASCIIString(name, "bool_") == 0 || PyUnicode_CompareWithASCIIString(name, "bool") == 0);
}
}  // namespace

bool to_flag(PyObject* obj) {
  // Only the two bool singletons pass here; an int such as 1 falls through and is rejected unless
  // it is numpy's boolean.
  if (PyBool_Check(obj)) return obj == Py_True;
  if (!is_numpy_bool(obj)) throw wrong_type(obj, "PyBool");
  // Looked up on the type, as the interpreter looks up special methods.
  PyObject* method = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__bool__");
  if (method == nullptr) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_pending();
    PyErr_Clear();
    throw PyError::type_error("object of type '" + type_qualname(obj) + "' does not define a '__bool__' conversion");
  }
  Ref m = Ref::steal(method);
  // The method is taken from the type, so it is unbound and obj is passed as its argument; its
  // result must itself be a bool.
  Ref result = check(PyObject_CallFunctionObjArgs(m.get(), obj, nullptr));
  if (!PyBool_Check(result.get())) throw wrong_type(result.get(), "PyBool");
  return result.get() == Py_True;
}

double to_real(PyObject* obj) {
  const double v = PyFloat_AsDouble(obj);
  // -1.0 is a valid result, so only a pending error marks failure.
  if (v == -1.0 && PyErr_Occurred()) throw_pending();
  return v;
}

std::uint64_t to_count(PyObject* obj) {
  Ref index = check(PyNumber_Index(obj));
  // Raises OverflowError for negatives and for values of 2^64 or more, so to_count(-1) fails; the
  // all-ones result is a legitimate value, told apart from failure by PyErr_Occurred.
  const unsigned long long v = PyLong_AsUnsignedLongLong(index.get());
  if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) throw_pending();
  return std::uint64_t(v);
}

std::optional<std::uint64_t> to_optional_count(PyObject* obj) {
  if (obj == Py_None) return std::nullopt;
  return to_count(obj);
}

std::int64_t to_i64(PyObject* obj) {
  Ref index = check(PyNumber_Index(obj));
  const long long v = PyLong_AsLongLong(index.get());
  if (v == -1 && PyErr_Occurred()) throw_pending();
  return std::int64_t(v);
}

std::int32_t to_small_int(PyObject* obj) {
  const std::int64_t v = to_i64(obj);
  // 2**31 passes to_i64 as 2147483648, exceeds the int32 maximum and raises OverflowError here.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    throw PyError::overflow_error("out of range integral type conversion attempted");
  }
  return std::int32_t(v);
}

namespace {
void check_tuple(PyObject* obj, Py_ssize_t expected) {
  // Tuple subclasses are accepted; the exact length check keeps the later PyTuple_GetItem indexes
  // in range, so (1, 2, 3) given as a cell raises ValueError.
  if (!PyTuple_Check(obj)) throw wrong_type(obj, "PyTuple");
  const Py_ssize_t actual = PyTuple_Size(obj);
  if (actual != expected) {
    throw PyError::value_error("expected tuple of length " + std::to_string(expected) + ", but got tuple of length " +
                               std::to_string(actual));
  }
}
}  // namespace

Cell to_cell(PyObject* obj) {
  check_tuple(obj, 2);
  const std::int32_t row = to_small_int(PyTuple_GetItem(obj, 0));
  const std::int32_t col = to_small_int(PyTuple_GetItem(obj, 1));
  return Cell{row, col};
}

std::tuple<std::uint64_t, std::uint64_t, double> to_edge_tuple(PyObject* obj) {
  check_tuple(obj, 3);
  const std::uint64_t u = to_count(PyTuple_GetItem(obj, 0));
  const std::uint64_t v = to_count(PyTuple_GetItem(obj, 1));
  const double w = to_real(PyTuple_GetItem(obj, 2));
  return {u, v, w};
}

std::size_t sequence_length_hint(PyObject* obj) {
  // str is refused first because it passes the sequence check and would otherwise be split into
  // characters.
  if (PyUnicode_Check(obj)) throw PyError::type_error("Can't extract `str` to `Vec`");
  if (!PySequence_Check(obj)) throw wrong_type(obj, "Sequence");
  const Py_ssize_t n = PySequence_Size(obj);
  if (n >= 0) return std::size_t(n);
  // A failing __len__ only costs the reservation: the error is cleared, the hint is 0, and
  // iteration still reads every item.
  PyErr_Clear();
  return 0;
}

std::vector<std::vector<double>> to_cost_matrix(PyObject* obj) {
  return to_list(obj, [](PyObject* row) { return to_list(row, to_real); });
}

std::vector<std::int64_t> to_i64_list(PyObject* obj) { return to_list(obj, to_i64); }

std::vector<std::string> to_text_list(PyObject* obj) { return to_list(obj, to_text); }

std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> to_edge_list(PyObject* obj) {
  return to_list(obj, to_edge_tuple);
}

}  // namespace quorvantile::py
