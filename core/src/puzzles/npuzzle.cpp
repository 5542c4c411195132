#include "quorvantile/puzzles/npuzzle.hpp"

#include <string>
#include <vector>

#include "quorvantile/stop.hpp"

namespace quorvantile {

namespace detail {
void npuzzle_divide_by_zero() { stop("attempt to divide by zero"); }
void npuzzle_out_of_bounds(std::size_t len, std::size_t index) {
  stop("index out of bounds: the len is " + std::to_string(len) + " but the index is " + std::to_string(index));
}
}  // namespace detail

NPuzzle::NPuzzle(std::size_t side) : side_(side) {
  if (side > kMaxSide) {
    stop("N-puzzle side must be at most 16, got " + std::to_string(side));
  }
}

double PuzzleManhattan::estimate_plain(const ByteState& state, const ByteState& goal) const {
  constexpr std::size_t kAbsent = SIZE_MAX;
  std::array<std::size_t, 256> where;
  where.fill(kAbsent);
  for (std::size_t i = 0; i < goal.size(); ++i) where[goal[i]] = i;
  std::size_t total = 0;
  for (std::size_t p = 0; p < state.size(); ++p) {
    const std::uint8_t t = state[p];
    if (t == 0) continue;
    if (side == 0) detail::npuzzle_divide_by_zero();
    total += tile_distance(p, where[t] == kAbsent ? p : where[t], side);
  }
  return double(total);
}

void PuzzleManhattan::Cache::rebuild(std::size_t s, const ByteState& g) {
  valid = false;  // stays false if an allocation below throws
  const std::size_t n = g.size();
  // A repeated tile keeps its last position, as in the plain computation.
  constexpr std::size_t kAbsent = SIZE_MAX;
  std::array<std::size_t, 256> where;
  where.fill(kAbsent);
  for (std::size_t i = 0; i < n; ++i) where[g[i]] = i;
  dist.assign(256 * n, 0);
  for (std::size_t t = 1; t < 256; ++t) {
    if (where[t] == kAbsent) continue;
    // At most 255 rows plus 255 columns apart: fits 16 bits.
    for (std::size_t p = 0; p < n; ++p) dist[t * n + p] = std::uint16_t(tile_distance(p, where[t], s));
  }
  side = s;
  goal = g;
  valid = true;
}

ByteState NPuzzle::goal() const {
  const std::size_t n = side_ * side_;
  if (n == 0) return ByteState{0};
  ByteState g(n);
  for (std::size_t i = 0; i + 1 < n; ++i) g[i] = std::uint8_t(i + 1);
  g[n - 1] = 0;
  return g;
}

bool NPuzzle::is_solvable(const ByteState& start, const ByteState& goal) const {
  if (start.size() != goal.size()) return false;
  const std::size_t len = start.size();

  // Goal position of every tile value, then of the tile standing at each start position.
  constexpr std::size_t kAbsent = SIZE_MAX;
  std::array<std::size_t, 256> where;
  where.fill(kAbsent);
  for (std::size_t i = 0; i < len; ++i) where[goal[i]] = i;
  std::vector<std::size_t> perm(len);
  for (std::size_t i = 0; i < len; ++i) {
    perm[i] = where[start[i]];
    // Tiles missing from the goal would send the cycle walk outside the board.
    if (perm[i] == kAbsent) stop("N-puzzle start and goal must hold the same tiles");
  }

  // Transpositions = length - number of cycles.
  std::vector<bool> seen(len, false);
  std::size_t transpositions = 0;
  for (std::size_t i = 0; i < len; ++i) {
    if (seen[i]) continue;
    std::size_t walked = 0;
    for (std::size_t j = i; !seen[j]; j = perm[j]) {
      seen[j] = true;
      ++walked;
    }
    transpositions += walked - 1;
  }

  auto first_blank = [](const ByteState& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == 0) return i;
    }
    return std::size_t{0};
  };
  if (side_ == 0) detail::npuzzle_divide_by_zero();
  const std::size_t blank_distance = tile_distance(first_blank(start), first_blank(goal), side_);
  return transpositions % 2 == blank_distance % 2;
}

}  // namespace quorvantile
