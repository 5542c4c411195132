#pragma once
// Nodes and search results as Python objects, and the SearchResult class.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "binding/binding.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile::py {

// The SearchResult class, made at start-up.
extern PyObject* search_result_type;

// One node as Python sees it (a new object on every call).
Ref into_py_node(const Cell& cell);
Ref into_py_node(NodeId id);
Ref into_py_node(const ByteState& state);  // tuple of ints
Ref into_py_node(const std::string& word);
Ref into_py_node(const ImplicitState& state);  // int for one component, else tuple

// The record behind a SearchResult object. The three lists are built once and
// handed out as they are on every read.
struct PySearchResult {
  Ref path;  // list, or empty for "no path"
  double cost = 0.0;
  bool found = false;
  std::size_t nodes_expanded = 0;
  std::size_t nodes_generated = 0;
  std::size_t nodes_reopened = 0;
  std::size_t max_frontier_size = 0;
  double elapsed = 0.0;
  const char* stop_reason = "exhausted";
  Ref trace;
  Ref tree;

  int traverse(visitproc visit, void* arg) {
    Py_VISIT(path.get());
    Py_VISIT(trace.get());
    Py_VISIT(tree.get());
    return 0;
  }
  void clear() {
    path.reset();
    trace.reset();
    tree.reset();
  }
};

// The repr text of a result.
std::string search_result_repr(const PySearchResult& r);
// The cost as the repr writes it: shortest round-trip digits, positional.
std::string format_cost(double cost);

namespace detail {
Ref new_list(std::size_t n);
void list_set(PyObject* list, std::size_t i, Ref item);  // steals item
Ref atomic(Ref tuple);  // a tuple of atomic items, not tracked by the collector
Ref tuple2(Ref a, Ref b);
Ref tuple3(Ref a, Ref b, Ref c);
Ref py_float(double v);
Ref py_size(std::size_t v);
Ref none();
Ref wrap_result(PySearchResult&& record);
}  // namespace detail

// Converts a finished core result (consumed) into a new SearchResult object.
template <class N>
Ref to_py_result(SearchResult<N>&& result) {
  using namespace detail;
  PySearchResult out;
  if (result.path) {
    std::vector<N>& nodes = *result.path;
    out.path = new_list(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) list_set(out.path.get(), i, into_py_node(nodes[i]));
  }
  out.trace = new_list(result.trace.size());
  for (std::size_t i = 0; i < result.trace.size(); ++i) {
    TraceStep<N>& step = result.trace[i];
    list_set(out.trace.get(), i,
             tuple3(into_py_node(step.node), step.g ? py_float(*step.g) : none(), py_size(step.frontier_size)));
  }
  std::vector<TraceStep<N>>().swap(result.trace);
  out.tree = new_list(result.tree.size());
  for (std::size_t i = 0; i < result.tree.size(); ++i) {
    auto& edge = result.tree[i];
    Ref parent = into_py_node(edge.first);
    Ref child = into_py_node(edge.second);
    list_set(out.tree.get(), i, tuple2(std::move(parent), std::move(child)));
  }
  std::vector<std::pair<N, N>>().swap(result.tree);
  out.stop_reason = stop_reason_text(result.stop_reason);
  out.cost = result.cost;
  out.nodes_expanded = result.nodes_expanded;
  out.nodes_generated = result.nodes_generated;
  out.nodes_reopened = result.nodes_reopened;
  out.max_frontier_size = result.max_frontier_size;
  out.elapsed = double(result.elapsed.secs) + double(result.elapsed.nanos) / 1e9;
  out.found = result.path.has_value();
  return wrap_result(std::move(out));
}

}  // namespace quorvantile::py
