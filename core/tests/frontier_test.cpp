/*
 * Checks the three frontier types, Fifo, Lifo and PriorityQueue, through the same push(node,
 * priority), pop() and len() calls, where pop() gives an empty optional once nothing is left. The
 * helpers turn a list of pushes into the order of pops, so each case only states the order it
 * expects. PriorityQueue must pop the smallest priority first and break ties by push order. Fifo
 * and Lifo must ignore priorities.
 */
#include "quorvantile/frontier.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace quorvantile;

namespace {

// Pops until pop() comes back empty, so f is left empty and the result lists every entry in pop
// order.
template <class F>
std::vector<std::string> drain(F& f) {
  std::vector<std::string> out;
  while (auto n = f.pop()) out.push_back(*n);
  return out;
}

// The arguments of one push call, so that cases can be written as plain lists.
struct Push {
  std::string node;
  double priority;
};

// Pushes into a fresh frontier and checks that len() counts every push, repeated nodes included,
// before draining.
template <class F>
std::vector<std::string> push_then_drain(const std::vector<Push>& pushes) {
  F f;
  for (const auto& p : pushes) f.push(p.node, p.priority);
  EXPECT_EQ(f.len(), pushes.size());
  return drain(f);
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(Frontier, EmptyFrontiersPopNothing) {
  Fifo<std::string> fifo;
  Lifo<std::string> lifo;
  PriorityQueue<std::string> pq;
  EXPECT_FALSE(fifo.pop());
  EXPECT_FALSE(lifo.pop());
  EXPECT_FALSE(pq.pop());
  EXPECT_EQ(fifo.len() + lifo.len() + pq.len(), 0u);
}

TEST(Frontier, PriorityQueuePopOrders) {
  struct Case {
    const char* name;
    std::vector<Push> pushes;
    std::vector<std::string> order;
  };
  // In the first case b and d share priority 1 and b was pushed first, so the order is b, d, then
  // c (2), then a (3). In the NaN case, C (0) and A (1) come before B (NaN).
  const std::vector<Case> cases = {
      {"ascending, ties first in first out", {{"a", 3}, {"b", 1}, {"c", 2}, {"d", 1}}, {"b", "d", "c", "a"}},
      {"equal priorities in push order", {{"a", 5}, {"b", 5}, {"c", 5}, {"d", 5}, {"e", 5}}, {"a", "b", "c", "d", "e"}},
      {"signed zeros are equal", {{"neg", -0.0}, {"pos", 0.0}}, {"neg", "pos"}},
      {"infinities last, in push order", {{"i1", kInf}, {"f", 7}, {"i2", kInf}, {"g", -kInf}}, {"g", "f", "i1", "i2"}},
      {"NaN decided by sequence number", {{"A", 1.0}, {"B", kNaN}, {"C", 0.0}}, {"C", "A", "B"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(push_then_drain<PriorityQueue<std::string>>(c.pushes), c.order) << c.name;
  }
}

// The reference holds (priority, seq) pairs, so min_element picks the lowest priority and then the
// earliest push. Priorities cycle through 0 to 10 (rounds 0, 1, 2 give 0, 4, 8). Rounds 2, 5, ...,
// 197 each pop once, which is 66 pops, and the other 134 entries are checked in sorted order.
TEST(Frontier, PriorityQueueMatchesSortOnManyEntries) {
  // Interleaved pushes and pops over a larger heap exercise both sift paths.
  PriorityQueue<std::string> pq;
  std::vector<std::pair<double, int>> reference;
  std::vector<int> popped, expected;
  int seq = 0;
  for (int round = 0; round < 200; ++round) {
    double p = double((round * 37) % 11);
    pq.push(std::to_string(seq), p);
    reference.emplace_back(p, seq++);
    if (round % 3 == 2) {
      auto best = std::min_element(reference.begin(), reference.end());
      expected.push_back(best->second);
      reference.erase(best);
      popped.push_back(std::stoi(*pq.pop()));
    }
  }
  std::sort(reference.begin(), reference.end());
  for (auto& r : reference) expected.push_back(r.second);
  while (auto n = pq.pop()) popped.push_back(std::stoi(*n));
  EXPECT_EQ(popped, expected);
}

TEST(Frontier, FifoAndLifoIgnorePriorities) {
  std::vector<Push> pushes;
  // Priorities fall as i rises (40 down to 1), so a priority queue would reverse the order, while
  // Fifo and Lifo must not.
  for (int i = 0; i < 40; ++i) pushes.push_back({std::to_string(i), double(40 - i)});  // crosses a ring growth
  std::vector<std::string> in_order;
  for (auto& p : pushes) in_order.push_back(p.node);
  EXPECT_EQ(push_then_drain<Fifo<std::string>>(pushes), in_order);
  std::vector<std::string> reversed(in_order.rbegin(), in_order.rend());
  EXPECT_EQ(push_then_drain<Lifo<std::string>>(pushes), reversed);
}

// Each round pushes three and pops two, so the queue grows by one per round while its head keeps
// moving. After 100 rounds, 300 have been pushed, 200 popped and 100 remain.
TEST(Frontier, FifoRingWrapsAroundWhileGrowing) {
  Fifo<int> f;
  int next_in = 0, next_out = 0;
  for (int round = 0; round < 100; ++round) {
    for (int k = 0; k < 3; ++k) f.push(next_in++, 0.0);
    EXPECT_EQ(*f.pop(), next_out++);
    EXPECT_EQ(*f.pop(), next_out++);
  }
  EXPECT_EQ(f.len(), std::size_t(next_in - next_out));
  while (auto n = f.pop()) EXPECT_EQ(*n, next_out++);
  EXPECT_EQ(next_out, next_in);
}

// len() counts entries, not distinct nodes.
TEST(Frontier, LenCountsDuplicates) {
  PriorityQueue<std::string> pq;
  pq.push("x", 1);
  pq.push("x", 0);
  EXPECT_EQ(pq.len(), 2u);
  pq.pop();
  EXPECT_EQ(pq.len(), 1u);
}
