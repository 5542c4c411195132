#include "quorvantile/state.hpp"

#include <gtest/gtest.h>

#include "test_graph.hpp"

using namespace quorvantile;
using quorvantile::testing::AdjacencyGraph;

namespace {

// Runs the same store checks against both backends.
class StoreTest : public ::testing::TestWithParam<bool> {
 protected:
  AdjacencyGraph graph{0};
};

}  // namespace

TEST_P(StoreTest, LifecycleOfANode) {
  NodeState<AdjacencyGraph> s(graph, 0, GetParam());
  EXPECT_EQ(s.is_dense(), GetParam());
  s.reach(0, nullptr, 0.0);
  EXPECT_EQ(s.status(0), (NodeStatus{NodeStatus::Open, 0.0}));
  EXPECT_EQ(s.parent(0), nullptr);
  EXPECT_EQ(s.path_to(0), std::vector<std::size_t>{0});

  const std::size_t start = 0;
  s.reach(3, &start, 2.5);
  EXPECT_EQ(s.close(3), 2.5);
  EXPECT_EQ(s.close(3), std::nullopt);
  EXPECT_EQ(s.status(3), (NodeStatus{NodeStatus::Closed, 2.5}));

  const std::size_t via = 7;
  s.reach(7, &start, 0.5);
  s.reach(3, &via, 1.0);  // reopening rewires the parent
  EXPECT_EQ(s.status(3), (NodeStatus{NodeStatus::Open, 1.0}));
  EXPECT_EQ(s.close(3), 1.0);
  EXPECT_EQ(s.path_to(3), (std::vector<std::size_t>{0, 7, 3}));

  EXPECT_EQ(s.status(42), NodeStatus{});
  EXPECT_EQ(s.parent(42), nullptr);
  EXPECT_EQ(s.path_to(42), std::vector<std::size_t>{42});
}

TEST_P(StoreTest, CyclicParentChainEnds) {
  NodeState<AdjacencyGraph> s(graph, 0, GetParam());
  const std::size_t a = 1, b = 2;
  s.reach(0, nullptr, 0.0);
  s.reach(1, &b, -1.0);
  s.reach(2, &a, -2.0);
  auto path = s.path_to(2);
  EXPECT_LE(path.size(), 9u);
  EXPECT_EQ(path.back(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dense" : "Hashed"; });

TEST(NodeState, DenseGrowsByPowersOfTwo) {
  AdjacencyGraph graph(0);
  NodeState<AdjacencyGraph> s(graph, 5, true);
  s.reach(5, nullptr, 1.0);
  EXPECT_EQ(std::get<1>(s.store()).capacity(), 8u);
  EXPECT_EQ(s.status(6), NodeStatus{});
  EXPECT_EQ(s.status(100), NodeStatus{});
}

TEST(NodeState, UnindexedSpaceAlwaysHashed) {
  AdjacencyGraph graph(0);
  graph.indexed = false;
  NodeState<AdjacencyGraph> s(graph, 0, true);
  EXPECT_FALSE(s.is_dense());
}

TEST(NodeState, BrokenInvariantsStop) {
  AdjacencyGraph graph(0);
  NodeState<AdjacencyGraph> hashed(graph, 0, false);
  try {
    hashed.close(9);
    FAIL() << "close of an unreached node must stop";
  } catch (const Stop& e) {
    EXPECT_STREQ(e.what(), "a node on the frontier has always been reached first");
  }
  DenseStore<AdjacencyGraph> dense(graph);
  graph.indexed = false;
  try {
    dense.reach(1, nullptr, 0.0);
    FAIL() << "dense reach of an unindexed node must stop";
  } catch (const Stop& e) {
    EXPECT_STREQ(e.what(), "the dense backend is only used on a domain that indexes its nodes");
  }
}
