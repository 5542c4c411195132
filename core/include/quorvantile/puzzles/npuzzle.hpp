#pragma once
// The sliding-tile puzzle on a side x side board. A state lists the tiles row
// by row, one byte each, 0 for the blank; a move slides a tile into the blank.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quorvantile/puzzles/differing.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

namespace detail {
[[noreturn]] void npuzzle_divide_by_zero();
[[noreturn]] void npuzzle_out_of_bounds(std::size_t len, std::size_t index);
}  // namespace detail

// The moves a tile needs from cell `from` to cell `to` on an empty board of the
// given side (not 0): its row distance plus its column distance.
constexpr std::size_t tile_distance(std::size_t from, std::size_t to, std::size_t side) noexcept {
  const std::size_t fr = from / side, fc = from % side, tr = to / side, tc = to % side;
  return (fr > tr ? fr - tr : tr - fr) + (fc > tc ? fc - tc : tc - fc);
}

class NPuzzle {
 public:
  using Node = ByteState;
  static constexpr bool kNeighborsFillsInto = true;  // neighbors() is neighbors_into() on a new list
  // A tile is one byte, so a board holds at most 256 cells.
  static constexpr std::size_t kMaxSide = 16;

  // Stops for a side above 16, whose tiles could not be bytes. A side of 0 is
  // accepted but useless: the operations that divide by it stop.
  explicit NPuzzle(std::size_t side);

  std::size_t side() const noexcept { return side_; }

  // Tiles 1 .. side*side - 1, then the blank.
  ByteState goal() const;

  // Whether `start` can be slid into `goal`: the permutation taking one to the
  // other must have the parity of the blank's distance. Both must be
  // permutations of the same tiles.
  bool is_solvable(const ByteState& start, const ByteState& goal) const;

  // Appends the states reached by moving the blank up, down, left, right, each costing 1.0.
  void neighbors_into(const ByteState& state, Successors<ByteState>& out) const {
    if (side_ == 0) detail::npuzzle_divide_by_zero();
    std::size_t blank = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
      if (state[i] == 0) {
        blank = i;
        break;
      }
    }
    const std::size_t r = blank / side_;
    const std::size_t c = blank % side_;
    // Every candidate must lie on the board, also for a blank past its last row.
    if (r > 0 && r <= side_) push(state, blank, blank - side_, out);
    if (r + 1 < side_) push(state, blank, blank + side_, out);
    if (c > 0 && r < side_) push(state, blank, blank - 1, out);
    if (c + 1 < side_ && r < side_) push(state, blank, blank + 1, out);
  }

  Successors<ByteState> neighbors(const ByteState& state) const {
    Successors<ByteState> out;
    out.reserve(4);
    neighbors_into(state, out);
    return out;
  }

 private:
  static void push(const ByteState& state, std::size_t blank, std::size_t target, Successors<ByteState>& out) {
    // A state shorter than side * side breaks the caller's contract; stop rather than touch memory past it.
    if (target >= state.size()) detail::npuzzle_out_of_bounds(state.size(), target);
    ByteState next = state;
    std::swap(next[blank], next[target]);
    out.emplace_back(std::move(next), 1.0);
  }

  std::size_t side_;
};
static_assert(Graph<NPuzzle>);

// Sum over the tiles (not the blank) of the row plus column distance to their goal cell.
//
// IDA* and A* ask for thousands of estimates against one goal, so the distance
// of every (tile, position) pair is tabulated once per goal and side and kept in
// the instance; an estimate is then one table read per cell. The table is
// rebuilt whenever a different goal or side comes in, so any goal gives the
// same answer as the plain computation. The cache makes an instance unfit for
// use by two threads at once; every search holds its own.
class PuzzleManhattan {
 public:
  explicit PuzzleManhattan(std::size_t board_side) : side(board_side) {}

  std::size_t side;

  // The estimate towards one goal, its table resolved once: a search asks it
  // for every node against the same goal. It reads this instance's table, so it
  // serves until the instance is next asked about another goal.
  class ForGoal {
   public:
    double operator()(const ByteState& state) const {
      if (dist_ == nullptr || state.size() != n_) return owner_->estimate_plain(state, *goal_);
      // Row 0 (the blank) and the rows of tiles absent from the goal are zeros.
      std::size_t total = 0;
      for (std::size_t p = 0; p < n_; ++p) total += dist_[std::size_t(state[p]) * n_ + p];
      return double(total);
    }

   private:
    friend class PuzzleManhattan;
    ForGoal(const PuzzleManhattan* owner, const ByteState* goal, const std::uint16_t* dist) noexcept
        : owner_(owner), goal_(goal), dist_(dist), n_(goal->size()) {}
    const PuzzleManhattan* owner_;
    const ByteState* goal_;
    const std::uint16_t* dist_;  // null: the plain route
    std::size_t n_;
  };

  ForGoal for_goal(const ByteState& goal) const {
    // Boards past 256 cells and the useless side 0 take the plain route, and so
    // do boards of another length than the goal.
    if (side == 0 || goal.size() > kTableCells) return ForGoal(this, &goal, nullptr);
    if (!cache_.holds(side, goal)) cache_.rebuild(side, goal);
    return ForGoal(this, &goal, cache_.dist.data());
  }

  double estimate(const ByteState& state, const ByteState& goal) const { return for_goal(goal)(state); }

 private:
  static constexpr std::size_t kTableCells = 256;

  // The computation the table reproduces, for the boards the table does not serve.
  double estimate_plain(const ByteState& state, const ByteState& goal) const;

  struct Cache {
    bool valid = false;
    std::size_t side = 0;
    ByteState goal;
    // dist[t * n + p]: the distance from position p to the goal cell of tile t
    // (0 for the blank and for tiles the goal lacks), n = goal length.
    std::vector<std::uint16_t> dist;

    bool holds(std::size_t s, const ByteState& g) const noexcept { return valid && side == s && goal == g; }
    void rebuild(std::size_t s, const ByteState& g);
  };
  mutable Cache cache_;
};
static_assert(Heuristic<PuzzleManhattan, ByteState>);

// The number of tiles (not the blank) off their goal cell.
struct PuzzleMisplaced {
  double estimate(const ByteState& state, const ByteState& goal) const noexcept {
    return double(count_differing(state, goal, [](std::uint8_t tile) { return tile != 0; }));
  }
};
static_assert(Heuristic<PuzzleMisplaced, ByteState>);

}  // namespace quorvantile
