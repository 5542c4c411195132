/*
 * Implements PyError and the UTF-8 helpers over the interpreter's error indicator. A fetched error
 * moves the pending type, value and traceback, normalized, into shared Refs. A lazy error keeps
 * only a borrowed type and text until restore or instance builds the exception. The PanicException
 * type is made on first use and cached in module_state, and fetch checks each fetched error
 * against it.
 */
#include "binding/error.hpp"

#include <cstdio>

#include "binding/state.hpp"

namespace quorvantile::py {

// The process's single module state; fetch reads its panic_type, which stays null until
// panic_exception_type first runs.
ModuleState module_state;

namespace {

void print_resumed_panic(PyObject* type, PyObject* value, PyObject* traceback) {
  std::fputs("--- PyO3 is resuming a panic after fetching a PanicException from Python. ---\n", stderr);
  std::fputs("Python stack trace below:\n", stderr);
  std::fflush(stderr);
  // PyErr_Restore steals its arguments and PyErr_PrintEx prints and clears the error, so new
  // references are added and the caller keeps its own.
  Py_XINCREF(type);
  Py_XINCREF(value);
  Py_XINCREF(traceback);
  PyErr_Restore(type, value, traceback);
  PyErr_PrintEx(0);
}
}  // namespace

PyObject* panic_exception_type() {
  PyObject*& panic_type = module_state.panic_type;
  if (panic_type == nullptr) {
    panic_type =
        PyErr_NewExceptionWithDoc("pyo3_runtime.PanicException",
                                  "Raised when native code of quorvantile_native fails internally. Derived from\n"
                                  "BaseException so that ordinary `except Exception` handlers do not swallow it.",
                                  PyExc_BaseException, nullptr);
    // Left null on failure, so a later call tries again.
    if (panic_type == nullptr) throw_pending();
  }
  return panic_type;
}

void raise_panic(const std::string& message) {
  PyObject* type = nullptr;
  try {
    type = panic_exception_type();
  } catch (const PyError& e) {
    // If the type cannot be made, its creation error is raised instead of the panic.
    e.restore();
    return;
  }
  Ref text = decode_lossy(message);
  if (!text) return;
  PyErr_SetObject(type, text.get());
}

PyError PyError::fetch() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  if (type == nullptr) {
    return lazy(PyExc_SystemError, "attempted to fetch exception but none was set");
  }
  PyErr_NormalizeException(&type, &value, &traceback);
  // Attaches the traceback to the exception value, so it stays with the value when instance later
  // returns that value alone.
  if (traceback != nullptr && value != nullptr) PyException_SetTraceback(value, traceback);
  PyError e;
  e.fetched_ = std::make_shared<Fetched>(Fetched{Ref::steal(type), Ref::steal(value), Ref::steal(traceback)});
  PyObject* panic_type = module_state.panic_type;
  if (panic_type != nullptr && PyObject_IsSubclass(type, panic_type) == 1) {
    std::string message = value ? str_of(value) : std::string("Unwrapped panic from Python code");
    print_resumed_panic(type, value, traceback);
    throw ResumedPanic(std::move(message));
  }
  // PyObject_IsSubclass can fail and set an error; clearing leaves nothing pending once the
  // fetched error is held in e.
  PyErr_Clear();
  return e;
}

PyError PyError::lazy(PyObject* type, std::string message) {
  PyError e;
  e.lazy_type_ = type;
  e.message_ = std::move(message);
  return e;
}

void PyError::restore() const {
  if (fetched_) {
    PyObject* t = fetched_->type.get();
    PyObject* v = fetched_->value.get();
    PyObject* tb = fetched_->traceback.get();
    // New references, since PyErr_Restore steals them while fetched_ keeps its own, so the same
    // error can be restored more than once.
    Py_XINCREF(t);
    Py_XINCREF(v);
    Py_XINCREF(tb);
    PyErr_Restore(t, v, tb);
    return;
  }
  Ref text = decode_lossy(message_);
  if (!text) return;
  PyErr_SetObject(lazy_type_, text.get());
}

bool PyError::is_exactly(PyObject* type) const noexcept {
  if (fetched_) return fetched_->type.get() == type;
  return lazy_type_ == type;
}

Ref PyError::instance() const {
  if (fetched_) {
    if (fetched_->value) return fetched_->value.clone();
    // Without a value, the exception type is called with no arguments to make one.
    return check(PyObject_CallObject(fetched_->type.get(), nullptr));
  }
  Ref text = decode_lossy(message_);
  if (!text) throw_pending();
  return check(PyObject_CallFunctionObjArgs(lazy_type_, text.get(), nullptr));
}

Ref check(PyObject* p) {
  if (p == nullptr) throw_pending();
  return Ref::steal(p);
}

void check_status(int status) {
  if (status == -1) throw_pending();
}

void throw_pending() { throw PyError::fetch(); }

void discard_error() { PyError::fetch(); }

std::optional<HeldText> held_text(PyObject* bytes) {
  if (bytes == nullptr) return std::nullopt;
  HeldText held{Ref::steal(bytes), {}};
  char* data = nullptr;
  Py_ssize_t size = 0;
  // On failure, held is dropped along with the stolen bytes, and the interpreter's error stays
  // pending.
  if (PyBytes_AsStringAndSize(held.bytes.get(), &data, &size) != 0) return std::nullopt;
  held.text = std::string_view(data, std::size_t(size));
  return held;
}

std::optional<HeldText> utf8_held_or_pending(PyObject* str) { return held_text(PyUnicode_AsUTF8String(str)); }

std::optional<std::string> utf8_or_pending(PyObject* str) {
  std::optional<HeldText> held = utf8_held_or_pending(str);
  if (!held) return std::nullopt;
  return std::string(held->text);
}

Ref decode_lossy(std::string_view text) {
  return Ref::steal(PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "replace"));
}

std::string str_of(PyObject* obj) {
  PyObject* s = PyObject_Str(obj);
  std::optional<HeldText> text;
  if (s != nullptr) {
    Ref owned = Ref::steal(s);
    // backslashreplace lets lone surrogates encode; any failure of str() or of encoding is cleared
    // and replaced by a fixed text.
    text = held_text(PyUnicode_AsEncodedString(owned.get(), "utf-8", "backslashreplace"));
  }
  if (!text) {
    PyErr_Clear();
    return "<unprintable object>";
  }
  return std::string(text->text);
}

std::string type_qualname(PyObject* obj) {
  PyObject* name = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__qualname__");
  if (name == nullptr) {
    PyErr_Clear();
    return "?";
  }
  Ref owned = Ref::steal(name);
  return str_of(owned.get());
}

}  // namespace quorvantile::py
