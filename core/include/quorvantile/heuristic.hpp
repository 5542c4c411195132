#pragma once
// The heuristics of the grid, and `Zero`, which serves every space. No grid
// heuristic reads the grid: costs and the diagonal flag never enter an estimate.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "quorvantile/traits.hpp"

namespace quorvantile {

struct Zero {
  template <class N>
  double estimate(const N&, const N&) const noexcept { return 0.0; }
};

namespace detail {
// Differences are taken in 64 bits: for two cells of one grid they equal the
// 32-bit ones, and for arbitrary cells they cannot overflow.
inline std::int64_t row_diff(const Cell& a, const Cell& b) noexcept { return std::int64_t(a.row) - b.row; }
inline std::int64_t col_diff(const Cell& a, const Cell& b) noexcept { return std::int64_t(a.col) - b.col; }
inline std::int64_t abs64(std::int64_t v) noexcept { return v < 0 ? -v : v; }
}  // namespace detail

struct Manhattan {
  double estimate(const Cell& node, const Cell& goal) const noexcept {
    return double(detail::abs64(detail::row_diff(node, goal)) + detail::abs64(detail::col_diff(node, goal)));
  }
};

struct Euclidean {
  double estimate(const Cell& node, const Cell& goal) const noexcept {
    const double dr = double(detail::row_diff(node, goal));
    const double dc = double(detail::col_diff(node, goal));
    return std::sqrt(dr * dr + dc * dc);
  }
};

struct Octile {
  double estimate(const Cell& node, const Cell& goal) const noexcept {
    const double a = double(detail::abs64(detail::row_diff(node, goal)));
    const double b = double(detail::abs64(detail::col_diff(node, goal)));
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    return (hi - lo) + kSqrt2 * lo;
  }
};

}  // namespace quorvantile
