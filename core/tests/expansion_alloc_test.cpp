// How much each space allocates per expansion: grids nothing, puzzles one
// state per move. Counts every global operator new of this program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "quorvantile/graph/csr.hpp"
#include "quorvantile/graph/grid.hpp"
#include "quorvantile/puzzles/hanoi.hpp"
#include "quorvantile/puzzles/npuzzle.hpp"
#include "quorvantile/puzzles/wordladder.hpp"

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace quorvantile {
namespace {

// Allocations made by fn().
template <class F>
std::size_t allocations(F&& fn) {
  const std::size_t before = g_allocations.load();
  fn();
  return g_allocations.load() - before;
}

TEST(ExpansionAllocations, GridAllocatesNothing) {
  auto [grid, start, goal] = GridGraph::from_ascii("S.#..\n.9#.G\n..1.#\n#....");
  Successors<Cell> out;
  out.reserve(8);
  for (bool diagonal : {false, true}) {
    grid.diagonal = diagonal;
    std::size_t listed = 0;
    const std::size_t made = allocations([&] {
      for (std::int32_t r = -1; r <= grid.height; ++r) {
        for (std::int32_t c = -1; c <= grid.width; ++c) {
          out.clear();
          grid.neighbors_into({r, c}, out);
          listed += out.size();
        }
      }
    });
    EXPECT_GT(listed, 0u);
    EXPECT_EQ(made, 0u) << "diagonal " << diagonal;
  }
}

TEST(ExpansionAllocations, CsrAllocatesNothingIntoRoom) {
  const CsrGraph g = CsrGraph::from_edges(3, std::vector<Edge>{{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, true);
  Successors<NodeId> out;
  out.reserve(4);
  EXPECT_EQ(allocations([&] {
              for (NodeId u = 0; u < 3; ++u) {
                out.clear();
                g.neighbors_into(u, out);
              }
            }),
            0u);
}

TEST(ExpansionAllocations, PuzzlesCopyOneStatePerMove) {
  // Boards past the inline room of a state live on the heap: one block per successor.
  const NPuzzle big(16);
  std::vector<std::uint8_t> tiles(256);
  for (std::size_t i = 0; i < 256; ++i) tiles[i] = std::uint8_t(i + 1);
  tiles[255] = 101;
  tiles[100] = 0;  // blank in the middle: four moves
  const ByteState board(tiles.begin(), tiles.end());
  Successors<ByteState> out;
  out.reserve(4);
  EXPECT_EQ(allocations([&] { big.neighbors_into(board, out); }), 4u);
  ASSERT_EQ(out.size(), 4u);

  // Boards that fit the state's inline room allocate nothing.
  const NPuzzle fifteen(4);
  Successors<ByteState> small;
  small.reserve(4);
  EXPECT_EQ(allocations([&] { fifteen.neighbors_into(fifteen.goal(), small); }), 0u);
  EXPECT_EQ(small.size(), 2u);

  const Hanoi hanoi = Hanoi::with_pegs(40, 3);
  const ByteState tower = hanoi.start();
  Successors<ByteState> moves;
  moves.reserve(6);
  EXPECT_EQ(allocations([&] { hanoi.neighbors_into(tower, moves); }), 2u);
  EXPECT_EQ(moves.size(), 2u);
}

TEST(ExpansionAllocations, WordLadderAllocatesOnlyForFoundWords) {
  const std::string base(40, 'a');  // too long for the inline room of a string
  std::string one = base, two = base;
  one[3] = 'q';
  two[30] = 'z';
  const WordLadder ladder({one, two});
  Successors<Word> out;
  out.reserve(4);
  // One working copy of the word, then one copy per successor found.
  EXPECT_EQ(allocations([&] { ladder.neighbors_into(base, out); }), 3u);
  EXPECT_EQ(out.size(), 2u);
}

}  // namespace
}  // namespace quorvantile
