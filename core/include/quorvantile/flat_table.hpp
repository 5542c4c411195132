#pragma once
// The open-addressing hash map and set of every table that grows during a
// call: node stores, on-path sets, parent maps, the generators' pair sets.
//
// Growth gives the strong guarantee: the larger slot array is allocated before
// anything in the table changes, the entries are moved into it (moves that
// cannot throw), and only then is the old array freed. A table whose growth
// threw std::bad_alloc is exactly as it was and its destructor frees it, so a
// call that runs out of memory gives back everything it built.
//
// Layout (the Swiss-table scheme): one allocation holding a control byte per
// slot, a sentinel, copies of the first 15 control bytes, then the slots. The
// capacity is a power of two minus one. A control byte is kEmpty, kDeleted or
// 7 bits of the entry's mixed hash, so one SSE2 compare over any 16
// consecutive control bytes (the copies let such a window run past the end)
// finds a window's candidates. Probes step by growing multiples of 16 from the
// hash's home slot. Live plus deleted slots stay within 7/8 of the capacity,
// so every probe meets an empty slot.
//
// Erasing marks a slot empty when every 16-byte window holding it also holds
// an empty slot, and deleted otherwise: a probe only ever passes a window with
// no empty slot, so no live key's probe sequence can have passed the slot.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "quorvantile/flat_table_parts.hpp"

namespace quorvantile {

namespace flat_detail {

template <class Policy, class Hash, class Eq, class Alloc>
class Table {
 public:
  using key_type = typename Policy::Key;
  using value_type = typename Policy::Slot;
  using size_type = std::size_t;
  using hasher = Hash;
  using key_equal = Eq;
  using iterator = Iterator<value_type, typename Policy::Ref>;
  using const_iterator = Iterator<const value_type, typename Policy::ConstRef>;

 private:
  using K = key_type;
  using Slot = value_type;
  static_assert(std::is_nothrow_move_constructible_v<Slot>, "growth moves entries and must not fail part-way");
  static_assert(std::is_nothrow_invocable_v<const Hash&, const K&>, "growth rehashes entries and must not fail part-way");
  static constexpr std::size_t kAlign = std::max(kGroup, alignof(Slot));
  struct alignas(kAlign) Block {
    unsigned char bytes[kAlign];
  };
  using BlockAlloc = typename std::allocator_traits<Alloc>::template rebind_alloc<Block>;
  using BlockTraits = std::allocator_traits<BlockAlloc>;
  static constexpr std::size_t npos = std::size_t(-1);
  static constexpr std::size_t kMaxCapacity =
      std::bit_floor(std::size_t(PTRDIFF_MAX) / (sizeof(Slot) + 1) / 2) - 1;

 public:
  // The constructors that can throw delegate first, so that the destructor
  // frees whatever they built before throwing.
  Table() = default;
  explicit Table(std::size_t n, const Hash& hash = Hash(), const Eq& eq = Eq(), const Alloc& alloc = Alloc())
      : Table(std::in_place, hash, eq, BlockAlloc(alloc)) {
    reserve(n);
  }
  Table(std::initializer_list<Slot> items) : Table(std::in_place, Hash(), Eq(), BlockAlloc()) {
    reserve(items.size());
    for (const Slot& s : items) insert(s);
  }
  Table(const Table& other) : Table(std::in_place, other.hash_, other.eq_, other.alloc_) {
    reserve(other.size_);
    for (const Slot& s : other) insert(s);
  }
  Table(Table&& other) noexcept
      : ctrl_(std::exchange(other.ctrl_, empty_ctrl())),
        slots_(std::exchange(other.slots_, nullptr)),
        cap_(std::exchange(other.cap_, 0)),
        size_(std::exchange(other.size_, 0)),
        growth_left_(std::exchange(other.growth_left_, 0)),
        hash_(other.hash_),
        eq_(other.eq_),
        alloc_(other.alloc_) {}
  Table& operator=(Table other) noexcept {
    swap(other);
    return *this;
  }
  ~Table() { release(); }

  void swap(Table& other) noexcept {
    std::swap(ctrl_, other.ctrl_);
    std::swap(slots_, other.slots_);
    std::swap(cap_, other.cap_);
    std::swap(size_, other.size_);
    std::swap(growth_left_, other.growth_left_);
    std::swap(hash_, other.hash_);
    std::swap(eq_, other.eq_);
    std::swap(alloc_, other.alloc_);
  }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t capacity() const noexcept { return cap_; }
  static constexpr std::size_t max_size() noexcept { return max_load(kMaxCapacity); }
  const Hash& hash_function() const noexcept { return hash_; }

  iterator begin() noexcept { return iterator::first_from(ctrl_, slots_); }
  iterator end() noexcept { return {ctrl_ + cap_, slots_ + cap_}; }
  const_iterator begin() const noexcept { return const_iterator::first_from(ctrl_, slots_); }
  const_iterator end() const noexcept { return {ctrl_ + cap_, slots_ + cap_}; }

  iterator find(const K& key) noexcept { return at_index(find_index(key, mix(hash_(key)))); }
  const_iterator find(const K& key) const noexcept { return at_index(find_index(key, mix(hash_(key)))); }
  bool contains(const K& key) const noexcept { return find_index(key, mix(hash_(key))) != npos; }

  // Room for n entries without growing.
  void reserve(std::size_t n) {
    if (n > max_load(cap_)) rebuild(capacity_for(n));
  }
  void clear() noexcept {
    destroy_all();
    if (cap_ != 0) reset_ctrl(ctrl_, cap_);
    size_ = 0;
    growth_left_ = max_load(cap_);
  }

  std::size_t erase(const K& key) noexcept {
    const std::size_t i = find_index(key, mix(hash_(key)));
    if (i == npos) return 0;
    std::destroy_at(slots_ + i);
    --size_;
    // The run of non-empty bytes through i, counted both ways from i.
    const std::uint32_t after = Group(ctrl_ + i).empties();
    const std::uint32_t before = Group(ctrl_ + ((i - kGroup) & cap_)).empties();
    const bool in_short_run = after != 0 && before != 0 &&
                              std::countr_zero(after) + std::countl_zero(std::uint16_t(before)) < int(kGroup);
    set_ctrl(ctrl_, cap_, i, in_short_run ? kEmpty : kDeleted);
    if (in_short_run) ++growth_left_;
    return 1;
  }

  std::pair<iterator, bool> insert(const Slot& s) { return emplace_key(Policy::key(s), s); }
  std::pair<iterator, bool> insert(Slot&& s) { return emplace_key(Policy::key(s), std::move(s)); }

  // Sets: builds the key, then inserts it.
  template <class... Args>
    requires std::is_same_v<Slot, K>
  std::pair<iterator, bool> emplace(Args&&... args) {
    return insert(K(std::forward<Args>(args)...));
  }

  // Maps: an entry is built only when the key is new.
  template <class... Args>
    requires(!std::is_same_v<Slot, K>)
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    return emplace_key(key, std::piecewise_construct, std::forward_as_tuple(key),
                       std::forward_as_tuple(std::forward<Args>(args)...));
  }
  template <class V>
    requires(!std::is_same_v<Slot, K>)
  std::pair<iterator, bool> emplace(const K& key, V&& value) {
    return try_emplace(key, std::forward<V>(value));
  }
  template <class S = Slot>
    requires(!std::is_same_v<S, K>)
  typename S::second_type& operator[](const K& key) {
    return try_emplace(key).first->second;
  }
  template <class S = Slot>
    requires(!std::is_same_v<S, K>)
  const typename S::second_type& at(const K& key) const {
    const std::size_t i = find_index(key, mix(hash_(key)));
    if (i == npos) throw std::out_of_range("key not in table");
    return slots_[i].second;
  }

 private:
  Table(std::in_place_t, const Hash& hash, const Eq& eq, const BlockAlloc& alloc)
      : hash_(hash), eq_(eq), alloc_(alloc) {}

  static Ctrl* empty_ctrl() noexcept { return const_cast<Ctrl*>(kEmptyGroup); }
  static constexpr std::size_t max_load(std::size_t cap) noexcept { return cap - cap / 8; }
  static Ctrl tag(std::uint64_t m) noexcept { return static_cast<Ctrl>(m & 0x7F); }
  static std::size_t ctrl_bytes(std::size_t cap) noexcept { return cap + 1 + kCloned; }
  static std::size_t slot_offset(std::size_t cap) noexcept {
    return (ctrl_bytes(cap) + alignof(Slot) - 1) & ~(alignof(Slot) - 1);
  }
  static std::size_t blocks(std::size_t cap) noexcept {
    return (slot_offset(cap) + cap * sizeof(Slot) + kAlign - 1) / kAlign;
  }
  static std::size_t capacity_for(std::size_t n) {
    if (n > max_size()) throw std::bad_alloc();
    std::size_t cap = kCloned;
    while (max_load(cap) < n) cap = cap * 2 + 1;
    return cap;
  }

  iterator at_index(std::size_t i) noexcept { return i == npos ? end() : iterator(ctrl_ + i, slots_ + i); }
  const_iterator at_index(std::size_t i) const noexcept {
    return i == npos ? end() : const_iterator(ctrl_ + i, slots_ + i);
  }

  // Writes control byte i and its copy past the sentinel (for i < 15).
  static void set_ctrl(Ctrl* ctrl, std::size_t cap, std::size_t i, Ctrl c) noexcept {
    ctrl[i] = c;
    ctrl[((i - kCloned) & cap) + kCloned] = c;
  }
  static void reset_ctrl(Ctrl* ctrl, std::size_t cap) noexcept {
    std::memset(ctrl, static_cast<std::uint8_t>(kEmpty), ctrl_bytes(cap));
    ctrl[cap] = kSentinel;
  }

  // The probe sequence of a hash: windows of 16 control bytes from the home
  // slot, each step 16 slots longer than the one before.
  struct Probe {
    std::size_t pos, step = 0;
    Probe(std::uint64_t m, std::size_t cap) noexcept : pos((m >> 7) & cap) {}
    void next(std::size_t cap) noexcept {
      step += kGroup;
      pos = (pos + step) & cap;
    }
  };

  std::size_t find_index(const K& key, std::uint64_t m) const noexcept {
    const Group::Pattern t = Group::pattern(tag(m));
    for (Probe p(m, cap_);; p.next(cap_)) {
      const Group group(ctrl_ + p.pos);
      for (std::uint32_t bits = group.match(t); bits != 0; bits &= bits - 1) {
        const std::size_t i = (p.pos + std::size_t(std::countr_zero(bits))) & cap_;
        if (eq_(Policy::key(slots_[i]), key)) [[likely]] return i;
      }
      if (group.empties() != 0) [[likely]] return npos;
    }
  }
  // The first empty or deleted slot on m's probe sequence.
  static std::size_t free_index(const Ctrl* ctrl, std::size_t cap, std::uint64_t m) noexcept {
    for (Probe p(m, cap);; p.next(cap)) {
      const std::uint32_t bits = Group(ctrl + p.pos).frees();
      if (bits != 0) [[likely]] return (p.pos + std::size_t(std::countr_zero(bits))) & cap;
    }
  }

  // Finds the key, or builds an entry from args in a free slot. Growing first
  // (if needed), and unmarking the slot if building fails, keeps the table as
  // it was when either throws.
  template <class... Args>
  std::pair<iterator, bool> emplace_key(const K& key, Args&&... args) {
    const std::uint64_t m = mix(hash_(key));
    if (std::size_t i = find_index(key, m); i != npos) return {at_index(i), false};
    std::size_t i = free_index(ctrl_, cap_, m);
    if (growth_left_ == 0 && ctrl_[i] != kDeleted) {  // also the table without storage
      grow();
      i = free_index(ctrl_, cap_, m);
    }
    // The control byte is written before the slot: a later probe reading it
    // then waits only for this store, not for the slot's (often a cache miss).
    const Ctrl was = ctrl_[i];
    set_ctrl(ctrl_, cap_, i, tag(m));
    try {
      ::new (static_cast<void*>(slots_ + i)) Slot(std::forward<Args>(args)...);
    } catch (...) {
      set_ctrl(ctrl_, cap_, i, was);
      throw;
    }
    if (was == kEmpty) --growth_left_;
    ++size_;
    return {at_index(i), true};
  }

  // Doubles, or rebuilds at the same size when deleted slots hold at least
  // half of the load.
  void grow() {
    if (cap_ != 0 && size_ < max_load(cap_) / 2) return rebuild(cap_);
    if (cap_ >= kMaxCapacity) throw std::bad_alloc();
    rebuild(cap_ == 0 ? kCloned : cap_ * 2 + 1);
  }

  void rebuild(std::size_t cap) {
    Block* fresh = BlockTraits::allocate(alloc_, blocks(cap));  // the only step that can throw
    auto* ctrl = reinterpret_cast<Ctrl*>(fresh);
    auto* slots = reinterpret_cast<Slot*>(reinterpret_cast<unsigned char*>(fresh) + slot_offset(cap));
    reset_ctrl(ctrl, cap);
    for (std::size_t i = 0; i < cap_; ++i) {
      if (is_free(ctrl_[i])) continue;
      const std::uint64_t m = mix(hash_(Policy::key(slots_[i])));
      const std::size_t j = free_index(ctrl, cap, m);
      set_ctrl(ctrl, cap, j, tag(m));
      ::new (static_cast<void*>(slots + j)) Slot(std::move(slots_[i]));
      std::destroy_at(slots_ + i);
    }
    deallocate();
    ctrl_ = ctrl;
    slots_ = slots;
    cap_ = cap;
    growth_left_ = max_load(cap) - size_;
  }

  void destroy_all() noexcept {
    if constexpr (!std::is_trivially_destructible_v<Slot>) {
      for (std::size_t i = 0; i < cap_; ++i) {
        if (!is_free(ctrl_[i])) std::destroy_at(slots_ + i);
      }
    }
  }
  void deallocate() noexcept {
    if (cap_ != 0) BlockTraits::deallocate(alloc_, reinterpret_cast<Block*>(ctrl_), blocks(cap_));
  }
  void release() noexcept {
    destroy_all();
    deallocate();
  }

  Ctrl* ctrl_ = empty_ctrl();
  Slot* slots_ = nullptr;
  std::size_t cap_ = 0;  // 2^k - 1, or 0 before the first allocation; also the index mask
  std::size_t size_ = 0;
  std::size_t growth_left_ = 0;
  [[no_unique_address]] Hash hash_{};
  [[no_unique_address]] Eq eq_{};
  [[no_unique_address]] BlockAlloc alloc_{};
};

}  // namespace flat_detail

template <class K, class V, class Hash, class Eq = std::equal_to<K>, class Alloc = std::allocator<std::pair<K, V>>>
using FlatMap = flat_detail::Table<flat_detail::MapPolicy<K, V>, Hash, Eq, Alloc>;

template <class K, class Hash, class Eq = std::equal_to<K>, class Alloc = std::allocator<K>>
using FlatSet = flat_detail::Table<flat_detail::SetPolicy<K>, Hash, Eq, Alloc>;

}  // namespace quorvantile
