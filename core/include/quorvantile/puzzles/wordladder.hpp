#pragma once
// Word ladders: the successors of a word are the dictionary words that differ
// from it by one lower-case ASCII letter substituted at one byte position.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quorvantile/keyed_hash.hpp"
#include "quorvantile/puzzles/differing.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

// The Unicode default full lower-case mapping of a UTF-8 text (root locale:
// one character may become several, and a capital sigma takes its final form
// at the end of a word).
std::string to_lower(std::string_view text);

// Whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes) noexcept;

class WordLadder {
 public:
  using Node = Word;
  static constexpr bool kNeighborsFillsInto = true;  // neighbors() is neighbors_into() on a new list

  // The dictionary holds every text lower-cased; duplicates collapse, nothing is filtered.
  explicit WordLadder(const std::vector<std::string>& texts);

  // Appends each one-letter variant in the dictionary: by byte position, then
  // letter 'a' to 'z'; each costs 1.0.
  void neighbors_into(const Word& word, Successors<Word>& out) const;

  Successors<Word> neighbors(const Word& word) const {
    Successors<Word> out;
    neighbors_into(word, out);
    return out;
  }

  // Lower-case entries only; the caller adds the start and goal after construction.
  // Membership is all that is ever asked of it.
  KeyedSet<std::string> words;
};
static_assert(Graph<WordLadder>);

// The number of byte positions, below the shorter length, at which the words differ.
struct LadderHamming {
  double estimate(const Word& word, const Word& goal) const noexcept { return double(count_differing(word, goal)); }
};
static_assert(Heuristic<LadderHamming, Word>);

}  // namespace quorvantile
