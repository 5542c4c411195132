#include "quorvantile/puzzles/wordladder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvantile/search.hpp"

namespace quorvantile {
namespace {

using Succ = Successors<Word>;

Succ unit_steps(std::initializer_list<const char*> words) {
  Succ out;
  for (const char* w : words) out.emplace_back(w, 1.0);
  return out;
}

TEST(WordLadder, SuccessorsByPositionThenLetter) {
  const WordLadder ladder({"cat", "cot", "cut", "bat", "dog"});
  EXPECT_EQ(ladder.neighbors("cat"), unit_steps({"bat", "cot", "cut"}));
  EXPECT_EQ(ladder.neighbors("dog"), Succ{});
  // Only same-length words are ever reached; a word is never its own successor.
  const WordLadder lengths({"ca", "cats", "cat", "caz"});
  EXPECT_EQ(lengths.neighbors("cat"), unit_steps({"caz"}));

  Succ out = unit_steps({"keep"});
  ladder.neighbors_into("cot", out);
  EXPECT_EQ(out, unit_steps({"keep", "cat", "cut"}));
  EXPECT_EQ(node_index(ladder, Word("cat")), std::nullopt);
}

TEST(WordLadder, EmptyCases) {
  EXPECT_EQ(WordLadder({"a", "b", ""}).neighbors(""), Succ{});
  EXPECT_EQ(WordLadder(std::vector<std::string>{}).neighbors("cat"), Succ{});
  // The empty text and texts of any character stay in the dictionary.
  const WordLadder kept({"", "a b", "x1"});
  EXPECT_EQ(kept.words.size(), 3u);
  EXPECT_TRUE(kept.words.contains(""));
  EXPECT_EQ(kept.neighbors("a c"), unit_steps({"a b"}));
  EXPECT_EQ(kept.neighbors("y1"), unit_steps({"x1"}));
}

TEST(WordLadder, MultibyteWords) {
  // "é" is two bytes: no variant at either, but the ASCII positions still work.
  WordLadder ladder({"caf\xc3\xa9", "cif\xc3\xa9", "caf\xc3\x61"});
  EXPECT_EQ(ladder.neighbors("caf\xc3\xa9"), unit_steps({"cif\xc3\xa9"}));
  // An ill-formed word is checked candidate by candidate: only replacing its
  // stray byte gives well-formed text, and ill-formed entries are never reached.
  ladder.words.insert("cafa\xa9");
  ladder.words.insert("cafbz");
  EXPECT_EQ(ladder.neighbors("cafb\xa9"), unit_steps({"cafbz"}));
}

TEST(WordLadder, LowerCasing) {
  const WordLadder ladder({"Cat", "CAT", "dog"});
  EXPECT_EQ(ladder.words.size(), 2u);
  EXPECT_TRUE(ladder.words.contains("cat"));
  EXPECT_TRUE(ladder.words.contains("dog"));

  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {"Cat", "cat"},
      {"\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9"},                            // ÉTÉ -> été
      {"\xce\xa3\xce\x91\xce\xa3", "\xcf\x83\xce\xb1\xcf\x82"},              // ΣΑΣ -> σας (final sigma)
      {"\xce\xa3", "\xcf\x83"},                                              // a lone Σ is not final
      {"\xce\x9f\xce\xa3 \xce\x91", "\xce\xbf\xcf\x82 \xce\xb1"},            // ΟΣ Α -> ος α
      {"\xc4\xb0", "i\xcc\x87"},                                             // İ -> i + combining dot: two characters
      {"I", "i"},                                                            // root locale, not Turkish
      {"\xe1\xba\x9e", "\xc3\x9f"},                                          // ẞ -> ß
      {"", ""},
      {"1 2!", "1 2!"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_lower(c.in), c.want) << c.in;
  // A text that grows when lower-cased.
  std::string many;
  for (int i = 0; i < 100; ++i) many += "\xc4\xb0";
  std::string want;
  for (int i = 0; i < 100; ++i) want += "i\xcc\x87";
  EXPECT_EQ(to_lower(many), want);
  EXPECT_TRUE(WordLadder({many}).words.contains(want));
}

TEST(WordLadder, Hamming) {
  const LadderHamming h;
  EXPECT_EQ(h.estimate("cold", "warm"), 4.0);
  EXPECT_EQ(h.estimate("cat", "cot"), 1.0);
  EXPECT_EQ(h.estimate("cats", "cat"), 0.0);
  EXPECT_EQ(h.estimate("", "abc"), 0.0);
}

TEST(WordLadder, Utf8Validation) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},           {"abc", true},        {"\xc3\xa9", true},      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x99\x82", true}, {"\xf4\x8f\xbf\xbf", true},
      {"\xc3", false},      {"\xa9", false},      {"\xc0\xaf", false},     {"\xe0\x80\xaf", false},
      {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false}, {"\xf5\x80\x80\x80", false}, {"\xe2\x82", false},
  };
  for (auto [text, want] : cases) EXPECT_EQ(is_valid_utf8(text), want) << ::testing::PrintToString(std::string(text));
}

TEST(WordLadder, BfsClimbsTheLadder) {
  WordLadder ladder({"COLD", "cord", "card", "ward", "warm", "worm", "word", "wore", "core"});
  const Algorithm bfs{};
  auto r = search_with_options(ladder, Word("cold"), Word("warm"), bfs, LadderHamming{}, SearchOptions{});
  ASSERT_TRUE(r.found());
  EXPECT_EQ(r.cost, 4.0);
  // "word" (position 0) comes before "card" (position 1) among the successors of "cord".
  EXPECT_EQ(*r.path, (std::vector<Word>{"cold", "cord", "word", "ward", "warm"}));
  const Algorithm astar{1.0, 1.0, FrontierKind::Priority};
  auto a = search_with_options(ladder, Word("cold"), Word("warm"), astar, LadderHamming{}, SearchOptions{});
  EXPECT_EQ(a.cost, 4.0);
}

}  // namespace
}  // namespace quorvantile
