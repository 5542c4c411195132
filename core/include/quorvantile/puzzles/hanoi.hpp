#pragma once
// Towers of Hanoi over 1 to 16 pegs. A state holds one byte per disk: entry d
// is the peg of disk d, disk 0 the smallest.
#include <array>
#include <cstddef>
#include <cstdint>

#include "quorvantile/puzzles/differing.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

class Hanoi {
 public:
  using Node = ByteState;
  static constexpr bool kNeighborsFillsInto = true;  // neighbors() is neighbors_into() on a new list
  static constexpr std::size_t kMaxPegs = 16;

  // Stops unless 1 <= pegs <= 16; the disk count is not checked.
  static Hanoi with_pegs(std::size_t disks, std::size_t pegs);

  std::size_t disks() const noexcept { return disks_; }
  std::size_t pegs() const noexcept { return pegs_; }

  // Every disk on peg 0.
  ByteState start() const { return ByteState(disks_, 0); }
  // Every disk on the last peg.
  ByteState goal() const { return ByteState(disks_, std::uint8_t(pegs_ - 1)); }

  // Appends every legal move, by source peg then target peg, each costing 1.0.
  void neighbors_into(const ByteState& state, Successors<ByteState>& out) const {
    const std::size_t P = pegs_ < kMaxPegs ? pegs_ : kMaxPegs;
    // The top of a peg is its smallest disk: the first disk naming it.
    constexpr std::size_t kNone = SIZE_MAX;
    std::array<std::size_t, kMaxPegs> top;
    top.fill(kNone);
    std::size_t found = 0;
    for (std::size_t d = 0; d < state.size() && found < P; ++d) {
      const std::size_t p = state[d];
      if (p < P && top[p] == kNone) {
        top[p] = d;
        ++found;
      }
    }
    for (std::size_t from = 0; from < P; ++from) {
      const std::size_t d = top[from];
      if (d == kNone) continue;
      for (std::size_t to = 0; to < P; ++to) {
        if (to == from || (top[to] != kNone && top[to] < d)) continue;
        ByteState next = state;
        next[d] = std::uint8_t(to);
        out.emplace_back(std::move(next), 1.0);
      }
    }
  }

  Successors<ByteState> neighbors(const ByteState& state) const {
    Successors<ByteState> out;
    neighbors_into(state, out);
    return out;
  }

 private:
  Hanoi(std::size_t disks, std::size_t pegs) : disks_(disks), pegs_(pegs) {}
  std::size_t disks_;
  std::size_t pegs_;
};
static_assert(Graph<Hanoi>);

// The number of disks not on their goal peg (positions below the shorter length).
struct HanoiMisplaced {
  double estimate(const ByteState& state, const ByteState& goal) const noexcept {
    return double(count_differing(state, goal));
  }
};
static_assert(Heuristic<HanoiMisplaced, ByteState>);

}  // namespace quorvantile
