#include "quorvantile/grid_store.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace quorvantile {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
}  // namespace

// A large block is mapped for this store alone and unmapped with it, so nothing
// of a search's store outlives the call. Taken from malloc instead, a block of a
// few MiB lands in the allocator's heap, whose top the allocator trims when the
// call frees everything: the next search then faulted in every page of its store
// and of the grid again, 4 KiB at a time (about 4000 faults per 1000 x 1000
// search). A mapping in huge pages takes five faults for the same store.
GridStore::Block::Block(std::size_t bytes) : data_(nullptr), mapped_(0) {
  if (bytes < kHugePage) {
    data_ = std::malloc(std::max<std::size_t>(bytes, 1));
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
  // Whole huge pages from a huge-page boundary on: one more huge page is mapped
  // and the slack on either side of the aligned part is given back.
  const std::size_t length = round_up(bytes, kHugePage);
  const std::size_t padded = length + kHugePage;
  void* p = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const std::uintptr_t start = std::uintptr_t(p);
  const std::uintptr_t aligned = round_up(start, kHugePage);
  if (aligned > start) munmap(p, aligned - start);
  const std::uintptr_t tail = aligned + length;
  if (start + padded > tail) munmap(reinterpret_cast<void*>(tail), start + padded - tail);
  data_ = reinterpret_cast<void*>(aligned);
  mapped_ = length;
  // Advice only: without huge pages the block works the same, page by page.
  madvise(data_, length, MADV_HUGEPAGE);
}

GridStore::Block::~Block() {
  if (mapped_ != 0) {
    munmap(data_, mapped_);
  } else {
    std::free(data_);
  }
}

// The flag bytes come first, padded so that g is aligned.
std::size_t GridStore::flag_bytes(std::size_t cells) {
  // Room left for the rounding and padding of a mapping.
  if (cells > (SIZE_MAX - 4 * kHugePage) / (sizeof(double) + 1)) throw std::bad_alloc();
  return round_up(cells, sizeof(double));
}

GridStore::GridStore(std::int64_t width, std::int64_t height)
    : width_(std::uint64_t(std::max<std::int64_t>(width, 0))),
      cells_(std::size_t(width_ * std::uint64_t(std::max<std::int64_t>(height, 0)))),
      block_(flag_bytes(cells_) + cells_ * sizeof(double)) {
  flags_ = static_cast<std::uint8_t*>(block_.data());
  g_ = reinterpret_cast<double*>(flags_ + flag_bytes(cells_));
  // Memory from the allocator holds an earlier owner's bytes. On a fresh mapping
  // the write matters too: a search reads the flags of a cell before it writes
  // them, so untouched flag pages would first be mapped to the shared zero page
  // and then copied on the first write, which flushes the address translations of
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
