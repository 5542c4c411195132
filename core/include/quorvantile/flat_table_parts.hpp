#pragma once
// The pieces of the hash tables in flat_table.hpp below the table itself:
// control bytes, the 16-byte window that matches them, the hash mixer, and
// the iterator.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvantile::flat_detail {


inline constexpr std::size_t kGroup = 16;
inline constexpr std::size_t kCloned = kGroup - 1;
// A control byte. Its own type (not a character type) so that writing one
// does not make the compiler assume that any other memory changed.
enum class Ctrl : std::int8_t {};
// These order as kEmpty < kDeleted < kSentinel < every hash tag (0-127).
inline constexpr Ctrl kEmpty{-128};
inline constexpr Ctrl kDeleted{-2};
// Follows the last slot's control byte: iteration stops there, and probing
// neither matches it nor takes it as free.
inline constexpr Ctrl kSentinel{-1};
// The control bytes of a table with no storage: its end, then a window in
// which every probe ends at once.
inline const Ctrl kEmptyGroup[kGroup] = {
    kSentinel, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,
    kEmpty,    kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
inline bool is_free(Ctrl c) noexcept { return c < kSentinel; }

// Spreads the hash over all 64 bits. The Fx hash ends in a multiply, whose low
// bits depend only on the low bits of its input; folding the two halves of a
// full 128-bit product lets every bit of the hash reach the slot and tag bits.
inline std::uint64_t mix(std::uint64_t h) noexcept {
  const unsigned __int128 p = static_cast<unsigned __int128>(h) * 0x9E3779B97F4A7C15ULL;
  return std::uint64_t(p) ^ std::uint64_t(p >> 64);
}

// A window of 16 control bytes, each query a bit mask over its slots.
class Group {
 public:
#if defined(__SSE2__)
  explicit Group(const Ctrl* ctrl) noexcept
      : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ctrl))) {}
  // A control byte in every lane, spread from a 32-bit word: the compiler
  // may build _mm_set1_epi8's vector by spilling the byte and reading back 32
  // bits, a load the store buffer cannot forward, which then waits behind
  // every pending store (the slot writes of recent inserts, often misses).
  using Pattern = __m128i;
  static Pattern pattern(Ctrl c) noexcept {
    return _mm_set1_epi32(int(std::uint32_t(std::uint8_t(c)) * 0x01010101u));
  }
  std::uint32_t match(Pattern p) const noexcept {
    return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, p)));
  }
  // Empty or deleted.
  std::uint32_t frees() const noexcept {
    return std::uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(kSentinel)), bytes_)));
  }

 private:
  __m128i bytes_;
#else
  explicit Group(const Ctrl* ctrl) noexcept : ctrl_(ctrl) {}
  using Pattern = Ctrl;
  static Pattern pattern(Ctrl c) noexcept { return c; }
  std::uint32_t match(Pattern tag) const noexcept {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kGroup; ++i) bits |= std::uint32_t(ctrl_[i] == tag) << i;
    return bits;
  }
  std::uint32_t frees() const noexcept {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kGroup; ++i) bits |= std::uint32_t(is_free(ctrl_[i])) << i;
    return bits;
  }

 private:
  const Ctrl* ctrl_;
#endif

 public:
  std::uint32_t empties() const noexcept { return match(pattern(kEmpty)); }
};

template <class K>
struct SetPolicy {
  using Key = K;
  using Slot = K;
  using Ref = const K&;
  using ConstRef = const K&;
  static const K& key(const Slot& s) noexcept { return s; }
};

// Map entries are pairs with a mutable key, so that growth can move them;
// callers never change a key in place.
template <class K, class V>
struct MapPolicy {
  using Key = K;
  using Slot = std::pair<K, V>;
  using Ref = Slot&;
  using ConstRef = const Slot&;
  static const K& key(const Slot& s) noexcept { return s.first; }
};

template <class Slot, class Ref>
class Iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_cvref_t<Ref>;
  using difference_type = std::ptrdiff_t;
  using reference = Ref;
  using pointer = std::remove_reference_t<Ref>*;

  Iterator() = default;
  // At a live slot, or at the end (whose control byte is kSentinel).
  Iterator(const Ctrl* ctrl, Slot* slot) noexcept : ctrl_(ctrl), slot_(slot) {}
  // At the first live slot from ctrl on.
  static Iterator first_from(const Ctrl* ctrl, Slot* slot) noexcept {
    Iterator it(ctrl, slot);
    it.skip_free();
    return it;
  }
  // iterator to const_iterator
  template <class S, class R>
    requires(!std::is_same_v<S, Slot> && std::is_convertible_v<Slot*, S*>)
  operator Iterator<S, R>() const noexcept {
    return Iterator<S, R>(ctrl_, slot_);
  }

  reference operator*() const noexcept { return *slot_; }
  pointer operator->() const noexcept { return slot_; }
  Iterator& operator++() noexcept {
    ++ctrl_;
    ++slot_;
    skip_free();
    return *this;
  }
  Iterator operator++(int) noexcept {
    Iterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.ctrl_ == b.ctrl_; }

 private:
  void skip_free() noexcept {
    for (; is_free(*ctrl_); ++ctrl_) ++slot_;
  }
  const Ctrl* ctrl_ = nullptr;
  Slot* slot_ = nullptr;
};

}  // namespace quorvantile::flat_detail
