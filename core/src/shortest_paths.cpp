#include "quorvantile/shortest_paths.hpp"

#include <algorithm>
#include <cmath>
#include <new>

namespace quorvantile {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Bellman–Ford's improvement test: strict, so NaN on either side never improves.
inline bool improves(const std::vector<double>& dist, const Edge& e) {
  return std::isfinite(dist[e.u]) && dist[e.v] > dist[e.u] + e.w;
}


}  // namespace

ShortestPaths bellman_ford(const CsrGraph& graph, NodeId source) {
  const std::size_t n = graph.node_count();
  ShortestPaths r;
  r.dist.assign(n, kInf);
  r.pred.assign(n, std::nullopt);
  r.source = source;
  if (source >= n) return r;
  r.dist[source] = 0.0;

  const std::vector<Edge> arcs = graph.edges();
  // Updates take effect within the pass, so a well-ordered arc list settles in
  // one pass and the next, unchanged pass ends the loop.
  for (std::size_t pass = 1; n >= 2 && pass <= n - 1; ++pass) {
    bool changed = false;
    for (const Edge& e : arcs) {
      if (!improves(r.dist, e)) continue;
      r.dist[e.v] = r.dist[e.u] + e.w;
      r.pred[e.v] = e.u;
      changed = true;
    }
    if (!changed) break;
  }
  // Also for a single node: its negative self-loop is a cycle though no pass ran.
  r.negative_cycle = std::any_of(arcs.begin(), arcs.end(), [&](const Edge& e) { return improves(r.dist, e); });
  return r;
}

std::optional<std::vector<NodeId>> ShortestPaths::path_to(NodeId target) const {
  const std::size_t n = dist.size();
  if (target >= n || !std::isfinite(dist[target])) return std::nullopt;
  std::vector<NodeId> path{target};
  NodeId cur = target;
  while (pred[cur]) {
    cur = *pred[cur];
    path.push_back(cur);
    // More nodes than the graph has: the links run in a cycle.
    if (path.size() == n + 1) return std::nullopt;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

void check_all_pairs_size(std::size_t n) {
  constexpr std::size_t kMaxEntries = std::min(std::vector<double>().max_size(), std::vector<NodeId>().max_size());
  if (n != 0 && n > kMaxEntries / n) throw std::bad_alloc();
}

AllPairs floyd_warshall(const CsrGraph& graph) {
  const std::size_t n = graph.node_count();
  check_all_pairs_size(n);
  AllPairs r;
  r.n = n;
  r.dist.assign(n * n, kInf);
  r.next.assign(n * n, AllPairs::kNoHop);
  for (std::size_t i = 0; i < n; ++i) r.dist[i * n + i] = 0.0;
  {
    const std::vector<Edge> arcs = graph.edges();
    for (const Edge& e : arcs) {
      // Of parallel arcs the cheapest (first of equals) wins; a self-loop only when
      // negative; NaN and +inf weights never.
      double& d = r.dist[e.u * n + e.v];
      if (e.w < d) {
        d = e.w;
        r.next[e.u * n + e.v] = e.v;
      }
    }
  }

  double* const dist = r.dist.data();
  NodeId* const next = r.next.data();
  for (std::size_t k = 0; k < n; ++k) {
    const double* row_k = dist + k * n;
    for (std::size_t i = 0; i < n; ++i) {
      // Read once: the row's own update may change dist[i][k] (when i == k).
      const double d = dist[i * n + k];
      // Rows without a finite way to k are skipped whole; on sparse graphs that is
      // most of them.
      if (!std::isfinite(d)) continue;
      double* row_i = dist + i * n;
      NodeId* hops_i = next + i * n;
      const NodeId hop = hops_i[k];
      // Row k is read with its current values; for i == k it is the row being
      // written, entry by entry, which is what the in-place update means.
      for (std::size_t j = 0; j < n; ++j) {
        const double c = row_k[j] + d;
        if (row_i[j] > c) {
          row_i[j] = c;
          hops_i[j] = hop;
        }
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (r.dist[i * n + i] < 0.0) {
      r.negative_cycle = true;
      break;
    }
  }
  return r;
}

std::optional<std::vector<NodeId>> AllPairs::path(std::size_t from, std::size_t to) const {
  if (from >= n || to >= n || !std::isfinite(distance(from, to))) return std::nullopt;
  std::vector<NodeId> path{from};
  if (from == to) return path;
  NodeId cur = from;
  while (cur != to) {
    const NodeId h = next[cur * n + to];
    if (h == kNoHop) return std::nullopt;
    cur = h;
    path.push_back(cur);
    if (path.size() == n + 1) return std::nullopt;
  }
  return path;
}

std::vector<std::vector<double>> AllPairs::matrix() const {
  std::vector<std::vector<double>> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) rows.emplace_back(dist.begin() + i * n, dist.begin() + (i + 1) * n);
  return rows;
}

}  // namespace quorvantile
