#pragma once
// The search result records and the frontier search driver behind "bfs", "dfs",
// "ucs", "dijkstra", "greedy", "astar" and "weighted_astar".
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "quorvantile/traits.hpp"

namespace quorvantile {

enum class StopReason : std::uint8_t { Goal = 0, Exhausted = 1, NodeLimit = 2 };

// The text Python sees for a stop reason.
constexpr const char* stop_reason_text(StopReason r) noexcept {
  switch (r) {
    case StopReason::Goal: return "goal";
    case StopReason::Exhausted: return "exhausted";
    case StopReason::NodeLimit: return "node_limit";
  }
  return "exhausted";
}

// A monotonic-clock duration as whole seconds and nanoseconds.
struct Elapsed {
  std::uint64_t secs = 0;
  std::uint32_t nanos = 0;
  double seconds() const noexcept { return double(secs) + double(nanos) / 1e9; }
  friend bool operator==(const Elapsed&, const Elapsed&) = default;
};

// Reads the monotonic clock; `since` converts the span since it, never negative.
class Stopwatch {
 public:
  Stopwatch() noexcept : start_(std::chrono::steady_clock::now()) {}
  Elapsed since_start() const noexcept {
    auto span = std::chrono::steady_clock::now() - start_;
    if (span.count() < 0) return {};
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
    return {std::uint64_t(ns / 1000000000), std::uint32_t(ns % 1000000000)};
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

template <class N>
struct TraceStep {
  N node;
  std::optional<double> g;
  std::size_t frontier_size = 0;
};

template <class N>
struct SearchResult {
  std::optional<std::vector<N>> path;
  double cost = std::numeric_limits<double>::infinity();
  std::size_t nodes_expanded = 0;
  std::size_t nodes_generated = 0;
  std::size_t nodes_reopened = 0;
  std::size_t max_frontier_size = 0;
  Elapsed elapsed;
  StopReason stop_reason = StopReason::Exhausted;
  std::vector<TraceStep<N>> trace;
  std::vector<std::pair<N, N>> tree;

  bool found() const noexcept { return path.has_value(); }
};

enum class FrontierKind : std::uint8_t { Fifo = 0, Lifo = 1, Priority = 2 };

struct Algorithm {
  double g_weight = 1.0;
  double h_weight = 0.0;
  FrontierKind frontier_kind = FrontierKind::Fifo;
};

struct SearchOptions {
  std::optional<std::size_t> max_nodes;
  bool record = true;
  bool reopen = false;
  bool dense = false;
};

}  // namespace quorvantile
