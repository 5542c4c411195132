#pragma once
// SipHash-1-3 under per-set random keys, for hash sets that hold what a caller
// hands in. The word ladder's dictionary is one: with keys no one can predict, a
// hostile word list cannot pile its words onto a few slots and slow the table.
// Such sets answer membership only. Nothing may follow their iteration order,
// which changes from set to set and process to process: a seeded generator that
// did so would give a different graph for the same seed.
//
// Keys: each thread draws one key pair from the operating system's randomness
// when it first needs one; every new set takes the thread's current pair, and
// the first key of the thread's pair then grows by one. So every set made on a
// thread has its own keys.
//
//   KeyedSet<std::pair<std::size_t, std::size_t>> pairs;   // fresh keys
//   KeyedSet<std::size_t> ids;                               // the next keys

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "quorvantile/flat_table.hpp"

namespace quorvantile {

struct SipKeys {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  friend bool operator==(const SipKeys&, const SipKeys&) = default;
};

// Streaming SipHash-c-d over a byte sequence. Writes may be split anywhere: the
// result depends only on the concatenated bytes.
template <int C, int D>
class SipHasher {
 public:
  explicit SipHasher(SipKeys keys) noexcept
      : v0_(keys.k0 ^ 0x736f6d6570736575ULL),
        v1_(keys.k1 ^ 0x646f72616e646f6dULL),
        v2_(keys.k0 ^ 0x6c7967656e657261ULL),
        v3_(keys.k1 ^ 0x7465646279746573ULL) {}

  void write(const void* data, std::size_t len) noexcept {
    const auto* p = static_cast<const unsigned char*>(data);
    length_ += len;
    // Top up a partial word first.
    while (ntail_ != 0 && len != 0) {
      tail_ |= std::uint64_t(*p++) << (8 * ntail_);
      --len;
      if (++ntail_ == 8) {
        compress(tail_);
        tail_ = 0;
        ntail_ = 0;
      }
    }
    for (; len >= 8; len -= 8, p += 8) compress(load_le(p));
    for (; len != 0; --len) tail_ |= std::uint64_t(*p++) << (8 * ntail_++);
  }

  // Eight little-endian bytes.
  void write_u64(std::uint64_t word) noexcept {
    if (ntail_ == 0) {
      length_ += 8;
      compress(word);
      return;
    }
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
    write(bytes, 8);
  }

  std::uint64_t finish() const noexcept {
    SipHasher s = *this;
    const std::uint64_t last = (std::uint64_t(s.length_ & 0xff) << 56) | s.tail_;
    s.v3_ ^= last;
    for (int i = 0; i < C; ++i) s.round();
    s.v0_ ^= last;
    s.v2_ ^= 0xff;
    for (int i = 0; i < D; ++i) s.round();
    return s.v0_ ^ s.v1_ ^ s.v2_ ^ s.v3_;
  }

 private:
  static std::uint64_t load_le(const unsigned char* p) noexcept {
    std::uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w |= std::uint64_t(p[i]) << (8 * i);
    return w;
  }
  void round() noexcept {
    v0_ += v1_;
    v1_ = std::rotl(v1_, 13);
    v1_ ^= v0_;
    v0_ = std::rotl(v0_, 32);
    v2_ += v3_;
    v3_ = std::rotl(v3_, 16);
    v3_ ^= v2_;
    v0_ += v3_;
    v3_ = std::rotl(v3_, 21);
    v3_ ^= v0_;
    v2_ += v1_;
    v1_ = std::rotl(v1_, 17);
    v1_ ^= v2_;
    v2_ = std::rotl(v2_, 32);
  }
  void compress(std::uint64_t m) noexcept {
    v3_ ^= m;
    for (int i = 0; i < C; ++i) round();
    v0_ ^= m;
  }

  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;  // bytes not yet compressed, little-endian
  int ntail_ = 0;
  std::uint64_t length_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;

// One-shot SipHash-1-3 of a byte string.
std::uint64_t siphash13(SipKeys keys, const void* data, std::size_t len) noexcept;

// The calling thread's current key pair; its first key then grows by one.
// Stops the call when the operating system gives no randomness at all.
SipKeys next_sip_keys();

// How a value is fed to the hasher. Integers as their little-endian bytes,
// text as its bytes and a 0xff terminator (no UTF-8 text contains 0xff, so
// composites of several texts stay unambiguous), pairs as first then second.
template <class T>
  requires std::integral<T>
void sip_feed(SipHasher13& h, T value) noexcept {
  if constexpr (sizeof(T) == 8) {
    h.write_u64(std::uint64_t(value));
  } else {
    unsigned char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      bytes[i] = static_cast<unsigned char>(std::make_unsigned_t<T>(value) >> (8 * i));
    }
    h.write(bytes, sizeof(T));
  }
}
inline void sip_feed(SipHasher13& h, std::string_view text) noexcept {
  h.write(text.data(), text.size());
  const unsigned char end = 0xff;
  h.write(&end, 1);
}
inline void sip_feed(SipHasher13& h, const std::string& text) noexcept { sip_feed(h, std::string_view(text)); }
template <class A, class B>
void sip_feed(SipHasher13& h, const std::pair<A, B>& p) noexcept {
  sip_feed(h, p.first);
  sip_feed(h, p.second);
}

// The hash functor of a keyed set of T. A default-constructed functor takes
// the thread's next keys, so every default-constructed set is keyed afresh.
// It hashes only T itself: the table may hand it whatever argument an insert
// was called with, and converting that to T first keeps equal keys hashing
// equally (a pair of ints must hash as the pair of words it becomes).
template <class T>
class KeyedHash {
 public:
  KeyedHash() : keys_(next_sip_keys()) {}
  explicit KeyedHash(SipKeys keys) noexcept : keys_(keys) {}

  std::size_t operator()(const T& value) const noexcept {
    SipHasher13 h(keys_);
    sip_feed(h, value);
    return std::size_t(h.finish());
  }

  SipKeys keys() const noexcept { return keys_; }

 private:
  SipKeys keys_;
};

// A hash set keyed with the thread's next keys when constructed.
template <class T>
using KeyedSet = FlatSet<T, KeyedHash<T>>;

}  // namespace quorvantile
