#pragma once
// A test-only space over a fixed adjacency list; successors come out in the
// order the arcs were added.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <vector>

#include "quorvantile/traits.hpp"

namespace quorvantile::testing {

struct AdjacencyGraph {
  using Node = std::size_t;
  std::vector<Successors<Node>> arcs;
  bool indexed = true;  // whether node_index answers (for the dense store)
  mutable std::size_t neighbor_calls = 0;

  explicit AdjacencyGraph(std::size_t n) : arcs(n) {}
  AdjacencyGraph(std::size_t n, std::initializer_list<std::tuple<Node, Node, double>> list) : arcs(n) {
    for (auto [u, v, w] : list) arc(u, v, w);
  }
  AdjacencyGraph& arc(Node u, Node v, double w = 1.0) {
    arcs[u].emplace_back(v, w);
    return *this;
  }

  void neighbors_into(const Node& n, Successors<Node>& out) const {
    ++neighbor_calls;
    if (n < arcs.size()) out.insert(out.end(), arcs[n].begin(), arcs[n].end());
  }
  Successors<Node> neighbors(const Node& n) const {
    Successors<Node> out;
    neighbors_into(n, out);
    return out;
  }
  std::optional<std::size_t> node_index(const Node& n) const {
    return indexed ? std::optional<std::size_t>(n) : std::nullopt;
  }
};

// Counts estimate calls; answers from a table (0 for nodes past its end).
struct TableHeuristic {
  std::vector<double> h;
  mutable std::size_t calls = 0;
  double estimate(const std::size_t& n, const std::size_t&) const {
    ++calls;
    return n < h.size() ? h[n] : 0.0;
  }
};

}  // namespace quorvantile::testing
