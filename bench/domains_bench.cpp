// Expansions per second of A* on the built-in spaces: a 2000 x 2000 ASCII map
// with about a quarter walls, an 8-puzzle 24 moves from its goal and a
// 15-puzzle a few dozen moves from its goal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

#include "quorvantile/flat_table.hpp"
#include "quorvantile/graph/grid.hpp"
#include "quorvantile/heuristic.hpp"
#include "quorvantile/puzzles/npuzzle.hpp"
#include "quorvantile/search.hpp"

using namespace quorvantile;

namespace {

const Algorithm kAstar{1.0, 1.0, FrontierKind::Priority};
// Seed of the generated map; chosen so that the map joins its corners (some seeds wall them off).
constexpr std::uint64_t kMapSeed = 1;

// A small fixed generator so every run searches the same instances.
struct SplitMix {
  std::uint64_t s;
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
};

std::string walled_map(int side, double wall_share, std::uint64_t seed) {
  SplitMix rng{seed};
  std::string text;
  text.reserve(std::size_t(side) * (side + 1));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const bool wall = double(rng.next() >> 11) * 0x1.0p-53 < wall_share;
      text += (r == 0 && c == 0) ? 'S' : (r == side - 1 && c == side - 1) ? 'G' : wall ? '#' : '.';
    }
    text += '\n';
  }
  return text;
}

template <class G, class H>
void run(benchmark::State& state, const G& space, const NodeOf<G>& start, const NodeOf<G>& goal, const H& h) {
  const SearchOptions opts{std::nullopt, false, false, false};
  std::size_t expanded = 0;
  double cost = 0;
  for (auto _ : state) {
    auto r = search_with_options(space, start, goal, kAstar, h, opts);
    if (!r.found()) {
      state.SkipWithError("no path");
      return;
    }
    expanded += r.nodes_expanded;
    cost = r.cost;
    benchmark::DoNotOptimize(r.cost);
  }
  state.counters["expansions/s"] = benchmark::Counter(double(expanded), benchmark::Counter::kIsRate);
  state.counters["expanded"] = benchmark::Counter(double(expanded) / double(state.iterations()));
  state.counters["cost"] = cost;
}

void BM_GridAstarManhattan(benchmark::State& state) {
  const GridTask map = GridGraph::from_ascii(walled_map(2000, 0.25, kMapSeed));
  run(state, map.grid, map.start, map.goal, Manhattan{});
}

// The first state met at the given distance by a breadth-first walk back from the goal.
ByteState state_at_depth(const NPuzzle& p, std::size_t depth) {
  FlatMap<ByteState, std::size_t, FxHash> dist;
  std::deque<ByteState> queue{p.goal()};
  dist[p.goal()] = 0;
  while (!queue.empty()) {
    ByteState s = std::move(queue.front());
    queue.pop_front();
    const std::size_t d = dist[s];
    if (d == depth) return s;
    for (auto& [next, _] : p.neighbors(s)) {
      if (dist.try_emplace(next, d + 1).second) queue.push_back(next);
    }
  }
  throw std::runtime_error("no state at that depth");
}

// A walk of `moves` random slides from the goal, never undoing the last one.
ByteState scrambled(const NPuzzle& p, int moves, std::uint64_t seed) {
  SplitMix rng{seed};
  ByteState s = p.goal();
  ByteState previous;
  for (int i = 0; i < moves; ++i) {
    auto succ = p.neighbors(s);
    ByteState next;
    do {
      next = succ[rng.next() % succ.size()].first;
    } while (next == previous);
    previous = std::move(s);
    s = std::move(next);
  }
  return s;
}

void BM_EightPuzzleDepth24(benchmark::State& state) {
  const NPuzzle p(3);
  const ByteState start = state_at_depth(p, 24);
  run(state, p, start, p.goal(), PuzzleManhattan{3});
}

void BM_FifteenPuzzle(benchmark::State& state) {
  const NPuzzle p(4);
  const ByteState start = scrambled(p, int(state.range(0)), 11);
  run(state, p, start, p.goal(), PuzzleManhattan{4});
}

}  // namespace

BENCHMARK(BM_GridAstarManhattan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightPuzzleDepth24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FifteenPuzzle)->ArgName("scramble")->Arg(60)->Unit(benchmark::kMillisecond);
