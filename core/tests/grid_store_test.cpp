#include "quorvantile/grid_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "quorvantile/graph/grid.hpp"
#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"

using namespace quorvantile;

namespace {

TEST(GridStore, LifecycleOfACell) {
  GridStore s(4, 3);
  const Cell root{1, 1};
  EXPECT_EQ(s.status(root), NodeStatus{});  // unseen, though its g reads 0
  s.reach(root, nullptr, 0.0);
  EXPECT_EQ(s.status(root), (NodeStatus{NodeStatus::Open, 0.0}));  // reached with g 0 is not unseen
  EXPECT_EQ(s.parent(root), std::nullopt);
  EXPECT_EQ(s.close(root), 0.0);
  EXPECT_EQ(s.close(root), std::nullopt);
  EXPECT_EQ(s.status(root), (NodeStatus{NodeStatus::Closed, 0.0}));

  const Cell a{1, 2}, b{2, 3};  // parents are always one of the eight neighbours
  s.reach(a, &root, 1.0);
  s.reach(b, &a, 2.5);
  EXPECT_EQ(s.close(b), 2.5);
  EXPECT_EQ(s.path_to(b), (std::vector<Cell>{root, a, b}));
  // Reopening rewires the parent and clears the closed flag.
  const Cell c{2, 2};
  s.reach(c, &root, 1.0);
  s.reach(b, &c, 1.5);
  EXPECT_EQ(s.status(b), (NodeStatus{NodeStatus::Open, 1.5}));
  EXPECT_EQ(s.path_to(b), (std::vector<Cell>{root, c, b}));
  EXPECT_EQ(s.path_to(Cell{0, 0}), (std::vector<Cell>{Cell{0, 0}}));
}

TEST(GridStore, ParentInEveryDirection) {
  GridStore s(3, 3);
  const Cell centre{1, 1};
  for (std::int32_t r = 0; r < 3; ++r) {
    for (std::int32_t c = 0; c < 3; ++c) {
      const Cell parent{r, c};
      if (parent == centre) continue;
      s.reach(centre, &parent, 1.0);
      EXPECT_EQ(s.parent(centre), parent) << r << "," << c;
      s.reach(parent, &centre, 2.0);  // and back: the opposite direction
      EXPECT_EQ(s.parent(parent), centre) << r << "," << c;
    }
  }
}

// The allocator hands a freed store's memory to the next store of the same size;
// that store must start as clean as one on fresh memory.
TEST(GridStore, AStoreOnReusedMemoryStartsClean) {
  const std::int64_t width = 2000;
  const std::int64_t height = 1000;
  const Cell last{std::int32_t(height - 1), std::int32_t(width - 1)};
  const Cell before_last{last.row, last.col - 1};
  {
    GridStore used(width, height);
    used.reach({0, 0}, nullptr, 0.0);
    used.reach(before_last, nullptr, 4.0);
    used.reach(last, &before_last, 5.0);
    ASSERT_TRUE(used.close(last));
  }
  GridStore next(width, height);
  for (const Cell& c : {Cell{0, 0}, before_last, last}) {
    EXPECT_EQ(next.status(c).kind, NodeStatus::Unseen);
    EXPECT_EQ(next.parent(c), std::nullopt);
  }
}

// A heuristic that overestimates in a pattern across the grid, so that closed
// cells are found again by a cheaper path.
struct Bumpy {
  double estimate(const Cell& n, const Cell&) const { return double((n.row * 7 + n.col * 13) % 5) * 3.0; }
};

using Steps = std::vector<std::tuple<std::int32_t, std::int32_t, double, std::size_t>>;
// Path, cost, the four counters, stop reason, trace and tree.
using Summary = std::tuple<std::optional<std::vector<Cell>>, double, std::size_t, std::size_t, std::size_t,
                           std::size_t, StopReason, Steps, std::vector<std::pair<Cell, Cell>>>;

template <class H>
Summary run(const GridTask& m, Algorithm algo, const H& h, SearchOptions opts) {
  auto r = search_with_options(m.grid, m.start, m.goal, algo, h, opts);
  Steps trace;
  for (const auto& s : r.trace) trace.emplace_back(s.node.row, s.node.col, s.g.value_or(-1.0), s.frontier_size);
  return {r.path, r.cost, r.nodes_expanded, r.nodes_generated, r.nodes_reopened, r.max_frontier_size,
          r.stop_reason, trace, r.tree};
}

// On a grid no result can tell the dense store from the hashed one.
TEST(GridStore, SearchesMatchTheHashedStore) {
  const std::vector<std::string> maps = {
      "S..#....\n.#.#.##.\n.#...#..\n.####.#.\n......#G",
      "S19.\n9#1.\n.52G",
      "S.......\n........\n...##...\n........\n.......G",
      "S#G",
  };
  const std::vector<Algorithm> algos = {
      {1.0, 0.0, FrontierKind::Fifo},     {1.0, 0.0, FrontierKind::Lifo}, {1.0, 0.0, FrontierKind::Priority},
      {0.0, 1.0, FrontierKind::Priority}, {1.0, 1.0, FrontierKind::Priority}, {1.0, 2.5, FrontierKind::Priority},
  };
  std::size_t reopened = 0;
  for (const std::string& text : maps) {
    for (bool diagonal : {false, true}) {
      GridTask m = GridGraph::from_ascii(text);
      m.grid.diagonal = diagonal;
      for (const Algorithm& algo : algos) {
        for (bool reopen : {false, true}) {
          for (std::optional<std::size_t> max_nodes : {std::optional<std::size_t>(), std::optional<std::size_t>(5)}) {
            SCOPED_TRACE(text + (diagonal ? " diagonal" : "") + (reopen ? " reopen" : ""));
            const SearchOptions hashed{max_nodes, true, reopen, false};
            SearchOptions dense = hashed;
            dense.dense = true;
            const Summary bumpy = run(m, algo, Bumpy{}, dense);
            EXPECT_EQ(bumpy, run(m, algo, Bumpy{}, hashed));
            reopened += std::get<4>(bumpy);
            EXPECT_EQ(run(m, algo, Octile{}, dense), run(m, algo, Octile{}, hashed));
          }
        }
      }
    }
  }
  EXPECT_GT(reopened, 0u);  // the table does reach the reopening path
}

TEST(GridStore, StartOffTheGridRunsOnTheHashedStore) {
  const GridTask m = GridGraph::from_ascii("S.\n.G");
  const Algorithm bfs{1.0, 0.0, FrontierKind::Fifo};
  auto r = search_with_options(m.grid, Cell{-1, 0}, m.goal, bfs, Zero{}, {std::nullopt, true, false, true});
  EXPECT_EQ(r.path, (std::vector<Cell>{{-1, 0}, {0, 0}, {1, 0}, {1, 1}}));
}

}  // namespace
