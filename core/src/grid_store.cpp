#include "quorvantile/grid_store.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace quorvantile {

namespace {
// Blocks from this size on are mapped from the kernel, aligned to and asked
// for huge pages; smaller ones come zeroed from the allocator.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}  // namespace

bool ZeroedBlock::is_mapped(std::size_t bytes) noexcept { return bytes >= kHugePage; }

ZeroedBlock::ZeroedBlock(std::size_t bytes) {
  if (!is_mapped(bytes)) {
    data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
  if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  // Whole huge pages from a huge-page boundary on, so that no part of the block
  // is left to small pages; the slack before the boundary is never touched.
  const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  const std::size_t length = rounded + kHugePage;
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  mapping_ = p;
  mapped_bytes_ = length;
  const std::uintptr_t aligned = (std::uintptr_t(p) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  data_ = reinterpret_cast<void*>(aligned);
  // Advice only: without huge pages the block works the same, page by page.
  madvise(data_, rounded, MADV_HUGEPAGE);
}

ZeroedBlock::~ZeroedBlock() { release(); }

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_bytes_(std::exchange(other.mapped_bytes_, 0)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapped_bytes_ = std::exchange(other.mapped_bytes_, 0);
  }
  return *this;
}

void ZeroedBlock::release() noexcept {
  if (mapping_ != nullptr) {
    munmap(mapping_, mapped_bytes_);
  } else {
    std::free(data_);
  }
  data_ = mapping_ = nullptr;
  mapped_bytes_ = 0;
}

namespace {
std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
}  // namespace

GridStore::GridStore(std::int64_t width, std::int64_t height)
    : width_(std::uint64_t(std::max<std::int64_t>(width, 0))),
      cells_(std::size_t(width_ * std::uint64_t(std::max<std::int64_t>(height, 0)))) {
  if (cells_ > (SIZE_MAX - 2 * kHugePage) / (sizeof(double) + 1)) throw std::bad_alloc();
  // The flag bytes come first, padded so that g starts on a huge-page boundary
  // when the block is mapped (padding more keeps it mapped).
  const std::size_t g_bytes = cells_ * sizeof(double);
  const bool mapped = ZeroedBlock::is_mapped(round_up(cells_, sizeof(double)) + g_bytes);
  const std::size_t flag_bytes = round_up(cells_, mapped ? kHugePage : sizeof(double));
  block_ = ZeroedBlock(flag_bytes + g_bytes);
  flags_ = static_cast<std::uint8_t*>(block_.data());
  g_ = reinterpret_cast<double*>(flags_ + flag_bytes);
  // A search reads the flags of a cell before it writes them, so untouched flag
  // pages would first be mapped to the shared zero page and then copied on the
  // first write, which flushes the address translations of every thread of the
  // process. Writing the flag pages now skips that; they are one byte per cell,
  // less than the grid itself. The g of a cell is written before it is read, so
  // its pages are left to be touched only where the search goes.
  volatile std::uint8_t* touch = flags_;
  for (std::size_t k = 0; k < flag_bytes; k += 4096) touch[k] = 0;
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
