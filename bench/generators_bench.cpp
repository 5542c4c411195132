// Shortest paths with negative weights and the seeded generators at working sizes:
// Floyd–Warshall over a dense 1000-node graph, Bellman–Ford over a sparse
// 100 000-node graph, and each generator at 10 000 nodes.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "quorvantile/domains/graphs.hpp"
#include "quorvantile/domains/maze.hpp"
#include "quorvantile/shortest_paths.hpp"

using namespace quorvantile;

namespace {

// Every ordered pair with a weight in [1, 10): no negative cycle, all rows live.
CsrGraph dense_graph(std::size_t n) {
  auto rng = ChaCha8Rng::seed_from_u64(1);
  std::vector<Edge> edges;
  edges.reserve(n * (n - 1));
  for (std::size_t u = 0; u < n; ++u)
    for (std::size_t v = 0; v < n; ++v)
      if (u != v) edges.push_back({u, v, 1.0 + 9.0 * uniform_float(rng)});
  return CsrGraph::from_edges(n, edges, false);
}

// A random graph of average out-degree 4 with weights in [-1, 9) whose arcs all
// go forward along a hidden random order of the nodes (so no cycle at all, negative
// weights included), plus a chain along that order that reaches every node from
// its first. The ids are shuffled, so walking arcs by id does not settle the
// distances in one pass.
CsrGraph sparse_dag(std::size_t n, NodeId& source) {
  auto rng = ChaCha8Rng::seed_from_u64(2);
  std::vector<NodeId> id(n);
  for (std::size_t i = 0; i < n; ++i) id[i] = i;
  for (std::size_t i = n; i > 1; --i) std::swap(id[i - 1], id[uniform_below_u64(rng, i)]);
  std::vector<Edge> edges;
  for (std::size_t v = 1; v < n; ++v) edges.push_back({id[v - 1], id[v], 5.0});
  for (std::size_t i = 0; i < 3 * n; ++i) {
    std::size_t a = uniform_below_u64(rng, n), b = uniform_below_u64(rng, n);
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    edges.push_back({id[a], id[b], -1.0 + 10.0 * uniform_float(rng)});
  }
  source = id[0];
  return CsrGraph::from_edges(n, edges, false);
}

void BM_FloydWarshall(benchmark::State& state) {
  const auto g = dense_graph(std::size_t(state.range(0)));
  for (auto _ : state) {
    auto r = floyd_warshall(g);
    benchmark::DoNotOptimize(r.dist.data());
  }
}

void BM_BellmanFord(benchmark::State& state) {
  NodeId source = 0;
  const auto g = sparse_dag(std::size_t(state.range(0)), source);
  for (auto _ : state) {
    auto r = bellman_ford(g, source);
    benchmark::DoNotOptimize(r.dist.data());
  }
  state.counters["arcs"] = double(g.arc_count());
}

void BM_ErdosRenyi(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(erdos_renyi(std::size_t(state.range(0)), 0.001, 7).arc_count());
}

void BM_WattsStrogatz(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(watts_strogatz(std::size_t(state.range(0)), 10, 0.1, 7).arc_count());
}

void BM_BarabasiAlbert(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(barabasi_albert(std::size_t(state.range(0)), 3, 7).arc_count());
}

void BM_RandomMaze(benchmark::State& state) {
  const auto side = std::int32_t(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(random_maze(side, side, 0.3, 7).grid.blocked.data());
}

}  // namespace

BENCHMARK(BM_FloydWarshall)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BellmanFord)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErdosRenyi)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WattsStrogatz)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarabasiAlbert)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomMaze)->Arg(1000)->Unit(benchmark::kMillisecond);
