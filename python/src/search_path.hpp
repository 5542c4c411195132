#pragma once
// The one path every search function over a built-in space takes once its
// arguments are converted: resolve the heuristic argument (a name from the
// space's table, or a callable), build the space with the interpreter lock
// released, run the algorithm, raise what a callback parked, convert the result.
//
// Lock policy: building and freeing the space never need the interpreter, nor
// does a search with a built-in heuristic; a callable heuristic is called with
// the lock held, so that search runs holding it.
//
// Error order: the build's own errors, then a heuristic argument that is neither
// a name nor a callable, then an unknown heuristic name, then the algorithm's.
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "callbacks.hpp"
#include "dispatch.hpp"
#include "result.hpp"
#include "search_common.hpp"

namespace quorvantile::py {

// A space with the endpoints of one search.
template <class Space>
struct SearchTask {
  Space space;
  NodeOf<Space> start;
  NodeOf<Space> goal;
};

// The converted arguments every search function takes.
struct SearchCall {
  std::string algorithm;
  PyObject* heuristic;  // as given (borrowed): null or None, a name, a callable
  bool record;
  RunOptions opts;
};

template <class H>
struct NamedHeuristic {
  const char* name;
  H heuristic;
};

template <class H>
constexpr NamedHeuristic<H> named(const char* name, const H& heuristic) {
  return {name, heuristic};
}

// A space's built-in heuristics by name, the default first, with the message
// for any other name: unknown_before + name + unknown_after.
template <class... H>
struct HeuristicTable {
  const char* unknown_before;
  const char* unknown_after;
  std::tuple<NamedHeuristic<H>...> entries;

  const char* default_name() const { return std::get<0>(entries).name; }

  // The search with the heuristic named `name` (entries from the I-th on).
  template <std::size_t I = 0, class Space>
  SearchResult<NodeOf<Space>> run(const std::string& name, const SearchTask<Space>& task,
                                  const SearchCall& call) const {
    if constexpr (I == sizeof...(H)) {
      throw PyError::value_error(unknown_before + name + unknown_after);
    } else {
      const auto& entry = std::get<I>(entries);
      if (name == entry.name) {
        return run_algo(task.space, task.start, task.goal, call.algorithm, entry.heuristic, call.record, call.opts);
      }
      return run<I + 1>(name, task, call);
    }
  }
};

template <class... H>
constexpr HeuristicTable<H...> heuristic_table(const char* unknown_before, const char* unknown_after,
                                               const NamedHeuristic<H>&... entries) {
  return {unknown_before, unknown_after, {entries...}};
}

// Runs `call` over the task `build()` makes (with the lock released; it may
// throw the function's argument errors) and returns the SearchResult object.
template <class Build, class... H>
Ref run_search(const SearchCall& call, const HeuristicTable<H...>& heuristics, Build&& build) {
  using Task = decltype(build());
  using Node = decltype(std::declval<Task&>().start);
  SharedSlot slot = new_error_slot();
  HeuristicChoice choice;
  std::optional<PyError> bad_heuristic;  // raised after the build's own errors
  try {
    choice = resolve_heuristic(call.heuristic, heuristics.default_name());
  } catch (const PyError& e) {
    bad_heuristic = e;
  }
  SearchResult<Node> result;
  if (choice.callable == nullptr) {
    result = without_lock([&] {
      const Task task = build();
      if (bad_heuristic) throw *bad_heuristic;
      return heuristics.run(*choice.name, task, call);
    });
  } else {
    std::optional<Task> task;
    without_lock([&] { task.emplace(build()); });
    result = run_algo(task->space, task->start, task->goal, call.algorithm, PyHeuristic<Node>(choice.callable, slot),
                      call.record, call.opts);
    without_lock([&] { task.reset(); });
  }
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

}  // namespace quorvantile::py
