#pragma once
// The module's binding layer over the CPython limited API (stable ABI 3.9+).
//
//   ref.hpp      Ref: an owning, move-only reference
//   error.hpp    PyError (a Python error as a C++ exception; lazy errors need no
//                lock), check()/check_status(), discard_error(), PanicException,
//                UTF-8 in and out
//   state.hpp    ModuleState: all the module keeps between calls
//   entry.hpp    entry<Body>: catches everything at the boundary
//   params.hpp   ParamTable: a function's parameters with their defaults, and
//                the PyMethodDef row whose docstring the table leads
//   args.hpp     BoundArgs: binding positional/keyword arguments to a table
//   convert.hpp  one converter per parameter kind
//   build.hpp    the other way: floats, sizes, text, lists and tuples
//   iterate.hpp  for_each_item: walking a Python iterable
//   lock.hpp     ReleasedLock / without_lock, HeldLock (callbacks)
//   classes.hpp  make_class<T>, new_instance<T>, value_of<T>
//
// Adding a module function:
//   1. Write its parameter table and body (in an anonymous namespace):
//        constexpr auto kMyFunc = param_table("my_func", param("n"), param("p"), param("flag", false));
//        Ref my_func_body(PyObject* self, PyObject* args, PyObject* kwargs) {
//          BoundArgs<kMyFunc> a(args, kwargs);
//          auto n = a.get<"n">(to_count);           // convert in parameter order
//          double p = a.get<"p">(to_real);
//          bool flag = a.get<"flag">(to_flag);      // the table's default when not given
//          if (p < 0) throw PyError::value_error("p must be >= 0");
//          return check(PyLong_FromUnsignedLongLong(n));   // a new reference
//        }
//      Throw PyError for Python errors; quorvantile::stop / std::bad_alloc / other
//      exceptions are mapped by the entry point. Hold Python objects only in Refs.
//   2. Define its row, `PyMethodDef functions::my_func = method_def(kMyFunc,
//      method<my_func_body>(), "Description.");` (the docstring is the table's
//      text signature, "--", an empty line, then the description), declare it in
//      functions.hpp and list it in module.cpp's function table.
//   3. Long pure-C++ work may run in `without_lock([&] { ... })`; touch no
//      Python object (nor a refcount) inside, and convert everything before.
//
// Adding a class:
//   1. A C++ value type T for the instance (members may be Refs).
//   2. A reader `Ref get_x(const T&)` per attribute, listed as
//      `attribute<T, &get_x>("x")` in a static PyGetSetDef table ending in a null
//      row (read-only, empty docs), and methods as rows made with method_def from
//      a table named "Class.method", where `self` is the instance
//      (value_of<T>(self)).
//   3. `Ref make_x_class()` returning make_class<T>(ClassSpec{...}); module.cpp
//      calls it at start-up and keeps the type in module_state.
#include "binding/args.hpp"
#include "binding/build.hpp"
#include "binding/classes.hpp"
#include "binding/convert.hpp"
#include "binding/entry.hpp"
#include "binding/error.hpp"
#include "binding/iterate.hpp"
#include "binding/lock.hpp"
#include "binding/params.hpp"
#include "binding/ref.hpp"
#include "binding/state.hpp"
