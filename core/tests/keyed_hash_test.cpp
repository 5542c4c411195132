#include "quorvantile/keyed_hash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvantile {
namespace {

constexpr SipKeys kSequentialKey{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};

// SipHash-1-3 under the key 00 01 .. 0f of the messages 00, 00 01, .. (the
// layout of the reference SipHash vectors), computed independently; the
// entry for the empty message agrees with the published SipHash-1-3 vector.
constexpr std::uint64_t kSip13Vectors[] = {
    0xabac0158050fc4dcULL, 0xc9f49bf37d57ca93ULL, 0x82cb9b024dc7d44dULL, 0x8bf80ab8e7ddf7fbULL,
    0xcf75576088d38328ULL, 0xdef9d52f49533b67ULL, 0xc50d2b50c59f22a7ULL, 0xd3927d989bb11140ULL,
    0x369095118d299a8eULL, 0x25a48eb36c063de4ULL, 0x79de85ee92ff097fULL, 0x70c118c1f94dc352ULL,
    0x78a384b157b4d9a2ULL, 0x306f760c1229ffa7ULL, 0x605aa111c0f95d34ULL, 0xd320d86d2a519956ULL,
    0xcc4fdd1a7d908b66ULL,
};

TEST(SipHash, ReferenceVectors) {
  unsigned char msg[17];
  for (int i = 0; i < 17; ++i) msg[i] = static_cast<unsigned char>(i);
  for (std::size_t n = 0; n < std::size(kSip13Vectors); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(siphash13(kSequentialKey, msg, n), kSip13Vectors[n]);
  }
}

TEST(SipHash, PublishedSipHash24VectorsCheckTheRoundStructure) {
  // The same code with 2 and 4 rounds must give the SipHash paper's outputs.
  unsigned char msg[15];
  for (int i = 0; i < 15; ++i) msg[i] = static_cast<unsigned char>(i);
  const std::pair<std::size_t, std::uint64_t> cases[] = {
      {0, 0x726fdb47dd0e0e31ULL}, {1, 0x74f839c593dc67fdULL}, {8, 0x93f5f5799a932462ULL}, {15, 0xa129ca6149be45e5ULL}};
  for (auto [n, want] : cases) {
    SipHasher<2, 4> h(kSequentialKey);
    h.write(msg, n);
    EXPECT_EQ(h.finish(), want) << n;
  }
}

TEST(SipHash, ZeroKeyMatchesAnotherImplementation) {
  // CPython 3.11 hashes bytes with SipHash-1-3; with hash randomisation off its
  // keys are zero, which gives these values.
  const std::pair<std::string, std::uint64_t> cases[] = {
      {"a", 0x407448d2b89b1813ULL},
      {"abcdefg", 0x6db12aae9070f506ULL},
      {"abcdefgh", 0x3f7b849c0b8e35eaULL},
      {"hello world, siphash", 0x968e813047249cf5ULL},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(siphash13({0, 0}, text.data(), text.size()), want) << text;
}

TEST(SipHash, SplitWritesEqualOneWrite) {
  unsigned char msg[40];
  for (int i = 0; i < 40; ++i) msg[i] = static_cast<unsigned char>(i * 37 + 1);
  const std::uint64_t whole = siphash13(kSequentialKey, msg, 40);
  for (std::size_t a = 0; a <= 40; a += 3) {
    for (std::size_t b = a; b <= 40; b += 5) {
      SipHasher13 h(kSequentialKey);
      h.write(msg, a);
      h.write(msg + a, b - a);
      h.write(msg + b, 40 - b);
      EXPECT_EQ(h.finish(), whole) << a << " " << b;
    }
  }
  // A word written at an unaligned offset is its eight little-endian bytes.
  SipHasher13 words(kSequentialKey);
  words.write(msg, 3);
  words.write_u64(0x0a09080706050403ULL);
  unsigned char flat[11] = {msg[0], msg[1], msg[2], 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(words.finish(), siphash13(kSequentialKey, flat, 11));
}

TEST(SipHash, FunctorFeedsKeyTypes) {
  // A text hashes as its bytes and one 0xff byte.
  const KeyedHash<std::string> text_hash(kSequentialKey);
  const unsigned char text_bytes[] = {'a', 'b', 0xff};
  EXPECT_EQ(text_hash("ab"), siphash13(kSequentialKey, text_bytes, 3));
  // Node ids and pairs of them hash as 8 little-endian bytes each.
  const KeyedHash<std::size_t> id_hash(kSequentialKey);
  const KeyedHash<std::pair<std::size_t, std::size_t>> pair_hash(kSequentialKey);
  unsigned char id_bytes[16] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(id_hash(1), siphash13(kSequentialKey, id_bytes, 8));
  EXPECT_EQ(pair_hash({1, 2}), siphash13(kSequentialKey, id_bytes, 16));
  EXPECT_NE(pair_hash({1, 2}), pair_hash({2, 1}));
  // The 0xff terminator keeps ("a", "bc") apart from ("ab", "c").
  const KeyedHash<std::pair<std::string, std::string>> texts_hash(kSequentialKey);
  EXPECT_NE(texts_hash({"a", "bc"}), texts_hash({"ab", "c"}));
}

TEST(KeyedSet, EachSetTakesTheNextKeysOfItsThread) {
  const SipKeys first = next_sip_keys();
  KeyedSet<std::size_t> ids;
  KeyedSet<std::pair<std::size_t, std::size_t>> pairs;
  KeyedSet<std::string> words(16);
  const SipKeys after = next_sip_keys();
  EXPECT_EQ(ids.hash_function().keys(), (SipKeys{first.k0 + 1, first.k1}));
  EXPECT_EQ(pairs.hash_function().keys(), (SipKeys{first.k0 + 2, first.k1}));
  EXPECT_EQ(words.hash_function().keys(), (SipKeys{first.k0 + 3, first.k1}));
  EXPECT_EQ(after, (SipKeys{first.k0 + 4, first.k1}));

  // Another thread draws its own pair from the operating system.
  SipKeys other{};
  std::thread([&] { other = next_sip_keys(); }).join();
  EXPECT_NE(other, after);
  EXPECT_NE(other.k1, first.k1);
}

TEST(KeyedSet, MembershipAcrossGrowth) {
  KeyedSet<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t a = 0; a < 300; ++a) {
    for (std::size_t b = a + 1; b < a + 4; ++b) pairs.insert({a, b});
  }
  EXPECT_EQ(pairs.size(), 900u);
  EXPECT_TRUE(pairs.contains({299, 302}));
  EXPECT_FALSE(pairs.contains({302, 299}));
  // Arguments of other types are converted before hashing, so they find the
  // stored keys.
  pairs.insert(std::pair<int, int>{1000, 1001});
  pairs.emplace(1002, 1003);
  EXPECT_TRUE(pairs.contains({1000, 1001}));
  EXPECT_TRUE(pairs.contains(std::pair<int, int>{1002, 1003}));
  KeyedSet<std::size_t> ids;
  ids.insert(5);
  ids.emplace(6u);
  EXPECT_TRUE(ids.contains(5));
  EXPECT_TRUE(ids.contains(6));
  EXPECT_FALSE(ids.contains(7));
  KeyedSet<std::string> words;
  words.insert("cat");
  words.emplace("dog");
  EXPECT_TRUE(words.contains("cat"));
  EXPECT_TRUE(words.contains(std::string("dog")));
  EXPECT_FALSE(words.contains("cats"));
}

}  // namespace
}  // namespace quorvantile
