#pragma once
// Converters from Python arguments to the module's own values, one per kind of
// parameter. Each throws a PyError whose type and text Python callers see (the
// binding in args.hpp adds the parameter name to TypeErrors).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "binding/error.hpp"
#include "binding/iterate.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile::py {

// TypeError "'<type>' object cannot be converted to '<target>'".
PyError wrong_type(PyObject* obj, const char* target);

// A str (subclasses included) as UTF-8.
std::string to_text(PyObject* obj);
// The same read in place, from a bytes object the call owns.
HeldText to_held_text(PyObject* obj);
// True or False; numpy booleans through their __bool__.
bool to_flag(PyObject* obj);
// The interpreter's float conversion.
double to_real(PyObject* obj);
// A non-negative integer below 2^64 (int, bool or __index__).
std::uint64_t to_count(PyObject* obj);
// None, or a count.
std::optional<std::uint64_t> to_optional_count(PyObject* obj);
// A signed 64-bit integer (int, bool or __index__).
std::int64_t to_i64(PyObject* obj);
// A signed 32-bit integer.
std::int32_t to_small_int(PyObject* obj);
// A (row, col) tuple of two small integers.
Cell to_cell(PyObject* obj);
// A (u, v, w) tuple: count, count, real.
std::tuple<std::uint64_t, std::uint64_t, double> to_edge_tuple(PyObject* obj);

// A sequence other than str, its items converted in iteration order.
template <class Convert>
auto to_list(PyObject* obj, Convert&& convert) -> std::vector<decltype(convert(obj))>;

// Lists of the kinds above.
std::vector<std::vector<double>> to_cost_matrix(PyObject* obj);
std::vector<std::int64_t> to_i64_list(PyObject* obj);
std::vector<std::string> to_text_list(PyObject* obj);
std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> to_edge_list(PyObject* obj);

// ---- implementation of to_list ----------------------------------------------

// Checks the list rules (not a str, passes the sequence check) and returns the
// sequence's length hint.
std::size_t sequence_length_hint(PyObject* obj);

template <class Convert>
auto to_list(PyObject* obj, Convert&& convert) -> std::vector<decltype(convert(obj))> {
  const std::size_t hint = sequence_length_hint(obj);
  std::vector<decltype(convert(obj))> out;
  // The hint comes from __len__, which may lie; growth covers the rest.
  out.reserve(hint < (std::size_t(1) << 20) ? hint : (std::size_t(1) << 20));
  const Walk walk = for_each_item(obj, [&](PyObject* item) {
    out.push_back(convert(item));
    return true;
  });
  if (walk == Walk::Failed) throw_pending();
  return out;
}

}  // namespace quorvantile::py
