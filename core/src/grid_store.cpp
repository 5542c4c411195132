#include "quorvantile/grid_store.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace quorvantile {

namespace {
// Blocks from this size on are mapped from the kernel, aligned to and asked
// for huge pages; smaller ones come from the allocator.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct Mapping {
  void* base = nullptr;
  std::size_t length = 0;
};

// The mappings of freed blocks, kept for the next block of the same length: at
// most kSlots of them and kBytes in all, the oldest unmapped first. A kept
// mapping is marked MADV_FREE, so the kernel may take its pages back when memory
// runs short (such a page then reads as zero, which its next owner allows for).
class Parking {
 public:
  // A kept mapping of exactly `length` bytes, or none.
  Mapping take(std::size_t length) noexcept {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t k = count_; k-- > 0;) {
      if (slots_[k].length != length) continue;
      const Mapping found = slots_[k];
      std::move(slots_.begin() + std::ptrdiff_t(k) + 1, slots_.begin() + std::ptrdiff_t(count_),
                slots_.begin() + std::ptrdiff_t(k));
      --count_;
      bytes_ -= length;
      return found;
    }
    return {};
  }

  void keep(Mapping m) noexcept {
    if (m.length > kBytes) return unmap(m);
    madvise(m.base, m.length, MADV_FREE);
    std::array<Mapping, kSlots> evicted{};
    std::size_t n_evicted = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      while (count_ == kSlots || bytes_ + m.length > kBytes) evicted[n_evicted++] = pop_oldest();
      slots_[count_++] = m;
      bytes_ += m.length;
    }
    for (std::size_t k = 0; k < n_evicted; ++k) unmap(evicted[k]);
  }

  // Unmaps every kept mapping: the address space they hold may be what a new
  // block is refused for.
  void clear() noexcept {
    std::array<Mapping, kSlots> all{};
    std::size_t n = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      while (count_ > 0) all[n++] = pop_oldest();
    }
    for (std::size_t k = 0; k < n; ++k) unmap(all[k]);
  }

  static void unmap(Mapping m) noexcept { munmap(m.base, m.length); }

 private:
  static constexpr std::size_t kSlots = 16;
  static constexpr std::size_t kBytes = std::size_t(256) << 20;

  Mapping pop_oldest() noexcept {
    const Mapping oldest = slots_[0];
    std::move(slots_.begin() + 1, slots_.begin() + std::ptrdiff_t(count_), slots_.begin());
    --count_;
    bytes_ -= oldest.length;
    return oldest;
  }

  std::mutex mutex_;
  std::array<Mapping, kSlots> slots_{};  // the newest last
  std::size_t count_ = 0;
  std::size_t bytes_ = 0;
};

// Never destroyed: a thread may still free a block while the process exits.
Parking& parking() {
  static Parking* const kept = new Parking;
  return *kept;
}

// A fresh mapping; when the kernel refuses, once more after giving back every
// kept mapping.
Mapping map_fresh(std::size_t length) {
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    parking().clear();
    p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
  }
  return {p, length};
}

void* huge_page_aligned(void* p) {
  return reinterpret_cast<void*>((std::uintptr_t(p) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1));
}
}  // namespace

bool StoreBlock::is_mapped(std::size_t bytes) noexcept { return bytes >= kHugePage; }

StoreBlock::StoreBlock(std::size_t bytes) {
  if (!is_mapped(bytes)) {
    data_ = std::malloc(bytes == 0 ? 1 : bytes);
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
  if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  // Whole huge pages from a huge-page boundary on, so that no part of the block
  // is left to small pages; the slack before the boundary is never touched.
  const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  const std::size_t length = rounded + kHugePage;
  Mapping m = parking().take(length);
  const bool fresh = m.base == nullptr;
  if (fresh) m = map_fresh(length);
  mapping_ = m.base;
  mapped_bytes_ = m.length;
  data_ = huge_page_aligned(m.base);
  // Advice only: without huge pages the block works the same, page by page.
  if (fresh) madvise(data_, rounded, MADV_HUGEPAGE);
}

StoreBlock::~StoreBlock() { release(); }

StoreBlock::StoreBlock(StoreBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_bytes_(std::exchange(other.mapped_bytes_, 0)) {}

StoreBlock& StoreBlock::operator=(StoreBlock&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapped_bytes_ = std::exchange(other.mapped_bytes_, 0);
  }
  return *this;
}

void StoreBlock::release() noexcept {
  if (mapping_ != nullptr) {
    parking().keep({mapping_, mapped_bytes_});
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
  const bool mapped = StoreBlock::is_mapped(round_up(cells_, sizeof(double)) + g_bytes);
  const std::size_t flag_bytes = round_up(cells_, mapped ? kHugePage : sizeof(double));
  block_ = StoreBlock(flag_bytes + g_bytes);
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
