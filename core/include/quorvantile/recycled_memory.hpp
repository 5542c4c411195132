#pragma once
// Memory for the node store of a grid search, large and made for every call.
// Blocks of 2 MiB and more are mapped from the kernel in whole huge pages (fewer
// page faults), and a freed one is kept for the next block of the same size
// instead of unmapped: the kernel zeroes every page of a fresh mapping, and with
// searches running side by side that zeroing scaled worse than the searches.
// Smaller blocks come from the allocator. (The grid's own arrays stay with the
// allocator too: after its first large free, malloc keeps blocks of that size in
// its heaps, and the search's smaller vectors profit from that as well.)
//
// At most 16 mappings and 256 MiB are kept, the oldest unmapped first; kept ones
// are marked MADV_FREE, so the kernel may take their pages back when memory runs
// short. The content of a block is therefore unspecified: its owner fills it in.
#include <cstddef>
#include <utility>

namespace quorvantile {

namespace recycled {
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Whether a block of this size is mapped (and begins on a huge page).
inline bool is_mapped(std::size_t bytes) noexcept { return bytes >= kHugePage; }
// Throws std::bad_alloc when the memory cannot be had.
void* allocate(std::size_t bytes);
// `bytes` as given to `allocate`.
void deallocate(void* p, std::size_t bytes) noexcept;
}  // namespace recycled

// One block, owned.
class RecycledBlock {
 public:
  RecycledBlock() noexcept = default;
  explicit RecycledBlock(std::size_t bytes) : data_(recycled::allocate(bytes)), bytes_(bytes) {}
  ~RecycledBlock() { release(); }
  RecycledBlock(RecycledBlock&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
  RecycledBlock& operator=(RecycledBlock&& other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
  }

  void* data() const noexcept { return data_; }

 private:
  void release() noexcept {
    if (data_ != nullptr) recycled::deallocate(std::exchange(data_, nullptr), bytes_);
  }
  void* data_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace quorvantile
