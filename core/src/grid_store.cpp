#include "quorvantile/grid_store.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace quorvantile {

namespace {
std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
}  // namespace

GridStore::GridStore(std::int64_t width, std::int64_t height)
    : width_(std::uint64_t(std::max<std::int64_t>(width, 0))),
      cells_(std::size_t(width_ * std::uint64_t(std::max<std::int64_t>(height, 0)))) {
  using recycled::kHugePage;
  if (cells_ > (SIZE_MAX - 2 * kHugePage) / (sizeof(double) + 1)) throw std::bad_alloc();
  // The flag bytes come first, padded so that g starts on a huge-page boundary
  // when the block is mapped (padding more keeps it mapped).
  const std::size_t g_bytes = cells_ * sizeof(double);
  const bool mapped = recycled::is_mapped(round_up(cells_, sizeof(double)) + g_bytes);
  const std::size_t flag_bytes = round_up(cells_, mapped ? kHugePage : sizeof(double));
  block_ = RecycledBlock(flag_bytes + g_bytes);
  flags_ = static_cast<std::uint8_t*>(block_.data());
  g_ = reinterpret_cast<double*>(flags_ + flag_bytes);
  // A reused block holds an earlier search's flags. On a fresh mapping the
  // write matters too: a search reads the flags of a cell before it writes them,
  // so untouched flag pages would first be mapped to the shared zero page and
  // then copied on the first write, which flushes the address translations of
  // every thread of the process. They are one byte per cell, less than the grid.
  std::memset(flags_, 0, cells_);
}

std::vector<Cell> GridStore::path_to(Cell goal) const {
  // Count first, then fill back to front: one allocation, no reversal. Along a
  // parent chain g falls strictly, so the chain ends; the bound only guards that.
  std::size_t steps = 0;
  for (std::optional<Cell> at = parent(goal); at && steps < cells_; at = parent(*at)) ++steps;
  std::vector<Cell> path(steps + 1);
  std::size_t k = steps;
  path[k] = goal;
  for (std::optional<Cell> at = parent(goal); k > 0; at = parent(*at)) path[--k] = *at;
  return path;
}

}  // namespace quorvantile
