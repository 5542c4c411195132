#pragma once
// The module's binding layer over the CPython limited API (stable ABI 3.9+).
//
//   ref.hpp      Ref: an owning, move-only reference
//   error.hpp    PyError (a Python error as a C++ exception; lazy errors need no
//                lock), check()/check_status(), PanicException
//   entry.hpp    entry<Body>: catches everything at the boundary
//   args.hpp     Signature + Args: binding positional/keyword arguments
//   convert.hpp  one converter per parameter kind
//   lock.hpp     ReleasedLock / without_lock, HeldLock (callbacks)
//   classes.hpp  make_class<T>, new_instance<T>, value_of<T>
//
// Adding a module function:
//   1. Write the body, `Ref my_func(PyObject* self, PyObject* args, PyObject* kwargs)`:
//        static const Signature sig{"my_func", {"n", "p", "flag"}, 2};
//        Args a(sig, args, kwargs);
//        auto n = a.get(0, to_count);           // convert in parameter order
//        double p = a.get(1, to_real);
//        bool flag = a.get_or(2, to_flag, false);
//        if (p < 0) throw PyError::value_error("p must be >= 0");
//        return check(PyLong_FromUnsignedLongLong(n));   // a new reference
//      Throw PyError for Python errors; quorvantile::stop / std::bad_alloc / other
//      exceptions are mapped by the entry point. Hold Python objects only in Refs.
//   2. Declare it in a header and add a row to the function table in module.cpp
//      ({"my_func", method<my_func>(), METH_VARARGS | METH_KEYWORDS, doc}); the
//      docstring starts with the text signature, then "--", then an empty line.
//   3. Long pure-C++ work may run in `without_lock([&] { ... })`; touch no
//      Python object (nor a refcount) inside, and convert everything before.
//
// Adding a class:
//   1. A C++ value type T for the instance (members may be Refs).
//   2. Static getter functions `PyObject* get_x(PyObject* self, void*)` wrapped
//      in guarded(), a static null-terminated PyGetSetDef table with empty-string
//      docs and null setters (read-only), methods as PyMethodDef rows made with
//      method<Body>() where `self` is the instance (value_of<T>(self)); method
//      signatures are named "Class.method" in their Signature.
//   3. `Ref make_x_class()` returning make_class<T>(ClassSpec{...}); module.cpp
//      calls it at start-up and keeps the type for new_instance<T>(type, value).
#include "binding/args.hpp"
#include "binding/classes.hpp"
#include "binding/convert.hpp"
#include "binding/entry.hpp"
#include "binding/error.hpp"
#include "binding/lock.hpp"
#include "binding/ref.hpp"
