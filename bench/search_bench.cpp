// Expansions per second of the frontier search driver: on an open 1000 x 1000
// grid of node ids (the hashed store), and on a 1000 x 1000 ASCII maze with a
// quarter of its cells walls (the grid's dense store), corner to corner; and the
// parse of that maze's text, also with a digit cost on a free cell in three.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "quorvantile/graph/grid.hpp"
#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"
#include "test_graph.hpp"

using namespace quorvantile;
using quorvantile::testing::OpenGrid;
using quorvantile::testing::OpenGridManhattan;

namespace {

constexpr std::size_t kSide = 1000;
constexpr Algorithm kAstar{1.0, 1.0, FrontierKind::Priority};

template <class Run>
void measure(benchmark::State& state, Run run) {
  std::size_t expanded = 0;
  for (auto _ : state) {
    auto r = run(state.range(0) != 0);
    expanded += r.nodes_expanded;
    benchmark::DoNotOptimize(r.cost);
  }
  state.counters["expansions/s"] = benchmark::Counter(double(expanded), benchmark::Counter::kIsRate);
}

void run(benchmark::State& state, Algorithm algo) {
  const OpenGrid grid{kSide, kSide};
  const OpenGridManhattan h{kSide};
  measure(state, [&](bool record) {
    return search_with_options(grid, 0, kSide * kSide - 1, algo, h, {std::nullopt, record, false, false});
  });
}

void BM_Astar(benchmark::State& state) { run(state, kAstar); }
void BM_Bfs(benchmark::State& state) { run(state, {1.0, 0.0, FrontierKind::Fifo}); }

// A side x side map, walls drawn with probability 1/4 from a fixed stream,
// 'S' at the top left and 'G' at the bottom right; with `digits`, about a third
// of the free cells carry an entry cost '2'..'9'.
std::string random_maze_text(std::size_t side, bool digits = false) {
  std::string text;
  text.reserve(side * (side + 1));
  std::uint64_t x = 0x9E3779B97F4A7C15ULL;
  for (std::size_t r = 0; r < side; ++r) {
    for (std::size_t c = 0; c < side; ++c) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      if (((x >> 40) & 3) == 0) {
        text += '#';
      } else {
        text += digits && (x >> 20) % 3 == 0 ? char('2' + (x >> 8) % 8) : '.';
      }
    }
    text += '\n';
  }
  text[0] = 'S';
  text[text.size() - 2] = 'G';
  return text;
}

void BM_GridAstarMaze(benchmark::State& state) {
  const GridTask maze = GridGraph::from_ascii(random_maze_text(kSide));
  measure(state, [&](bool record) {
    return search_with_options(maze.grid, maze.start, maze.goal, kAstar, Manhattan{},
                               {std::nullopt, record, false, true});
  });
}

void BM_FromAscii(benchmark::State& state) {
  const std::string text = random_maze_text(kSide, state.range(0) != 0);
  for (auto _ : state) {
    GridTask maze = GridGraph::from_ascii(text);
    benchmark::DoNotOptimize(maze.grid.blocked.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_Astar)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bfs)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridAstarMaze)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromAscii)->ArgName("digits")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
