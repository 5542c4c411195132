#pragma once
// Seeded random graphs and the random stream behind them (also used by the maze).
//
// The stream is ChaCha with 8 rounds keyed from a 64-bit seed. Every draw below is
// fixed word for word: a seed names its graphs and mazes for good, so a change to
// any draw changes what users get for the seeds they have kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "quorvantile/graph/csr.hpp"

namespace quorvantile {

// ---- generators -----------------------------------------------------------
// Undirected graphs over n nodes with unit weights, each pair of nodes at most once.
// Edge counts too large to hold throw std::bad_alloc rather than wrap, and so does
// a node count whose offsets cannot be allocated, before any draw.

// G(n, p): every pair (u < v), in lexicographic order, with one uniform float each;
// the pair is an edge when p exceeds it. Draws n(n - 1)/2 floats whatever p is.
CsrGraph erdos_renyi(std::size_t n, double p, std::uint64_t seed);

// A ring lattice joining each node to its next k/2 nodes, each lattice edge then
// rewired with probability beta to a uniformly drawn node, keeping its smaller end.
// The lattice pairs take their draws in the lattice's order (u ascending, then
// j = 1 ... k/2), and the edges are listed sorted by (u, v), so the seed fixes the
// graph. Stops with "k must be even and < n".
CsrGraph watts_strogatz(std::size_t n, std::size_t k, double beta, std::uint64_t seed);

// Preferential attachment: a clique on the first m nodes, then every new node joins
// m distinct nodes drawn in proportion to their degree, joined in the order they
// were first drawn, so the seed fixes the graph. Stops with "need n > m >= 1".
CsrGraph barabasi_albert(std::size_t n, std::size_t m, std::uint64_t seed);

// One ChaCha block: `input` is the 16-word state (constants, key, counter, nonce),
// `double_rounds` the number of column+diagonal round pairs (4 for ChaCha8).
// The output is the permuted state added word by word to the input.
void chacha_block(const std::array<std::uint32_t, 16>& input, int double_rounds,
                  std::array<std::uint32_t, 16>& out) noexcept;

// The keystream of ChaCha8 (64-bit block counter, 64-bit nonce 0) as 32-bit words.
// Blocks are produced four at a time into a 64-word buffer; a 64-bit draw takes two
// consecutive words, low half first, across a buffer refill if need be.
class ChaCha8Rng {
 public:
  // Key words from eight PCG32 steps over the seed.
  static ChaCha8Rng seed_from_u64(std::uint64_t seed) noexcept;
  explicit ChaCha8Rng(const std::array<std::uint32_t, 8>& key) noexcept;

  std::uint32_t next_u32() noexcept {
    if (index_ >= kBufferWords) refill();
    return buffer_[index_++];
  }
  std::uint64_t next_u64() noexcept {
    const std::uint64_t lo = next_u32();
    const std::uint64_t hi = next_u32();
    return (hi << 32) | lo;
  }

 private:
  static constexpr std::size_t kBufferWords = 64;
  void refill() noexcept;

  std::array<std::uint32_t, 8> key_;
  std::uint64_t block_counter_ = 0;
  std::array<std::uint32_t, kBufferWords> buffer_{};
  std::size_t index_ = kBufferWords;
};

// ---- sampling -------------------------------------------------------------
// Written against any source of next_u32/next_u64 so the rejection rules can be
// checked with scripted words.

// [0, 1) with the top 53 bits of a 64-bit draw.
template <class Rng>
double uniform_float(Rng& rng) {
  return double(rng.next_u64() >> 11) * (1.0 / 9007199254740992.0);
}

// Uniform integer in [0, r), r >= 1: widening multiply, redraw while the low half
// falls above the zone. 64-bit draws.
template <class Rng>
std::uint64_t uniform_below_u64(Rng& rng, std::uint64_t r) {
  const std::uint64_t zone = (r << __builtin_clzll(r)) - 1;
  for (;;) {
    const unsigned __int128 m = (unsigned __int128)rng.next_u64() * r;
    if (std::uint64_t(m) <= zone) return std::uint64_t(m >> 64);
  }
}

// The same with 32-bit draws and a 32-bit zone.
template <class Rng>
std::uint32_t uniform_below_u32(Rng& rng, std::uint32_t r) {
  const std::uint32_t zone = (r << __builtin_clz(r)) - 1;
  for (;;) {
    const std::uint64_t m = std::uint64_t(rng.next_u32()) * r;
    if (std::uint32_t(m) <= zone) return std::uint32_t(m >> 32);
  }
}

// Index of an entry of a non-empty list of `len` entries: the 32-bit form while the
// length fits in 32 bits.
template <class Rng>
std::size_t choice_index(Rng& rng, std::size_t len) {
  if (len <= 0xffffffffULL) return uniform_below_u32(rng, std::uint32_t(len));
  return std::size_t(uniform_below_u64(rng, len));
}

template <class Rng, class T>
const T& choose(Rng& rng, std::span<const T> items) {
  return items[choice_index(rng, items.size())];
}

}  // namespace quorvantile
