/*
 * Pins the ChaCha block function, and the 8-round generator built on it, to exact keystream words.
 * It then checks the samplers that turn words into floats, bounded integers and list choices.
 * ScriptedWords replays a fixed queue of words and counts 32- and 64-bit draws separately. That
 * lets each sampler test assert the value returned and also how many words of which width were
 * consumed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "quorvantile/domains/graphs.hpp"

using namespace quorvantile;

namespace {

// Hands out fixed words and counts which width was asked for.
struct ScriptedWords {
  std::deque<std::uint64_t> words;
  int u32_draws = 0;
  int u64_draws = 0;
  // An exhausted script records a failure and returns 0 rather than popping an empty deque, so an
  // over-drawing sampler fails the test instead of crashing it.
  std::uint64_t take() {
    EXPECT_FALSE(words.empty()) << "sampler drew more words than scripted";
    if (words.empty()) return 0;
    auto w = words.front();
    words.pop_front();
    return w;
  }
  std::uint32_t next_u32() { ++u32_draws; return std::uint32_t(take()); }
  std::uint64_t next_u64() { ++u64_draws; return take(); }
};

}  // namespace

// The block function against the published ChaCha20 test vector (key 00..1f,
// counter 1, nonce 00000009 0000004a 00000000): the round structure is shared with
// the 8-round stream.
TEST(ChaChaBlock, PublishedTwentyRoundVector) {
  // Laid out as four constant words, eight key words, a block counter at index 12 and three nonce
  // words; the stream test fills the same layout.
  std::array<std::uint32_t, 16> input{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574,
                                      0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c,
                                      0x13121110, 0x17161514, 0x1b1a1918, 0x1f1e1d1c,
                                      0x00000001, 0x09000000, 0x4a000000, 0x00000000};
  std::array<std::uint32_t, 16> out;
  // The round argument counts double rounds: 10 here gives the twenty-round vector, and 4 in the
  // next test gives the 8-round stream.
  chacha_block(input, 10, out);
  const std::array<std::uint32_t, 16> expected{0xe4e7f110, 0x15593bd1, 0x1fdd0f50, 0xc47120a3,
                                               0xc7f4d1c7, 0x0368c033, 0x9aaa2204, 0x4e6cd4c3,
                                               0x466482d2, 0x09aa9f07, 0x05d7c214, 0xa2028bd9,
                                               0xd19c12b5, 0xb94e16de, 0xe883d0cb, 0x4e3c50a2};
  EXPECT_EQ(out, expected);
}

// The stream is the keystream block after block, in counter order, with the four-block
// buffering invisible.
TEST(ChaCha8Rng, StreamIsTheKeystreamInCounterOrder) {
  std::array<std::uint32_t, 8> key{1, 2, 3, 4, 5, 6, 7, 8};
  ChaCha8Rng rng(key);
  std::vector<std::uint32_t> words;
  for (int i = 0; i < 200; ++i) words.push_back(rng.next_u32());

  std::array<std::uint32_t, 16> input{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574, 1, 2, 3, 4, 5, 6, 7, 8};
  // 200 words are twelve and a half 16-word blocks, running past three refills of the 64-word
  // four-block buffer.
  for (std::uint32_t block = 0; block * 16 < 200; ++block) {
    input[12] = block;
    std::array<std::uint32_t, 16> out;
    chacha_block(input, 4, out);
    for (std::uint32_t i = 0; i < 16 && block * 16 + i < 200; ++i)
      ASSERT_EQ(words[block * 16 + i], out[i]) << "block " << block << " word " << i;
  }
}

TEST(ChaCha8Rng, WideDrawsTakeTwoWordsLowFirstAcrossRefills) {
  auto words = ChaCha8Rng::seed_from_u64(99);
  std::vector<std::uint32_t> w;
  for (int i = 0; i < 130; ++i) w.push_back(words.next_u32());

  // Offsets 0 (aligned), 63 (straddles the first refill) and 127 (the second).
  for (int skip : {0, 63, 127}) {
    auto rng = ChaCha8Rng::seed_from_u64(99);
    for (int i = 0; i < skip; ++i) rng.next_u32();
    // Two consecutive stream words are joined with the earlier one as the low half. At skip 63,
    // word 63 comes from the first buffer and word 64 from the refill.
    EXPECT_EQ(rng.next_u64(), (std::uint64_t(w[skip + 1]) << 32) | w[skip]) << "skip " << skip;
    EXPECT_EQ(rng.next_u32(), w[skip + 2]);
  }
}

TEST(ChaCha8Rng, SeedsGiveDistinctRepeatableStreams) {
  auto a = ChaCha8Rng::seed_from_u64(0), b = ChaCha8Rng::seed_from_u64(0), c = ChaCha8Rng::seed_from_u64(1);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    auto x = a.next_u64();
    EXPECT_EQ(x, b.next_u64());
    differs |= x != c.next_u64();
  }
  EXPECT_TRUE(differs);
}

TEST(Sampling, UniformFloatUsesTheTop53Bits) {
  // The top 53 bits are scaled by 2^-53. All ones gives 1 − 2^-53, 2^11 leaves 1 after the shift,
  // 2^11 − 1 leaves 0, and 2^63 leaves 2^52, which is 0.5.
  ScriptedWords src{{0, ~0ULL, 1ULL << 11, (1ULL << 11) - 1, 1ULL << 63}};
  EXPECT_EQ(uniform_float(src), 0.0);
  EXPECT_EQ(uniform_float(src), 1.0 - 0x1p-53);
  EXPECT_EQ(uniform_float(src), 0x1p-53);
  EXPECT_EQ(uniform_float(src), 0.0);
  EXPECT_EQ(uniform_float(src), 0.5);
  EXPECT_EQ(src.u64_draws, 5);
}

// Each row: bound, scripted draws, expected value, draws taken. The low half of the
// product equal to the zone is accepted, one above it is rejected.
TEST(Sampling, IntegerBelowRejectsAboveTheZone) {
  struct Case {
    std::uint64_t r;
    std::vector<std::uint64_t> draws;
    std::uint64_t value;
    int taken;
  };
  // The value is the high half of draw × r. For r = 3, 0x9555555555555555 × 3 =
  // 0x1BFFFFFFFFFFFFFFF, so the high half is 1 and the low half 0xBFFFFFFFFFFFFFFF is the zone,
  // which is accepted. 0x4000000000000000 × 3 has low half 0xC000000000000000, one above the zone,
  // so a second word is drawn.
  const std::vector<Case> wide = {
      {1, {0xdeadbeefULL}, 0, 1},
      {3, {0x9555555555555555ULL}, 1, 1},                          // lo == zone
      {3, {0x4000000000000000ULL, 0x8000000000000000ULL}, 1, 2},  // lo == zone + 1, redraw
      {3, {~0ULL, 0}, 0, 2},
      {1ULL << 40, {0xfedcba9876543210ULL}, 0xfedcba9876543210ULL >> 24, 1},
      {~0ULL, {1, 5}, 4, 2},  // lo = 2^64 - 1 is the one rejected value
  };
  for (const auto& c : wide) {
    ScriptedWords src{{c.draws.begin(), c.draws.end()}};
    EXPECT_EQ(uniform_below_u64(src, c.r), c.value) << "r=" << c.r;
    EXPECT_EQ(src.u64_draws, c.taken) << "r=" << c.r;
    EXPECT_EQ(src.u32_draws, 0);
  }
  // The same rule on 32-bit draws. For r = 0xffffffff, the draw 1 leaves low half 0xffffffff,
  // which is rejected, and the draw 9 gives high half 8.
  const std::vector<Case> narrow = {
      {1, {7}, 0, 1},
      {3, {0x95555555}, 1, 1},
      {3, {0x40000000, 0x80000000}, 1, 2},
      {1u << 20, {0x12345678}, 0x12345, 1},
      {0xffffffff, {1, 9}, 8, 2},
  };
  for (const auto& c : narrow) {
    ScriptedWords src{{c.draws.begin(), c.draws.end()}};
    EXPECT_EQ(uniform_below_u32(src, std::uint32_t(c.r)), c.value) << "r=" << c.r;
    EXPECT_EQ(src.u32_draws, c.taken) << "r=" << c.r;
    EXPECT_EQ(src.u64_draws, 0);
  }
}

TEST(Sampling, ChoiceWidthFollowsTheListLength) {
  // A four-item list fits 32 bits, so one narrow draw is taken: 0x80000000 × 4 = 2^33, high half
  // 2, which is item 30. A length of 2^33 needs a wide draw: 2^63 × 2^33 = 2^96, high half 2^32.
  ScriptedWords src{{0x80000000, 0x8000000000000000ULL}};
  const std::vector<int> items{10, 20, 30, 40};
  EXPECT_EQ(choose(src, std::span<const int>(items)), 30);
  EXPECT_EQ(src.u32_draws, 1);
  EXPECT_EQ(choice_index(src, std::size_t(1) << 33), std::size_t(1) << 32);
  EXPECT_EQ(src.u64_draws, 1);
}
