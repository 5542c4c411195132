/*
 * Builds a Tower of Hanoi puzzle after checking that the peg count is between 1 and kMaxPegs.
 */
#include "quorvantile/puzzles/hanoi.hpp"

#include <string>

#include "quorvantile/stop.hpp"

namespace quorvantile {

Hanoi Hanoi::with_pegs(std::size_t disks, std::size_t pegs) {
  if (pegs == 0 || pegs > kMaxPegs) stop("pegs must be between 1 and 16, got " + std::to_string(pegs));
  return Hanoi(disks, pegs);
}

}  // namespace quorvantile
