/*
 * Drives HashedStore through reaching, closing and reopening nodes, checking each node's status,
 * cost and parent and the path rebuilt by walking parents back from a node.
 */
#include "quorvantile/state.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace quorvantile;

TEST(HashedStore, LifecycleOfANode) {
  HashedStore<std::size_t> s;
  s.reach(0, nullptr, 0.0);
  EXPECT_EQ(s.status(0), (NodeStatus{NodeStatus::Open, 0.0}));
  EXPECT_EQ(s.parent(0), std::nullopt);
  EXPECT_EQ(s.path_to(0), std::vector<std::size_t>{0});

  const std::size_t start = 0;
  s.reach(3, &start, 2.5);
  EXPECT_EQ(s.close(3), 2.5);
  // A node that is already closed cannot be closed again, so the second call yields no cost.
  EXPECT_EQ(s.close(3), std::nullopt);
  EXPECT_EQ(s.status(3), (NodeStatus{NodeStatus::Closed, 2.5}));

  const std::size_t via = 7;
  s.reach(7, &start, 0.5);
  // Reaching a closed node again makes it open with the new cost and parent.
  s.reach(3, &via, 1.0);  // reopening rewires the parent
  EXPECT_EQ(s.status(3), (NodeStatus{NodeStatus::Open, 1.0}));
  EXPECT_EQ(s.close(3), 1.0);
  EXPECT_EQ(s.parent(3), std::optional<std::size_t>(7));
  EXPECT_EQ(s.path_to(3), (std::vector<std::size_t>{0, 7, 3}));

  EXPECT_EQ(s.status(42), NodeStatus{});
  EXPECT_EQ(s.parent(42), std::nullopt);
  // A node never reached has no parent, so its path holds only itself.
  EXPECT_EQ(s.path_to(42), std::vector<std::size_t>{42});
}

TEST(HashedStore, CyclicParentChainEnds) {
  HashedStore<std::size_t> s;
  const std::size_t a = 1, b = 2;
  s.reach(0, nullptr, 0.0);
  // Nodes 1 and 2 each name the other as parent, so the walk from 2 never reaches 0; the size
  // bound only checks that it ends.
  s.reach(1, &b, -1.0);
  s.reach(2, &a, -2.0);
  auto path = s.path_to(2);
  EXPECT_LE(path.size(), 9u);
  EXPECT_EQ(path.back(), 2u);
}

TEST(HashedStore, CloseOfAnUnreachedNodeStops) {
  HashedStore<std::size_t> hashed;
  try {
    // Closing a node that was never reached throws Stop rather than returning.
    hashed.close(9);
    FAIL() << "close of an unreached node must stop";
  } catch (const Stop& e) {
    EXPECT_STREQ(e.what(), "a node on the frontier has always been reached first");
  }
}
