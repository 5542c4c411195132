#pragma once
// An explicit weighted graph over node ids 0 .. n-1 in compressed-sparse-row
// form: each node's outgoing arcs lie together, in input order.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "quorvantile/traits.hpp"

namespace quorvantile {

// One edge of an edge list, or one arc of `CsrGraph::edges`.
struct Edge {
  NodeId u = 0;
  NodeId v = 0;
  double w = 0.0;
  friend bool operator==(const Edge&, const Edge&) = default;
};

class CsrGraph {
 public:
  using Node = NodeId;

  // An empty graph over no nodes.
  CsrGraph() : offsets_(1, 0) {}

  // Builds the graph over `n` nodes. An undirected edge becomes two arcs (a
  // self-loop two arcs on its node); weights are kept exactly as given. Stops on
  // the first edge with an endpoint not below `n`. A node count too large to
  // hold throws std::bad_alloc.
  static CsrGraph from_edges(std::size_t n, std::span<const Edge> edges, bool undirected);

  // Every arc as (u, target, weight), by source node, then in stored order.
  std::vector<Edge> edges() const;

  // Appends (target, weight) of each arc of `u`; stops for a node not below the node count.
  void neighbors_into(const NodeId& u, Successors<NodeId>& out) const;

  Successors<NodeId> neighbors(const NodeId& u) const {
    Successors<NodeId> out;
    neighbors_into(u, out);
    return out;
  }

  // The id itself, whether or not it is below the node count.
  std::optional<std::size_t> node_index(const NodeId& u) const noexcept { return u; }

  std::size_t node_count() const noexcept { return offsets_.size() - 1; }
  std::size_t arc_count() const noexcept { return targets_.size(); }
  // Arcs of u are the positions offsets()[u] up to offsets()[u + 1].
  std::span<const std::size_t> offsets() const noexcept { return offsets_; }
  std::span<const NodeId> targets() const noexcept { return targets_; }
  std::span<const double> weights() const noexcept { return weights_; }

 private:
  std::vector<std::size_t> offsets_;
  std::vector<NodeId> targets_;
  std::vector<double> weights_;
};

}  // namespace quorvantile
