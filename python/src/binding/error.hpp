#pragma once
// Python errors as C++ exceptions, and the module's internal-failure exception.
//
// Inside the module a Python error travels as a thrown `PyError` until the
// function's entry point (entry.hpp) hands it back to the interpreter. A PyError
// is either taken from the interpreter (`fetch`) or "lazy": an exception type and
// a message text. A lazy error touches no Python object until it is raised, so it
// may be made, copied and dropped while the interpreter lock is released.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "binding/ref.hpp"

namespace quorvantile::py {

class PyError : public std::exception {
 public:
  // Takes the interpreter's pending error (SystemError when none is pending).
  // A PanicException raised by Python code is not an error to handle: it is
  // reported on stderr and thrown on as a ResumedPanic, which ends the call.
  static PyError fetch();
  // An error of `type` (an exception type that lives for the whole process, such
  // as PyExc_ValueError) carrying `message` (UTF-8).
  static PyError lazy(PyObject* type, std::string message);
  static PyError value_error(std::string message) { return lazy(PyExc_ValueError, std::move(message)); }
  static PyError type_error(std::string message) { return lazy(PyExc_TypeError, std::move(message)); }
  static PyError overflow_error(std::string message) { return lazy(PyExc_OverflowError, std::move(message)); }

  // Sets this error as the interpreter's pending error (lock held).
  void restore() const;
  // Whether the exception's type is exactly `type` (not a subclass).
  bool is_exactly(PyObject* type) const noexcept;
  // The exception instance, made now for a lazy error (lock held).
  Ref instance() const;

  const char* what() const noexcept override { return "Python exception"; }

 private:
  struct Fetched {
    Ref type, value, traceback;
  };
  PyObject* lazy_type_ = nullptr;  // borrowed; set for a lazy error
  std::string message_;
  // Shared so that copies (which C++ may make while throwing) touch no refcount;
  // the last copy goes away with the lock held, like every fetched error.
  std::shared_ptr<Fetched> fetched_;
};

// Python code raised the internal-failure exception inside a callback; the whole
// call stops and raises PanicException with this message again.
struct ResumedPanic : std::exception {
  explicit ResumedPanic(std::string m) : message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
  std::string message;
};

// Throws the pending Python error when `p` is null; otherwise owns `p`.
Ref check(PyObject* p);
// Throws the pending Python error when `status` is -1.
void check_status(int status);
[[noreturn]] void throw_pending();

// "pyo3_runtime.PanicException", a BaseException subclass made once per process.
PyObject* panic_exception_type();
// Raises PanicException(message) in the interpreter (lock held).
void raise_panic(const std::string& message);

// Drops the pending Python error, as a callback does with a failure it answers
// in its own way. A PanicException is not dropped: it ends the call (fetch).
void discard_error();

// Text read in place from the bytes object that holds it: valid while `bytes`
// lives, and, as nothing can change a bytes object, also with the lock released.
struct HeldText {
  Ref bytes;
  std::string_view text;
};
// Takes over `bytes` (a new reference, or null with an error pending); the
// text, or nothing with the interpreter's error pending.
std::optional<HeldText> held_text(PyObject* bytes);

// The UTF-8 text of a str, or nothing with the interpreter's encoding error
// pending.
std::optional<std::string> utf8_or_pending(PyObject* str);
std::optional<HeldText> utf8_held_or_pending(PyObject* str);
// UTF-8 text as a new str, undecodable bytes replaced by U+FFFD; empty with the
// interpreter's error pending when even that fails.
Ref decode_lossy(std::string_view text);
// str(obj) as UTF-8; a fallback text when str() itself fails.
std::string str_of(PyObject* obj);
// The `__qualname__` of the object's type, as error messages name it.
std::string type_qualname(PyObject* obj);

}  // namespace quorvantile::py
