#pragma once
// The strategy drivers behind "dls", "iddfs", "ida_star", "beam" and
// "bidirectional", and the small frame they share: timing, the success result,
// path pricing and the two ways of rebuilding a path from parent links.
//
// Every driver asks a space for successors through `neighbors(node)`, except
// that IDA* fills lists it keeps through `neighbors_into` on the spaces whose
// `neighbors` is declared to be just that (no one can tell the two apart there);
// none of them reopens a node, builds a tree or stops on a node limit. The depth-first
// drivers walk with an explicit stack of frames, so a depth limit as large as a
// machine word cannot exhaust the call stack.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "quorvantile/flat_table.hpp"
#include "quorvantile/puzzles/npuzzle_ida.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

template <class N>
using NodeSet = FlatSet<N, FxHash>;
template <class N>
using ParentMap = FlatMap<N, N, FxHash>;

// ---- frame -----------------------------------------------------------------

// Runs a driver body once and stamps the result with the time it took. The
// clock is read before the body sees its arguments, so the time covers the
// whole driver, path pricing included.
template <class Body>
auto timed(Body&& body) {
  const Stopwatch clock;
  auto result = std::forward<Body>(body)();
  result.elapsed = clock.since_start();
  return result;
}

// Prices a path from the space's own successor lists. A step takes the cheapest
// non-NaN arc that leads to the next node; a step without a finite arc makes the
// whole price NaN rather than being skipped, so a made-up step is never passed
// off as a real one. Every step is priced even after the total is NaN.
template <Graph G>
double path_cost(const G& space, const std::vector<NodeOf<G>>& path) {
  double total = 0.0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const auto successors = space.neighbors(path[i]);
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [succ, w] : successors) {
      if (succ == path[i + 1] && !std::isnan(w) && w < best) best = w;
    }
    total += std::isfinite(best) ? best : std::numeric_limits<double>::quiet_NaN();
  }
  return total;
}

// The success result over a found path; the cost is recomputed from the space.
template <Graph G>
SearchResult<NodeOf<G>> solved(const G& space, std::vector<NodeOf<G>> path, std::size_t nodes_expanded,
                               std::size_t nodes_generated, std::size_t max_frontier_size,
                               std::vector<TraceStep<NodeOf<G>>> trace) {
  SearchResult<NodeOf<G>> result;
  result.cost = path_cost(space, path);
  result.path = std::move(path);
  result.nodes_expanded = nodes_expanded;
  result.nodes_generated = nodes_generated;
  result.max_frontier_size = max_frontier_size;
  result.trace = std::move(trace);
  result.stop_reason = StopReason::Goal;
  return result;
}

namespace detail {

template <class N>
SearchResult<N> exhausted(std::size_t nodes_expanded, std::size_t nodes_generated, std::size_t max_frontier_size,
                          std::vector<TraceStep<N>> trace) {
  SearchResult<N> result;
  result.nodes_expanded = nodes_expanded;
  result.nodes_generated = nodes_generated;
  result.max_frontier_size = max_frontier_size;
  result.trace = std::move(trace);
  result.stop_reason = StopReason::Exhausted;
  return result;
}

}  // namespace detail

// Root … goal from a child → parent map in which the root has no entry.
template <class N>
std::vector<N> reconstruct(const ParentMap<N>& parents, const N& goal) {
  std::vector<N> path{goal};
  const N* current = &goal;
  for (auto it = parents.find(*current); it != parents.end(); it = parents.find(*current)) {
    path.push_back(it->second);
    current = &it->second;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Start … meeting … goal from two maps whose roots map to themselves: the
// forward chain is walked back to the start, the backward chain on to the goal.
template <class N>
std::vector<N> join(const ParentMap<N>& forward, const ParentMap<N>& backward, const N& meeting) {
  std::vector<N> path;
  const N* current = &meeting;
  for (;;) {
    path.push_back(*current);
    auto it = forward.find(*current);
    if (it == forward.end() || it->second == *current) break;
    current = &it->second;
  }
  std::reverse(path.begin(), path.end());
  current = &meeting;
  for (;;) {
    auto it = backward.find(*current);
    if (it == backward.end() || it->second == *current) break;
    path.push_back(it->second);
    current = &it->second;
  }
  return path;
}

// ---- depth-limited search and iterative deepening --------------------------

namespace detail {

// The path of a depth-first walk: the nodes of its frames, then the node reached.
// The walk ends here, so the frames give up their nodes.
template <class Frames, class N>
std::vector<N> path_through(Frames&& frames, N last) {
  std::vector<N> path;
  path.reserve(std::size(frames) + 1);
  for (auto& frame : frames) path.push_back(std::move(frame.node));
  path.push_back(std::move(last));
  return path;
}

template <class N>
struct DlsFrame {
  N node;
  double g;
  std::size_t depth;  // steps still allowed below this node
  Successors<N> successors;
  std::size_t next = 0;
};

// One pass's counts and trace (depth-limited passes and IDA* passes alike).
template <class N>
struct PassCounts {
  explicit PassCounts(bool record_steps) : record(record_steps) {}
  bool record;
  std::size_t nodes_expanded = 0;
  std::size_t nodes_generated = 1;
  std::size_t max_frontier_size = 1;
  std::vector<TraceStep<N>> trace;
};

// The depth-first walk along simple paths; returns the path to the goal if one
// lies within the limit.
template <Graph G>
std::optional<std::vector<NodeOf<G>>> dls_search(PassCounts<NodeOf<G>>& ctx, const G& space, const NodeOf<G>& start,
                                                 const NodeOf<G>& goal, std::size_t limit) {
  using N = NodeOf<G>;
  std::vector<DlsFrame<N>> stack;
  NodeSet<N> on_path;
  N node = start;
  double g = 0.0;
  std::size_t depth = limit;
  for (;;) {
    ++ctx.nodes_expanded;
    if (ctx.record) ctx.trace.push_back(TraceStep<N>{node, g, on_path.size()});
    if (node == goal) return path_through(stack, std::move(node));
    if (depth > 0) {
      auto successors = space.neighbors(node);
      on_path.insert(node);
      ctx.max_frontier_size = std::max(ctx.max_frontier_size, on_path.size());
      stack.push_back(DlsFrame<N>{std::move(node), g, depth, std::move(successors), 0});
    }
    for (;;) {
      if (stack.empty()) return std::nullopt;
      DlsFrame<N>& top = stack.back();
      if (top.next == top.successors.size()) {
        on_path.erase(top.node);
        stack.pop_back();
        continue;
      }
      auto& [succ, w] = top.successors[top.next++];
      if (on_path.contains(succ)) continue;
      ++ctx.nodes_generated;
      node = std::move(succ);  // the frame never reads a taken successor again
      g = top.g + w;
      depth = top.depth - 1;
      break;
    }
  }
}

}  // namespace detail

// One depth-limited pass, untimed.
template <Graph G>
SearchResult<NodeOf<G>> dls_inner(const G& space, const NodeOf<G>& start, const NodeOf<G>& goal, std::size_t limit,
                                  bool record) {
  detail::PassCounts<NodeOf<G>> ctx{record};
  auto path = detail::dls_search(ctx, space, start, goal, limit);
  if (path) {
    return solved(space, std::move(*path), ctx.nodes_expanded, ctx.nodes_generated, ctx.max_frontier_size,
                  std::move(ctx.trace));
  }
  return detail::exhausted(ctx.nodes_expanded, ctx.nodes_generated, ctx.max_frontier_size, std::move(ctx.trace));
}

template <Graph G>
SearchResult<NodeOf<G>> dls(const G& space, NodeOf<G> start, NodeOf<G> goal, std::size_t depth_limit, bool record) {
  return timed([&] { return dls_inner(space, start, goal, depth_limit, record); });
}

// Passes with the limits 0 … max_depth (inclusive), each from scratch; the
// winning pass's path is priced again with the totals of all passes.
template <Graph G>
SearchResult<NodeOf<G>> iddfs(const G& space, NodeOf<G> start, NodeOf<G> goal, std::size_t max_depth, bool record) {
  using N = NodeOf<G>;
  return timed([&] {
    std::size_t expanded = 0, generated = 0, largest = 0;
    std::vector<TraceStep<N>> trace;
    for (std::size_t limit = 0;; ++limit) {
      SearchResult<N> pass = dls_inner(space, start, goal, limit, record);
      expanded += pass.nodes_expanded;
      generated += pass.nodes_generated;
      largest = std::max(largest, pass.max_frontier_size);
      if (record) {
        trace.insert(trace.end(), std::make_move_iterator(pass.trace.begin()),
                     std::make_move_iterator(pass.trace.end()));
      }
      if (pass.path) return solved(space, std::move(*pass.path), expanded, generated, largest, std::move(trace));
      if (limit == max_depth) break;  // tested before the increment: max_depth may be the largest word
    }
    return detail::exhausted(expanded, generated, largest, std::move(trace));
  });
}

// ---- IDA* ------------------------------------------------------------------

namespace detail {

// The smaller of two values, or the other one when either is NaN.
inline double min_ignoring_nan(double a, double b) noexcept {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b < a ? b : a;
}

// The estimate towards one fixed goal. A heuristic that can prepare for its goal
// once (PuzzleManhattan resolves its distance table) offers `for_goal`; any other
// is asked with the goal on every call, as it always is.
template <class H, class N>
auto estimate_towards(const H& heuristic, const N& goal) {
  if constexpr (requires { heuristic.for_goal(goal)(goal); }) {
    return heuristic.for_goal(goal);
  } else {
    return [&heuristic, &goal](const N& node) { return heuristic.estimate(node, goal); };
  }
}

// Fills `list` with the node's successors. A space whose `neighbors` is by its
// own account nothing but `neighbors_into` on a new list (kNeighborsFillsInto)
// fills the caller's list, keeping its room; every other space is asked through
// `neighbors`, as the drivers always ask.
template <Graph G>
void successors_into(const G& space, const NodeOf<G>& node, Successors<NodeOf<G>>& list) {
  if constexpr (requires { requires G::kNeighborsFillsInto; }) {
    list.clear();
    space.neighbors_into(node, list);
  } else {
    list = space.neighbors(node);
  }
}

template <class N>
struct IdaFrame {
  Successors<N> successors;
  N node;
  double g = 0.0;
  std::size_t next = 0;
  double min_cut = std::numeric_limits<double>::infinity();
};

// The frames and on-path set of the passes. They outlive a pass, so every depth
// keeps its successor list's room and the set its slots from pass to pass.
template <class N>
struct IdaWalk {
  std::vector<IdaFrame<N>> frames;
  std::size_t depth = 0;  // frames in use
  NodeSet<N> on_path;

  IdaFrame<N>& push() {
    if (depth == frames.size()) frames.emplace_back();
    return frames[depth++];
  }
};

// A pass ends with the path to the goal or with the next bound.
template <class N>
using IdaOutcome = std::variant<std::vector<N>, double>;

// One pass bounded by f = g + h <= bound; the next bound is the smallest f cut off.
template <Graph G, class Estimate>
IdaOutcome<NodeOf<G>> ida_pass(PassCounts<NodeOf<G>>& counts, IdaWalk<NodeOf<G>>& walk, const G& space,
                               const Estimate& estimate, const NodeOf<G>& start, const NodeOf<G>& goal,
                               double bound) {
  using N = NodeOf<G>;
  // Every pass before this one ended with all its frames popped: the walk is
  // empty, its on-path set too, and both keep their room.
  N node = start;
  double g = 0.0;
  for (;;) {
    const double f = estimate(node) + g;
    if (f > bound) {
      if (walk.depth == 0) return f;
      IdaFrame<N>& top = walk.frames[walk.depth - 1];
      top.min_cut = min_ignoring_nan(top.min_cut, f);
    } else {
      ++counts.nodes_expanded;
      if (counts.record) counts.trace.push_back(TraceStep<N>{node, g, walk.on_path.size()});
      if (node == goal) return path_through(std::span(walk.frames.data(), walk.depth), std::move(node));
      IdaFrame<N>& frame = walk.push();
      successors_into(space, node, frame.successors);
      walk.on_path.insert(node);
      counts.max_frontier_size = std::max(counts.max_frontier_size, walk.on_path.size());
      frame.node = std::move(node);
      frame.g = g;
      frame.next = 0;
      frame.min_cut = std::numeric_limits<double>::infinity();
    }
    for (;;) {
      IdaFrame<N>& top = walk.frames[walk.depth - 1];
      if (top.next < top.successors.size()) {
        auto& [succ, w] = top.successors[top.next++];
        if (walk.on_path.contains(succ)) continue;
        ++counts.nodes_generated;
        node = std::move(succ);  // the frame never reads a taken successor again
        g = top.g + w;
        break;
      }
      const double cut = top.min_cut;
      walk.on_path.erase(top.node);
      if (--walk.depth == 0) return cut;
      IdaFrame<N>& parent = walk.frames[walk.depth - 1];
      parent.min_cut = min_ignoring_nan(parent.min_cut, cut);
    }
  }
}

// Passes from the root's estimate, each bound the smallest f the pass before cut off.
template <Graph G, class H>
SearchResult<NodeOf<G>> ida_star_general(const G& space, const NodeOf<G>& start, const NodeOf<G>& goal,
                                         const H& heuristic, bool record) {
  using N = NodeOf<G>;
  const auto estimate = estimate_towards(heuristic, goal);
  PassCounts<N> counts{record};
  IdaWalk<N> walk;
  double bound = estimate(start);
  for (;;) {
    auto outcome = ida_pass(counts, walk, space, estimate, start, goal, bound);
    if (auto* path = std::get_if<std::vector<N>>(&outcome)) {
      return solved(space, std::move(*path), counts.nodes_expanded, counts.nodes_generated,
                    counts.max_frontier_size, std::move(counts.trace));
    }
    const double next = std::get<double>(outcome);
    if (std::isinf(next)) {
      return exhausted(counts.nodes_expanded, counts.nodes_generated, counts.max_frontier_size,
                       std::move(counts.trace));
    }
    bound = next;
  }
}

}  // namespace detail

// Boards of at most 16 cells under the built-in Manhattan estimate run on packed
// boards (npuzzle_ida.hpp) with the same counts, trace and path; everything else
// takes the general walk.
template <Graph G, Heuristic<NodeOf<G>> H>
SearchResult<NodeOf<G>> ida_star(const G& space, NodeOf<G> start, NodeOf<G> goal, H heuristic, bool record) {
  return timed([&] {
    if constexpr (std::is_same_v<G, NPuzzle> && std::is_same_v<H, PuzzleManhattan>) {
      if (auto packed = ida_star_packed(space, start, goal, heuristic, record)) return std::move(*packed);
    }
    return detail::ida_star_general(space, start, goal, heuristic, record);
  });
}

// ---- beam search -----------------------------------------------------------

namespace detail {

// Stable sort that asks nothing of `less` but "is a before b", and stays within
// the vector and ends for any `less` at all, sound or not.
//
// Runs of 16 are insertion-sorted (an element moves left past the elements it is
// less than, stopping at the first it is not), then runs are merged pairwise,
// bottom-up, a merge taking the right element first only when it is less than the
// left one. For a strict weak order this is the ordinary stable ascending sort.
//
// Beam candidates are compared by score with `<`, under which a NaN score is
// neither less nor greater than anything. All-NaN levels, and NaN among otherwise
// equal scores, therefore keep generation order. With NaN among unequal scores the
// order is whatever the steps above produce: deterministic, and a NaN candidate
// never overtakes a candidate generated before it, though later candidates may
// overtake it in a merge when they are less than a candidate ahead of it.
template <class T, class Less>
void stable_sort_by_less(std::vector<T>& items, Less less) {
  constexpr std::size_t kRun = 16;
  const std::size_t n = items.size();
  for (std::size_t lo = 0; lo < n; lo += kRun) {
    const std::size_t hi = std::min(n, lo + kRun);
    for (std::size_t i = lo + 1; i < hi; ++i) {
      if (!less(items[i], items[i - 1])) continue;
      T moving = std::move(items[i]);
      std::size_t j = i;
      do {
        items[j] = std::move(items[j - 1]);
        --j;
      } while (j > lo && less(moving, items[j - 1]));
      items[j] = std::move(moving);
    }
  }
  if (n <= kRun) return;
  std::vector<T> merged;
  merged.reserve(n);
  for (std::size_t width = kRun; width < n; width *= 2) {
    merged.clear();
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(n, lo + width);
      const std::size_t hi = std::min(n, mid + width);
      std::size_t i = lo, j = mid;
      while (i < mid && j < hi) {
        if (less(items[j], items[i])) {
          merged.push_back(std::move(items[j++]));
        } else {
          merged.push_back(std::move(items[i++]));
        }
      }
      for (; i < mid; ++i) merged.push_back(std::move(items[i]));
      for (; j < hi; ++j) merged.push_back(std::move(items[j]));
    }
    items.swap(merged);
  }
}

template <class N>
struct BeamEntry {
  double score;  // the estimate alone; g takes no part in ranking
  N node;
  double g;
};

}  // namespace detail

// Level-by-level search keeping the `beam_width` best-scored new nodes per level.
// Every generated node stays visited, so a node cut at its level never returns.
template <Graph G, Heuristic<NodeOf<G>> H>
SearchResult<NodeOf<G>> beam_search_inner(const G& space, NodeOf<G> start, NodeOf<G> goal, H heuristic,
                                          std::size_t beam_width, bool record) {
  using N = NodeOf<G>;
  using Entry = detail::BeamEntry<N>;
  NodeSet<N> visited;
  ParentMap<N> parents;
  std::vector<TraceStep<N>> trace;
  std::size_t expanded = 0, generated = 1, largest = 1;

  visited.insert(start);
  // A layer shares the candidates' shape, so a level's kept candidates become the
  // next layer where they stand; the score is simply no longer read.
  std::vector<Entry> layer;
  layer.push_back(Entry{0.0, std::move(start), 0.0});
  std::vector<Entry> candidates;
  while (!layer.empty()) {
    largest = std::max(largest, layer.size());
    candidates.clear();
    for (const Entry& entry : layer) {
      if (record) trace.push_back(TraceStep<N>{entry.node, entry.g, candidates.size()});
      ++expanded;
      if (entry.node == goal) {
        return solved(space, reconstruct(parents, goal), expanded, generated, largest, std::move(trace));
      }
      auto successors = space.neighbors(entry.node);
      for (auto& [succ, w] : successors) {
        if (!visited.insert(succ).second) continue;
        parents.emplace(succ, entry.node);
        const double score = heuristic.estimate(succ, goal);
        ++generated;
        candidates.push_back(Entry{score, std::move(succ), entry.g + w});
      }
    }
    detail::stable_sort_by_less(candidates, [](const Entry& a, const Entry& b) { return a.score < b.score; });
    if (candidates.size() > beam_width) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(beam_width), candidates.end());
    }
    layer.swap(candidates);
  }
  return detail::exhausted(expanded, generated, largest, std::move(trace));
}

template <Graph G, Heuristic<NodeOf<G>> H>
SearchResult<NodeOf<G>> beam_search(const G& space, NodeOf<G> start, NodeOf<G> goal, H heuristic,
                                    std::size_t beam_width, bool record) {
  return timed([&] {
    return beam_search_inner(space, std::move(start), std::move(goal), std::move(heuristic), beam_width, record);
  });
}

// ---- bidirectional search --------------------------------------------------

// Two breadth-first searches, one from each end, a whole layer at a time, always
// growing the smaller layer (the forward one on a tie). The first layer that
// reaches the other side ends the search with the cheapest of the joined paths
// through its meeting nodes. The goal side follows arcs as the space lists them,
// so on one-way arcs a joined path may hold a step that does not exist; pricing
// then makes its cost NaN instead of hiding the gap.
template <Graph G>
SearchResult<NodeOf<G>> bidirectional(const G& space, NodeOf<G> start, NodeOf<G> goal, bool record) {
  using N = NodeOf<G>;
  return timed([&]() -> SearchResult<N> {
    if (start == goal) return solved(space, std::vector<N>{std::move(start)}, 0, 1, 1, {});

    ParentMap<N> forward, backward;
    forward.emplace(start, start);
    backward.emplace(goal, goal);
    std::vector<N> forward_layer{start}, backward_layer{goal};
    std::vector<N> next, meetings;
    std::vector<TraceStep<N>> trace;
    std::size_t expanded = 0, generated = 2, largest = 2;

    while (!forward_layer.empty() && !backward_layer.empty()) {
      const bool forward_side = forward_layer.size() <= backward_layer.size();
      ParentMap<N>& own = forward_side ? forward : backward;
      const ParentMap<N>& other = forward_side ? backward : forward;
      std::vector<N>& layer = forward_side ? forward_layer : backward_layer;

      expanded += layer.size();
      next.clear();
      meetings.clear();
      for (const N& node : layer) {
        if (record) trace.push_back(TraceStep<N>{node, std::nullopt, next.size()});
        auto successors = space.neighbors(node);
        for (auto& [succ, w] : successors) {
          (void)w;
          if (!own.try_emplace(succ, node).second) continue;
          ++generated;
          if (other.contains(succ)) {
            meetings.push_back(std::move(succ));
          } else {
            next.push_back(std::move(succ));
          }
        }
      }

      if (!meetings.empty()) {
        std::optional<std::vector<N>> best;
        double best_cost = 0.0;
        for (const N& meeting : meetings) {
          std::vector<N> candidate = join(forward, backward, meeting);
          const double cost = path_cost(space, candidate);
          // A tie keeps the earlier path; a NaN never displaces a number.
          if (!best || std::isnan(best_cost) || best_cost > cost) {
            best = std::move(candidate);
            best_cost = cost;
          }
        }
        SearchResult<N> result;
        result.path = std::move(best);
        result.cost = best_cost;
        result.nodes_expanded = expanded;
        result.nodes_generated = generated;
        result.max_frontier_size = largest;
        result.trace = std::move(trace);
        result.stop_reason = StopReason::Goal;
        return result;
      }
      largest = std::max(largest, next.size());
      layer.swap(next);
    }
    return detail::exhausted(expanded, generated, largest, std::move(trace));
  });
}

}  // namespace quorvantile
