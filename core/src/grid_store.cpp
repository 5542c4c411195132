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

ZeroedBlock::ZeroedBlock(std::size_t bytes) {
  if (bytes < kHugePage) {
    data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
  if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  // Room to start on a huge-page boundary; the slack is never touched.
  const std::size_t length = bytes + kHugePage;
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  mapping_ = p;
  mapped_bytes_ = length;
  const std::uintptr_t aligned = (std::uintptr_t(p) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  data_ = reinterpret_cast<void*>(aligned);
  // Advice only: without huge pages the block works the same, page by page.
  madvise(data_, (bytes + kHugePage - 1) & ~(kHugePage - 1), MADV_HUGEPAGE);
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

GridStore::GridStore(std::int64_t width, std::int64_t height)
    : width_(std::uint64_t(std::max<std::int64_t>(width, 0))),
      cells_(std::size_t(width_ * std::uint64_t(std::max<std::int64_t>(height, 0)))),
      block_(cells_ > SIZE_MAX / (sizeof(double) + 1) ? throw std::bad_alloc() : cells_ * (sizeof(double) + 1)),
      g_(static_cast<double*>(block_.data())),
      flags_(reinterpret_cast<std::uint8_t*>(g_ + cells_)) {}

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
