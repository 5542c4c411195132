// Expansions per second of the strategy drivers: IDA* with the Manhattan
// estimate on a 15-puzzle board of 40 moves (about 10^6 expansions), on packed
// boards and on the general walk, and the bidirectional search corner to corner
// across an open 1000 x 1000 grid.
#include <benchmark/benchmark.h>

#include "quorvantile/graph/grid.hpp"
#include "quorvantile/puzzles/npuzzle_ida.hpp"
#include "quorvantile/strategies.hpp"

using namespace quorvantile;

namespace {

template <class Run>
void measure(benchmark::State& state, Run run) {
  std::size_t expanded = 0;
  for (auto _ : state) {
    auto r = run(state.range(0) != 0);
    if (!r.path) state.SkipWithError("no path found");
    expanded += r.nodes_expanded;
    benchmark::DoNotOptimize(r.cost);
  }
  state.counters["expansions/s"] = benchmark::Counter(double(expanded), benchmark::Counter::kIsRate);
}

void BM_IdaStarFifteenPuzzle(benchmark::State& state) {
  const NPuzzle puzzle(4);
  const ByteState start{2, 7, 6, 3, 10, 5, 4, 1, 14, 13, 9, 8, 12, 0, 11, 15};
  const ByteState goal = puzzle.goal();
  measure(state, [&](bool record) { return npuzzle_ida_star(puzzle, start, goal, PuzzleManhattan{4}, record); });
}

// The same board on the general walk, as a Python heuristic or a board past 16
// cells would run.
void BM_IdaStarFifteenPuzzleGeneral(benchmark::State& state) {
  const NPuzzle puzzle(4);
  const ByteState start{2, 7, 6, 3, 10, 5, 4, 1, 14, 13, 9, 8, 12, 0, 11, 15};
  const ByteState goal = puzzle.goal();
  measure(state, [&](bool record) {
    return timed([&] { return detail::ida_star_general(puzzle, start, goal, PuzzleManhattan{4}, record); });
  });
}

void BM_BidirectionalOpenGrid(benchmark::State& state) {
  constexpr std::int32_t kSide = 1000;
  const GridGraph grid(kSide, kSide);
  measure(state, [&](bool record) {
    return bidirectional(grid, Cell{0, 0}, Cell{kSide - 1, kSide - 1}, record);
  });
}

}  // namespace

BENCHMARK(BM_IdaStarFifteenPuzzle)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdaStarFifteenPuzzleGeneral)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BidirectionalOpenGrid)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
