#include "quorvantile/graph/csr.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "quorvantile/stop.hpp"

namespace quorvantile {

CsrGraph CsrGraph::from_edges(std::size_t n, std::span<const Edge> edges, bool undirected) {
  CsrGraph g;
  // n + 1 offsets must neither wrap nor exceed what a vector can hold.
  if (n >= g.offsets_.max_size()) throw std::bad_alloc();
  g.offsets_.assign(n + 1, 0);

  // First pass: degrees, counted one slot ahead so the prefix sum runs in place.
  for (const Edge& e : edges) {
    if (e.u >= n || e.v >= n) {
      stop("edge (" + std::to_string(e.u) + ", " + std::to_string(e.v) + ") is out of range for a " +
           std::to_string(n) + "-node graph");
    }
    ++g.offsets_[e.u + 1];
    if (undirected) ++g.offsets_[e.v + 1];
  }
  for (std::size_t i = 0; i < n; ++i) g.offsets_[i + 1] += g.offsets_[i];

  const std::size_t arcs = g.offsets_[n];
  g.targets_.resize(arcs);
  g.weights_.resize(arcs);
  std::vector<std::size_t> cursor(g.offsets_.begin(), g.offsets_.end() - 1);
  // Second pass: arcs in input order; an undirected edge fills both ends at its own place.
  for (const Edge& e : edges) {
    std::size_t& at_u = cursor[e.u];
    g.targets_[at_u] = e.v;
    g.weights_[at_u] = e.w;
    ++at_u;
    if (undirected) {
      std::size_t& at_v = cursor[e.v];
      g.targets_[at_v] = e.u;
      g.weights_[at_v] = e.w;
      ++at_v;
    }
  }
  return g;
}

std::vector<Edge> CsrGraph::edges() const {
  std::vector<Edge> out;
  out.reserve(arc_count());
  const std::size_t n = node_count();
  for (std::size_t u = 0; u < n; ++u) {
    for (std::size_t i = offsets_[u]; i < offsets_[u + 1]; ++i) out.push_back(Edge{u, targets_[i], weights_[i]});
  }
  return out;
}

void CsrGraph::neighbors_into(const NodeId& u, Successors<NodeId>& out) const {
  const std::size_t n = node_count();
  if (u >= n) stop("node " + std::to_string(u) + " is out of range for a " + std::to_string(n) + "-node graph");
  const std::size_t begin = offsets_[u];
  const std::size_t end = offsets_[u + 1];
  // Room for the whole run at once, growing geometrically so that appending
  // node after node into one list stays amortised linear.
  const std::size_t need = out.size() + (end - begin);
  if (need > out.capacity()) out.reserve(std::max(need, 2 * out.capacity()));
  for (std::size_t i = begin; i < end; ++i) out.emplace_back(targets_[i], weights_[i]);
}

}  // namespace quorvantile
