#pragma once
// Nodes and search results as Python objects, and the SearchResult class.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "binding/binding.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/traits.hpp"
#include "result_objects.hpp"

namespace quorvantile::py {

// The record behind a SearchResult object. The three lists are built once and
// handed out as they are on every read.
struct PySearchResult {
  Ref path;  // list, or empty for "no path"
  double cost = 0.0;
  bool found = false;
  SearchCounters counters;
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
Ref wrap_result(PySearchResult&& record);
}  // namespace detail

// Converts a finished core result (consumed) into a new SearchResult object.
// Cells and graph nodes, and most repeated g values and frontier sizes, become
// one Python object each that the path, trace and tree share (result_objects.hpp);
// other nodes are built afresh at each mention.
template <class N>
Ref to_py_result(SearchResult<N>&& result) {
  using namespace detail;
  PySearchResult out;
  NodeObjects<N> nodes(result);
  if (result.path) {
    const std::vector<N>& path = *result.path;
    out.path = untracked_list(path.size(), [&](std::size_t i) { return nodes.get(path[i]); });
  }
  {
    FloatObjects gs;
    const std::size_t size_limit = dense_limit(result.trace.size());
    IntObjects sizes(result.max_frontier_size < size_limit ? result.max_frontier_size + 1 : size_limit);
    out.trace = untracked_list(result.trace.size(), [&](std::size_t i) {
      const TraceStep<N>& step = result.trace[i];
      return tuple3(nodes.get(step.node), step.g ? gs.get(*step.g) : none(), sizes.get(step.frontier_size));
    });
  }
  std::vector<TraceStep<N>>().swap(result.trace);
  out.tree = untracked_list(result.tree.size(), [&](std::size_t i) {
    Ref parent = nodes.get(result.tree[i].first);
    Ref child = nodes.get(result.tree[i].second);
    return tuple2(std::move(parent), std::move(child));
  });
  std::vector<std::pair<N, N>>().swap(result.tree);
  out.stop_reason = stop_reason_text(result.stop_reason);
  out.cost = result.cost;
  out.counters = result;
  out.elapsed = result.elapsed.seconds();
  out.found = result.path.has_value();
  track(out.path);
  track(out.trace);
  track(out.tree);
  return wrap_result(std::move(out));
}

}  // namespace quorvantile::py
