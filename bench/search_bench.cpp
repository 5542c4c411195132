// Expansions per second of the frontier search driver on an open 1000 x 1000
// grid, corner to corner.
#include <benchmark/benchmark.h>

#include "quorvantile/search.hpp"
#include "test_graph.hpp"

using namespace quorvantile;
using quorvantile::testing::OpenGrid;
using quorvantile::testing::OpenGridManhattan;

namespace {

constexpr std::size_t kSide = 1000;

void run(benchmark::State& state, Algorithm algo) {
  const OpenGrid grid{kSide, kSide};
  const OpenGridManhattan h{kSide};
  const SearchOptions opts{std::nullopt, state.range(0) != 0, false, false};
  std::size_t expanded = 0;
  for (auto _ : state) {
    auto r = search_with_options(grid, 0, kSide * kSide - 1, algo, h, opts);
    expanded += r.nodes_expanded;
    benchmark::DoNotOptimize(r.cost);
  }
  state.counters["expansions/s"] = benchmark::Counter(double(expanded), benchmark::Counter::kIsRate);
}

void BM_Astar(benchmark::State& state) { run(state, {1.0, 1.0, FrontierKind::Priority}); }
void BM_Bfs(benchmark::State& state) { run(state, {1.0, 0.0, FrontierKind::Fifo}); }

}  // namespace

BENCHMARK(BM_Astar)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bfs)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
