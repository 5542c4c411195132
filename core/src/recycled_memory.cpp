#include "quorvantile/recycled_memory.hpp"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace quorvantile::recycled {

namespace {

// A mapping begins on a huge page and spans whole huge pages, so that its start
// and length follow from the block's address and size alone.
std::size_t mapped_length(std::size_t bytes) noexcept { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

struct Mapping {
  void* base = nullptr;
  std::size_t length = 0;
};

// The kept mappings, the newest last.
class Parking {
 public:
  // A kept mapping of exactly `length` bytes, or none.
  void* take(std::size_t length) noexcept {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t k = count_; k-- > 0;) {
      if (slots_[k].length == length) return remove(k).base;
    }
    return nullptr;
  }

  void keep(Mapping m) noexcept {
    if (m.length > kBytes) return unmap(m);
    madvise(m.base, m.length, MADV_FREE);
    std::array<Mapping, kSlots> evicted{};
    std::size_t n_evicted = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      while (count_ == kSlots || bytes_ + m.length > kBytes) evicted[n_evicted++] = remove(0);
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
      while (count_ > 0) all[n++] = remove(0);
    }
    for (std::size_t k = 0; k < n; ++k) unmap(all[k]);
  }

  static void unmap(Mapping m) noexcept { munmap(m.base, m.length); }

  void lock() noexcept { mutex_.lock(); }
  void unlock() noexcept { mutex_.unlock(); }

 private:
  static constexpr std::size_t kSlots = 16;
  static constexpr std::size_t kBytes = std::size_t(256) << 20;

  Mapping remove(std::size_t k) noexcept {
    const Mapping m = slots_[k];
    std::move(slots_.begin() + std::ptrdiff_t(k) + 1, slots_.begin() + std::ptrdiff_t(count_),
              slots_.begin() + std::ptrdiff_t(k));
    --count_;
    bytes_ -= m.length;
    return m;
  }

  std::mutex mutex_;
  std::array<Mapping, kSlots> slots_{};
  std::size_t count_ = 0;
  std::size_t bytes_ = 0;
};

// Never destroyed: a thread may still free a block while the process exits.
Parking& parking() {
  static Parking* const kept = [] {
    auto* p = new Parking;
    // A fork while another thread holds the lock would leave the child's copy
    // locked for good: the forking thread takes it first and lets go on both sides.
    pthread_atfork([] { parking().lock(); }, [] { parking().unlock(); }, [] { parking().unlock(); });
    return p;
  }();
  return *kept;
}

// `length` bytes from a huge-page boundary on: one more huge page is mapped, and
// the slack on either side of the boundary-aligned part is given back.
void* map_aligned(std::size_t length) noexcept {
  const std::size_t padded = length + kHugePage;
  void* p = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const std::uintptr_t start = std::uintptr_t(p);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  if (aligned > start) munmap(p, aligned - start);
  const std::uintptr_t tail = aligned + length;
  if (start + padded > tail) munmap(reinterpret_cast<void*>(tail), start + padded - tail);
  void* block = reinterpret_cast<void*>(aligned);
  // Advice only: without huge pages the block works the same, page by page.
  madvise(block, length, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (!is_mapped(bytes)) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  const std::size_t length = mapped_length(bytes);
  if (void* kept = parking().take(length)) return kept;
  void* p = map_aligned(length);
  if (p == nullptr) {
    parking().clear();
    p = map_aligned(length);
    if (p == nullptr) throw std::bad_alloc();
  }
  return p;
}

void deallocate(void* p, std::size_t bytes) noexcept {
  if (!is_mapped(bytes)) return std::free(p);
  parking().keep({p, mapped_length(bytes)});
}

}  // namespace quorvantile::recycled
