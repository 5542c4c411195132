#pragma once
// Shortest paths that tolerate negative weights: single-source Bellman–Ford and
// all-pairs Floyd–Warshall, both reporting negative cycles.
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "quorvantile/graph/csr.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

struct ShortestPaths {
  // One entry per node: the cheapest cost found from `source`, +inf where none.
  std::vector<double> dist;
  // The node the last improvement of dist[v] came from; absent where dist[v]
  // never improved.
  std::vector<std::optional<NodeId>> pred;
  // Kept as given, also when it is not a node of the graph.
  NodeId source = 0;
  // After the passes some arc could still lower a distance.
  bool negative_cycle = false;

  // Source first, target last; absent for a target that is out of range, has no
  // finite distance, or whose predecessor links run in a cycle.
  std::optional<std::vector<NodeId>> path_to(NodeId target) const;
};

// Never fails: a source that is not a node leaves every distance +inf.
ShortestPaths bellman_ford(const CsrGraph& graph, NodeId source);

struct AllPairs {
  static constexpr NodeId kNoHop = std::numeric_limits<NodeId>::max();

  // n x n, row-major: dist[i * n + j] is the cheapest i -> j cost found, +inf if none.
  std::vector<double> dist;
  // n x n, row-major: the node after i on that path, kNoHop where absent.
  std::vector<NodeId> next;
  std::size_t n = 0;
  // Some diagonal entry ended below zero.
  bool negative_cycle = false;

  // dist[from][to] for indices below n.
  double distance(std::size_t from, std::size_t to) const noexcept { return dist[from * n + to]; }
  std::optional<NodeId> next_hop(std::size_t from, std::size_t to) const noexcept {
    const NodeId h = next[from * n + to];
    return h == kNoHop ? std::nullopt : std::optional<NodeId>(h);
  }

  // `from` first, `to` last; absent when either is out of range, the distance is
  // not finite, or the first-hop links do not reach `to` within n nodes.
  std::optional<std::vector<NodeId>> path(std::size_t from, std::size_t to) const;
  // A copy of the distances, one row per node.
  std::vector<std::vector<double>> matrix() const;
};

// Throws std::bad_alloc when two n x n matrices cannot even be sized (n * n
// wraps, or exceeds what a vector may hold), before anything is allocated.
void check_all_pairs_size(std::size_t n);

// Throws std::bad_alloc when the matrices cannot be allocated.
AllPairs floyd_warshall(const CsrGraph& graph);

}  // namespace quorvantile
