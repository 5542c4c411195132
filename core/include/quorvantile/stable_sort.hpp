#pragma once
// A stable merge sort that asks nothing of its comparator but "is a before b".

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quorvantile {

// Stable sort that asks nothing of `less` but "is a before b", and stays within
// the vector and ends for any `less` at all, sound or not.
//
// Runs of 16 are insertion-sorted (an element moves left past the elements it is
// less than, stopping at the first it is not), then runs are merged pairwise,
// bottom-up, a merge taking the right element first only when it is less than the
// left one. For a strict weak order this is the ordinary stable ascending sort.
//
// Beam candidates are compared by score with `<`, under which a NaN score is
// neither less nor greater than anything. All-NaN levels, and NaN among otherwise
// equal scores, therefore keep generation order. With NaN among unequal scores the
// order is whatever the steps above produce: deterministic, and a NaN candidate
// never overtakes a candidate generated before it, though later candidates may
// overtake it in a merge when they are less than a candidate ahead of it.
template <class T, class Less>
void stable_sort_by_less(std::vector<T>& items, Less less) {
  constexpr std::size_t kRun = 16;
  const std::size_t n = items.size();
  for (std::size_t lo = 0; lo < n; lo += kRun) {
    const std::size_t hi = std::min(n, lo + kRun);
    for (std::size_t i = lo + 1; i < hi; ++i) {
      if (!less(items[i], items[i - 1])) continue;
      T moving = std::move(items[i]);
      std::size_t j = i;
      do {
        items[j] = std::move(items[j - 1]);
        --j;
      } while (j > lo && less(moving, items[j - 1]));
      items[j] = std::move(moving);
    }
  }
  if (n <= kRun) return;
  std::vector<T> merged;
  merged.reserve(n);
  for (std::size_t width = kRun; width < n; width *= 2) {
    merged.clear();
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(n, lo + width);
      const std::size_t hi = std::min(n, mid + width);
      std::size_t i = lo, j = mid;
      while (i < mid && j < hi) {
        if (less(items[j], items[i])) {
          merged.push_back(std::move(items[j++]));
        } else {
          merged.push_back(std::move(items[i++]));
        }
      }
      for (; i < mid; ++i) merged.push_back(std::move(items[i]));
      for (; j < hi; ++j) merged.push_back(std::move(items[j]));
    }
    items.swap(merged);
  }
}

}  // namespace quorvantile
