#pragma once
// The count behind the "misplaced" heuristics of the puzzles.
#include <cstddef>

namespace quorvantile {

struct EveryPosition {
  template <class T>
  constexpr bool operator()(const T&) const noexcept {
    return true;
  }
};

// The number of positions, below the shorter length, at which the two sequences
// differ; a position counts only where `counted` accepts the element of `a`.
template <class Sequence, class Counted = EveryPosition>
std::size_t count_differing(const Sequence& a, const Sequence& b, Counted counted = {}) noexcept {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) count += counted(a[i]) && a[i] != b[i];
  return count;
}

}  // namespace quorvantile
