// search_implicit: a search over a space given by a Python successor callable.
#include <string>
#include <utility>

#include "callbacks.hpp"
#include "dispatch.hpp"
#include "functions.hpp"
#include "result.hpp"
#include "search_common.hpp"

namespace quorvantile::py {

namespace {

// The three named parameters come first, so a positional call reads successors, start, goal; the
// shared algorithm, heuristic, record, tuning and reopen parameters follow in that order.
constexpr auto kImplicit = param_table("search_implicit", param("successors"), param("start"), param("goal"),
                                       kAlgorithmParam, kHeuristicParam, kRecordParam, kTuningParams, kReopenParam);

constexpr const char kImplicitDoc[] =
    "Search an implicit graph defined by a Python successor callable\n"
    "`successors(state) -> [(state, cost), ...]`. States are ints or tuples of\n"
    "ints. `heuristic`, if given, is a callable `h(state, goal) -> float`.";

Ref implicit_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kImplicit> a(args, kwargs);
  PyObject* successors = a.object<"successors">();
  PyObject* start_obj = a.object<"start">();
  PyObject* goal_obj = a.object<"goal">();
  const std::string algorithm = a.get<"algorithm">(to_text);
  PyObject* heuristic = a.object<"heuristic">();
  const bool record = a.get<"record">(to_flag);
  RunOptions opts = read_tuning(a);
  opts.reopen = a.get<"reopen">(to_flag);

  // Both endpoints are converted before the error slot or the space exists, so a malformed start
  // or goal raises before any Python callback can run.
  ImplicitState start = py_to_state(start_obj);
  ImplicitState goal = py_to_state(goal_obj);
  // One slot is shared by the space and the heuristic: an exception raised inside either callback
  // is parked here and raised only after the search returns.
  SharedSlot slot = new_error_slot();
  const PyImplicitGraph space(successors, slot);
  // A heuristic of None becomes a null callable.
  PyHeuristic<ImplicitState> h(heuristic == Py_None ? nullptr : heuristic, slot);
  // Every step calls back into Python, so the lock stays held throughout.
  SearchResult<ImplicitState> result = run_algo(space, std::move(start), std::move(goal), algorithm, h, record, opts);
  // Raising what was parked comes before converting the result, so a callback's exception takes
  // precedence over whatever partial result the search produced.
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

}  // namespace

PyMethodDef functions::search_implicit = method_def(kImplicit, method<implicit_body>(), kImplicitDoc);

}  // namespace quorvantile::py
