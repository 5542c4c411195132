#pragma once
// A space over a fixed adjacency list, for the tests and the benchmarks;
// successors come out in the order the arcs were added.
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
  std::optional<std::size_t> node_index(const Node& n) const { return n; }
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

// An open width x height 4-neighbour grid over node ids (row * width + col),
// unit costs, successors up, down, left, right.
struct OpenGrid {
  using Node = std::size_t;
  std::size_t width, height;

  void neighbors_into(const Node& n, Successors<Node>& out) const {
    const std::size_t r = n / width, c = n % width;
    if (r > 0) out.emplace_back(n - width, 1.0);
    if (r + 1 < height) out.emplace_back(n + width, 1.0);
    if (c > 0) out.emplace_back(n - 1, 1.0);
    if (c + 1 < width) out.emplace_back(n + 1, 1.0);
  }
  Successors<Node> neighbors(const Node& n) const {
    Successors<Node> out;
    neighbors_into(n, out);
    return out;
  }
  std::optional<std::size_t> node_index(const Node& n) const { return n; }
};

struct OpenGridManhattan {
  std::size_t width;
  double estimate(const std::size_t& n, const std::size_t& goal) const {
    auto d = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
    return double(d(n / width, goal / width) + d(n % width, goal % width));
  }
};

}  // namespace quorvantile::testing
