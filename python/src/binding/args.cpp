/*
 * Binds a Python call's positional tuple and keyword dict to a fixed list of parameter slots, and
 * raises TypeErrors for too many positionals, duplicate, unknown or missing arguments. The
 * BoundSlots constructor fills the slots in three passes: first by position from args, then by
 * name from kwargs, and only then checks the required prefix, so a keyword can supply a required
 * parameter. rethrow_for_argument prefixes a converter's TypeError with the parameter name, keeps
 * its cause, and re-raises it as the pending Python error.
 */
#include "binding/args.hpp"

#include <optional>
#include <string>
#include <vector>

#include "binding/build.hpp"

namespace quorvantile::py {

namespace {

// The parameters as the messages need them.
struct Names {
  // The function name, every parameter name in order, and how many leading parameters have no
  // default.
  const char* function;
  std::span<const char* const> params;
  std::size_t required;
};

std::string full_name(const Names& sig) { return std::string(sig.function) + "()"; }

// With 2 required of 4 and 5 given this reads "f() takes from 2 to 4 positional arguments but 5
// were given". When every parameter is required the "from … to" part is dropped.
PyError too_many_positional(const Names& sig, std::size_t given) {
  const std::size_t max = sig.params.size();
  const char* verb = given == 1 ? "was" : "were";
  std::string msg = full_name(sig) + " takes ";
  if (sig.required != max) msg += "from " + std::to_string(sig.required) + " to ";
  msg += std::to_string(max) + " positional arguments but " + std::to_string(given) + " " + verb + " given";
  return PyError::type_error(std::move(msg));
}

// The list keeps parameter order and stops at the required prefix, so a gap among the defaulted
// parameters is never named.
PyError missing_required(const Names& sig, const std::array<Ref, kMaxParams>& slots) {
  std::vector<const char*> missing;
  for (std::size_t i = 0; i < sig.required; ++i) {
    if (!slots[i]) missing.push_back(sig.params[i]);
  }
  std::string msg = full_name(sig) + " missing " + std::to_string(missing.size()) + " required positional argument";
  if (missing.size() != 1) msg += "s";
  msg += ": ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i != 0) {
      // Three names read "'a', 'b', and 'c'", while two read "'a' and 'b'" with no comma.
      if (missing.size() > 2) msg += ",";
      msg += i + 1 == missing.size() ? " and " : " ";
    }
    msg += "'";
    msg += missing[i];
    msg += "'";
  }
  return PyError::type_error(std::move(msg));
}

// The keyword's text, or nothing when it is not a str with a UTF-8 form.
bool keyword_text(PyObject* key, std::string& out) {
  // A non-str key, or one with no UTF-8 form, counts as unknown. Clearing the conversion error
  // lets the unexpected-keyword TypeError be raised in its place.
  if (!PyUnicode_Check(key)) return false;
  std::optional<std::string> text = utf8_or_pending(key);
  if (!text) {
    PyErr_Clear();
    return false;
  }
  out = std::move(*text);
  return true;
}

}  // namespace

void rethrow_for_argument(const PyError& error, const char* param) {
  // Only an exact TypeError is renamed; subclasses and other errors are rethrown as they are.
  if (!error.is_exactly(PyExc_TypeError)) throw error;
  Ref original = error.instance();
  std::string msg = std::string("argument '") + param + "': " + str_of(original.get());
  Ref text = py_text(msg);
  // A fresh TypeError carries the prefixed message; the original's cause is copied onto it below.
  Ref renamed = check(PyObject_CallFunctionObjArgs(PyExc_TypeError, text.get(), nullptr));
  PyObject* cause = PyException_GetCause(original.get());            // new reference or null
  if (cause != nullptr) PyException_SetCause(renamed.get(), cause);  // steals
  PyErr_SetObject(PyExc_TypeError, renamed.get());
  throw_pending();
}

BoundSlots::BoundSlots(const char* function, std::span<const char* const> names, std::size_t required, PyObject* args,
                       PyObject* kwargs)
    : names_(names) {
  const Names sig{function, names, required};
  const std::size_t nparams = sig.params.size();
  // A null args is treated as an empty tuple.
  const std::size_t given = args ? std::size_t(PyTuple_Size(args)) : 0;
  if (given > nparams) throw too_many_positional(sig, given);
  for (std::size_t i = 0; i < given; ++i) slots_[i] = Ref::borrow(PyTuple_GetItem(args, Py_ssize_t(i)));

  if (kwargs != nullptr) {
    PyObject *key = nullptr, *value = nullptr;
    Py_ssize_t pos = 0;
    // Each key is matched against every parameter name, including those already filled by
    // position. That is how a keyword repeating a positional argument gets reported as multiple
    // values.
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
      std::string text;
      bool placed = false;
      if (keyword_text(key, text)) {
        for (std::size_t i = 0; i < nparams; ++i) {
          if (text == sig.params[i]) {
            if (slots_[i]) {
              throw PyError::type_error(full_name(sig) + " got multiple values for argument '" + text + "'");
            }
            slots_[i] = Ref::borrow(value);
            placed = true;
            break;
          }
        }
      }
      if (!placed) {
        // %S formats the key with str(), so a non-str key still shows in the message.
        Ref msg =
            check(PyUnicode_FromFormat("%s got an unexpected keyword argument '%S'", full_name(sig).c_str(), key));
        PyErr_SetObject(PyExc_TypeError, msg.get());
        throw_pending();
      }
    }
  }

  // The loop throws at the first empty required slot, but the error built there lists every
  // missing one.
  if (given < sig.required) {
    for (std::size_t i = 0; i < sig.required; ++i) {
      if (!slots_[i]) throw missing_required(sig, slots_);
    }
  }
}

}  // namespace quorvantile::py
