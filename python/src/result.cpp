/*
 * Gives the SearchResult class its behaviour and its repr text. The getters read fields of the
 * PySearchResult record stored in each instance, and the repr is assembled from the same record.
 * format_cost supplies the repr's cost digits. make_search_result_class ties the getter table, the
 * docstring and repr into one class, whose type object the module keeps in module_state for
 * wrap_result to instantiate.
 */
#include "result.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "functions.hpp"

namespace quorvantile::py {

namespace detail {

// Builds an instance of the class kept in module_state.search_result_type, so
// make_search_result_class must already have run during module start-up.
Ref wrap_result(PySearchResult&& record) { return new_instance(module_state.search_result_type, std::move(record)); }

}  // namespace detail

// Example: 12.5 becomes "1.25e+01", so digits is "125", exponent is 1, point is 2 and count is 3,
// giving "12.5". 1e20 becomes "1e+20", so point 21 exceeds count 1 and the output is "1" followed
// by 20 zeros. 0.001 becomes "1e-03", so point is -2 and the output is "0.001".
std::string format_cost(double cost) {
  if (std::isnan(cost)) return "NaN";
  if (std::isinf(cost)) return cost > 0 ? "inf" : "-inf";
  // Shortest digits that read back as the same double, written out without an
  // exponent; an integral value has no fractional part. The digits come from the
  // scientific form: the fixed form of to_chars keeps every digit of the binary
  // value's integral part (123456789012345683968 for 1.2345678901234568e20).
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, cost, std::chars_format::scientific);
  std::string_view text(buf, std::size_t(res.ptr - buf));
  std::string out;
  // The sign is copied out first so that the digit and exponent parsing below only ever sees an
  // unsigned mantissa; -0.0 comes out as "-0".
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  // from_chars accepts a leading '-' for an int but not a '+', so the '+' that to_chars writes for
  // non-negative exponents must be stripped.
  std::string_view exp_text = text.substr(e + 1);
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  // The value is 0.<digits> times 10^point.
  const long point = long(exponent) + 1;
  const long count = long(digits.size());
  // When the point lies at or beyond the last digit, the value is integral and is padded with
  // zeros; when it lies at or before the first digit, leading zeros follow "0.".
  if (point >= count) {
    out += digits;
    out.append(std::size_t(point - count), '0');
  } else if (point <= 0) {
    out += "0.";
    out.append(std::size_t(-point), '0');
    out += digits;
  } else {
    out.append(digits, 0, std::size_t(point));
    out += '.';
    out.append(digits, std::size_t(point), std::string::npos);
  }
  return out;
}

std::string search_result_repr(const PySearchResult& r) {
  char elapsed[400];
  // Fixed form with six decimals; 400 bytes leave room for the roughly 309 integral digits of the
  // largest finite double plus the fraction.
  auto res = std::to_chars(elapsed, elapsed + sizeof elapsed, r.elapsed, std::chars_format::fixed, 6);
  std::string out = "SearchResult(found=";
  out += r.found ? "True" : "False";
  out += ", cost=";
  // When no path was found the repr prints "inf" whatever the stored cost holds.
  out += r.found ? format_cost(r.cost) : "inf";
  out += ", expanded=" + std::to_string(r.counters.nodes_expanded);
  out += ", frontier=" + std::to_string(r.counters.max_frontier_size);
  out += ", elapsed=";
  out.append(elapsed, res.ptr);
  out += ", stop=";
  out += r.stop_reason;
  out += ")";
  return out;
}

namespace {

const PySearchResult& record(PyObject* self) { return value_of<PySearchResult>(self); }

// An empty Ref means the list was never built and reads as None. Otherwise the stored list itself
// is returned, so repeated reads see the same list object.
Ref list_or_none(const Ref& list) { return list ? list.clone() : Ref::borrow(Py_None); }

Ref get_path(const PySearchResult& r) { return list_or_none(r.path); }
Ref get_cost(const PySearchResult& r) { return py_float(r.cost); }
Ref get_found(const PySearchResult& r) { return py_bool(r.found); }
Ref get_nodes_expanded(const PySearchResult& r) { return py_size(r.counters.nodes_expanded); }
Ref get_nodes_generated(const PySearchResult& r) { return py_size(r.counters.nodes_generated); }
Ref get_nodes_reopened(const PySearchResult& r) { return py_size(r.counters.nodes_reopened); }
Ref get_max_frontier_size(const PySearchResult& r) { return py_size(r.counters.max_frontier_size); }
Ref get_elapsed(const PySearchResult& r) { return py_float(r.elapsed); }
Ref get_stop_reason(const PySearchResult& r) { return py_text(r.stop_reason); }
Ref get_trace(const PySearchResult& r) { return list_or_none(r.trace); }
Ref get_tree(const PySearchResult& r) { return list_or_none(r.tree); }

PyObject* repr(PyObject* self) noexcept {
  return guarded([&] { return py_text(search_result_repr(record(self))); });
}

// The null entry closes the table, as the CPython getset protocol requires. Each named attribute
// is served by the getter paired with it through attribute<>.
PyGetSetDef g_getset[] = {
    attribute<PySearchResult, &get_path>("path"),
    attribute<PySearchResult, &get_cost>("cost"),
    attribute<PySearchResult, &get_found>("found"),
    attribute<PySearchResult, &get_nodes_expanded>("nodes_expanded"),
    attribute<PySearchResult, &get_nodes_generated>("nodes_generated"),
    attribute<PySearchResult, &get_nodes_reopened>("nodes_reopened"),
    attribute<PySearchResult, &get_max_frontier_size>("max_frontier_size"),
    attribute<PySearchResult, &get_elapsed>("elapsed"),
    attribute<PySearchResult, &get_stop_reason>("stop_reason"),
    attribute<PySearchResult, &get_trace>("trace"),
    attribute<PySearchResult, &get_tree>("tree"),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr const char kDoc[] =
    "The outcome of a search.\n"
    "\n"
    "Attributes:\n"
    "    path (list | None): nodes from start to goal, or ``None`` if unreachable.\n"
    "        Grid nodes are ``(row, col)`` tuples; graph nodes are ints; implicit\n"
    "        nodes are ints or tuples (as your successor function returns them).\n"
    "    cost (float): total cost of ``path`` (``inf`` if none).\n"
    "    found (bool): whether a path was found.\n"
    "    nodes_expanded (int): nodes taken off the frontier and expanded. A node\n"
    "        re-expanded after being reopened counts again.\n"
    "    nodes_generated (int): nodes ever pushed onto the frontier.\n"
    "    nodes_reopened (int): how many times a closed node was reopened because a\n"
    "        cheaper path to it turned up. Always ``0`` unless ``reopen=True``; a\n"
    "        non-zero count is the signature of an inconsistent heuristic.\n"
    "    max_frontier_size (int): peak frontier size (a memory proxy).\n"
    "    elapsed (float): seconds the search itself took (excluding building the\n"
    "        graph and converting the result). The companion to\n"
    "        ``nodes_expanded``, which is machine-independent.\n"
    "    stop_reason (str): ``\"goal\"``, ``\"exhausted\"`` or ``\"node_limit\"``.\n"
    "    trace (list): per-expansion ``(node, g, frontier_size)`` tuples; empty if\n"
    "        ``record=False``. Replaying ``node`` reproduces the search order\n"
    "        (this drives the visualization in Phase 4). ``g`` is the cost from the\n"
    "        start when the node was expanded, or ``None`` where that is not a\n"
    "        meaningful question \u2014 ``bidirectional`` expands half of its nodes in a\n"
    "        frontier growing backwards from the goal.\n"
    "    tree (list): edges ``(parent, child)`` of the search tree (each node's\n"
    "        best-known parent); empty if ``record=False``. Drives\n"
    "        ``viz.plot_search_tree``. Empty for the iterative-deepening and\n"
    "        bidirectional algorithms.";

}  // namespace

// The record type, name, docstring, getters and repr go into the class; module start-up calls this
// once and keeps the result.
Ref make_search_result_class() {
  return make_class<PySearchResult>(ClassSpec{"SearchResult", kDoc, g_getset, nullptr, &repr});
}

}  // namespace quorvantile::py
