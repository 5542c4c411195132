// The stable merge sort behind beam search's candidate ranking.
#include "quorvantile/stable_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace quorvantile;

namespace {

// Infinities sit in the shared pool so the sort sees the extreme scores as ordinary, comparable
// values.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each item keeps its starting index as id, so the id sequence after a sort shows exactly how ties
// and NaN scores were placed.
struct Item {
  double score;
  int id;
};
// Any comparison with a NaN score is false both ways, so a NaN item ranks equal to every other
// item under this comparator.
bool by_score(const Item& a, const Item& b) { return a.score < b.score; }

std::vector<Item> items(const std::vector<double>& scores) {
  std::vector<Item> out;
  for (std::size_t i = 0; i < scores.size(); ++i) out.push_back({scores[i], int(i)});
  return out;
}
std::vector<int> ids(const std::vector<Item>& v) {
  std::vector<int> out;
  for (const auto& it : v) out.push_back(it.id);
  return out;
}

}  // namespace

TEST(CandidateSort, EqualsTheStableSortWithoutNaN) {
  std::mt19937_64 rng(7);
  // -0.0 and 0.0 compare equal here, so only stability decides their relative order, as it does
  // for repeated pool values.
  const double pool[] = {-kInf, -1.0, -0.0, 0.0, 0.5, 2.0, kInf};
  for (std::size_t n : {0, 1, 2, 15, 16, 17, 33, 100, 1000}) {
    std::vector<double> scores;
    for (std::size_t i = 0; i < n; ++i) scores.push_back(pool[rng() % 7]);
    auto mine = items(scores), reference = items(scores);
    stable_sort_by_less(mine, by_score);
    std::stable_sort(reference.begin(), reference.end(), by_score);
    EXPECT_EQ(ids(mine), ids(reference)) << n;
  }
}

TEST(CandidateSort, NaNNeverOvertakesAnEarlierCandidate) {
  std::mt19937_64 rng(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<double> scores;
    // About one score in four is NaN; the rest are small integers with many repeats.
    for (int i = 0; i < 200; ++i) scores.push_back(rng() % 4 == 0 ? kNaN : double(rng() % 50));
    auto v = items(scores);
    stable_sort_by_less(v, by_score);
    auto order = ids(v);
    std::vector<int> position(order.size());
    // Inverts the order so that position[id] is the final rank of the item that started at index
    // id.
    for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = int(i);
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // The ids of the unsorted items are 0 to 199 in order, so equality proves the result is a
    // permutation.
    ASSERT_EQ(sorted, ids(items(scores)));  // a permutation
    for (int a = 0; a < 200; ++a) {
      if (!std::isnan(scores[a])) continue;
      // Every item that started before a NaN item must still rank ahead of it.
      for (int b = 0; b < a; ++b) EXPECT_LT(position[b], position[a]);
    }
  }
}

TEST(CandidateSort, StaysInBoundsForAnyComparator) {
  std::mt19937_64 rng(3);
  // None of these is a strict weak ordering: one always says less, one is reflexive, one answers
  // at random; only a permutation is required back.
  const std::function<bool(const Item&, const Item&)> comparators[] = {
      [](const Item&, const Item&) { return true; },
      [](const Item& a, const Item& b) { return a.score <= b.score; },
      [&rng](const Item&, const Item&) { return rng() % 2 == 0; },
  };
  for (const auto& less : comparators) {
    for (std::size_t n : {2, 16, 17, 100, 257}) {
      std::vector<double> scores(n, 1.0);
      auto v = items(scores);
      stable_sort_by_less(v, less);
      auto order = ids(v);
      std::sort(order.begin(), order.end());
      EXPECT_EQ(order, ids(items(scores)));
    }
  }
}
