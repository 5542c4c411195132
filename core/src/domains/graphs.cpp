#include "quorvantile/domains/graphs.hpp"

namespace quorvantile {

namespace {

constexpr std::uint32_t rotl32(std::uint32_t x, int r) noexcept { return (x << r) | (x >> (32 - r)); }

inline void quarter_round(std::array<std::uint32_t, 16>& s, int a, int b, int c, int d) noexcept {
  s[a] += s[b]; s[d] = rotl32(s[d] ^ s[a], 16);
  s[c] += s[d]; s[b] = rotl32(s[b] ^ s[c], 12);
  s[a] += s[b]; s[d] = rotl32(s[d] ^ s[a], 8);
  s[c] += s[d]; s[b] = rotl32(s[b] ^ s[c], 7);
}

}  // namespace

void chacha_block(const std::array<std::uint32_t, 16>& input, int double_rounds,
                  std::array<std::uint32_t, 16>& out) noexcept {
  out = input;
  for (int i = 0; i < double_rounds; ++i) {
    quarter_round(out, 0, 4, 8, 12);
    quarter_round(out, 1, 5, 9, 13);
    quarter_round(out, 2, 6, 10, 14);
    quarter_round(out, 3, 7, 11, 15);
    quarter_round(out, 0, 5, 10, 15);
    quarter_round(out, 1, 6, 11, 12);
    quarter_round(out, 2, 7, 8, 13);
    quarter_round(out, 3, 4, 9, 14);
  }
  for (int i = 0; i < 16; ++i) out[i] += input[i];
}

ChaCha8Rng ChaCha8Rng::seed_from_u64(std::uint64_t seed) noexcept {
  std::array<std::uint32_t, 8> key{};
  std::uint64_t s = seed;
  for (auto& word : key) {
    s = s * 0x5851f42d4c957f2dULL + 0xa17654e46fbe17f3ULL;
    const auto x = std::uint32_t(((s >> 18) ^ s) >> 27);
    const int r = int(s >> 59);
    word = (x >> r) | (x << ((32 - r) & 31));
  }
  return ChaCha8Rng(key);
}

ChaCha8Rng::ChaCha8Rng(const std::array<std::uint32_t, 8>& key) noexcept : key_(key) {}

void ChaCha8Rng::refill() noexcept {
  // "expand 32-byte k"
  std::array<std::uint32_t, 16> input{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
  for (int i = 0; i < 8; ++i) input[4 + i] = key_[i];
  std::array<std::uint32_t, 16> block;
  for (std::size_t b = 0; b < kBufferWords / 16; ++b) {
    input[12] = std::uint32_t(block_counter_);
    input[13] = std::uint32_t(block_counter_ >> 32);
    chacha_block(input, 4, block);
    for (int i = 0; i < 16; ++i) buffer_[b * 16 + i] = block[i];
    ++block_counter_;
  }
  index_ = 0;
}

}  // namespace quorvantile
