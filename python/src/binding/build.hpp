#pragma once
// C++ values as new Python objects: the builders every conversion uses. Each
// returns a new reference and throws the interpreter's error when it fails.
#include <cstddef>
#include <string_view>

#include "binding/error.hpp"

namespace quorvantile::py {

Ref py_float(double v);
Ref py_size(std::size_t v);
Ref py_bool(bool b);
Ref none();
// UTF-8 text as a str (strict: invalid UTF-8 raises).
Ref py_text(std::string_view text);

Ref new_list(std::size_t n);
void list_set(PyObject* list, std::size_t i, Ref item);  // steals item

// A list of n items, item(i) giving the i-th (a new reference), not yet
// tracked by the collector: the caller tracks it once everything it belongs to
// is built (it holds only untracked objects until then). A tracked list would be
// walked, item by item, by every young collection that the items built after it
// set off.
template <class Item>
Ref untracked_list(std::size_t n, Item&& item) {
  Ref list = new_list(n);
  PyObject_GC_UnTrack(list.get());
  for (std::size_t i = 0; i < n; ++i) list_set(list.get(), i, item(i));
  return list;
}
void track(const Ref& list);  // none for an empty Ref

// Every tuple the module builds holds only ints, floats, None, str or such
// tuples, none of which can form a reference cycle, so none is tracked by the
// collector (see atomic in build.cpp).
Ref atomic(Ref tuple);
Ref tuple2(Ref a, Ref b);
Ref tuple3(Ref a, Ref b, Ref c);

}  // namespace quorvantile::py
