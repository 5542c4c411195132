/*
 * Tests that CsrGraph builds from an edge list and lists each node's successors in input order. It
 * adds both directions of an undirected edge, keeps parallel arcs, self-loops and odd weights as
 * given, and reports out-of-range edges or nodes with a Stop naming them. A last test checks that
 * it serves as a space for uniform-cost search.
 */
#include "quorvantile/graph/csr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"
#include "quorvantile/stop.hpp"
#include "stop_message.hpp"

namespace quorvantile {
namespace {

using Succ = Successors<NodeId>;

using quorvantile::testing::stop_message;

TEST(CsrGraph, EmptyGraph) {
  const CsrGraph g = CsrGraph::from_edges(0, {}, true);
  EXPECT_EQ(g.node_count(), 0u);
  // Even with no nodes, the offsets hold a single 0.
  EXPECT_EQ(std::vector<std::size_t>(g.offsets().begin(), g.offsets().end()), std::vector<std::size_t>{0});
  EXPECT_TRUE(g.edges().empty());
}

TEST(CsrGraph, DirectedArcsInInputOrder) {
  const std::vector<Edge> edges = {{0, 1, 1.0}, {0, 2, 2.0}};
  const CsrGraph g = CsrGraph::from_edges(3, edges, false);
  EXPECT_EQ(g.neighbors(0), (Succ{{1, 1.0}, {2, 2.0}}));
  EXPECT_EQ(g.neighbors(1), Succ{});
  EXPECT_EQ(g.neighbors(2), Succ{});
  EXPECT_EQ(g.edges(), edges);
}

// Each undirected edge adds an arc at both of its ends, so node 2 gets (2, 1) from the second edge
// before (2, 0) from the third.
TEST(CsrGraph, UndirectedEdgesContributeAtTheirPlace) {
  const std::vector<Edge> edges = {{0, 1, 1.0}, {1, 2, 2.0}, {0, 2, 5.0}};
  const CsrGraph g = CsrGraph::from_edges(3, edges, true);
  EXPECT_EQ(g.neighbors(0), (Succ{{1, 1.0}, {2, 5.0}}));
  EXPECT_EQ(g.neighbors(1), (Succ{{0, 1.0}, {2, 2.0}}));
  EXPECT_EQ(g.neighbors(2), (Succ{{1, 2.0}, {0, 5.0}}));
  // edges() groups the arcs by source node, and each group keeps the order the arcs were added in.
  const std::vector<Edge> arcs = {{0, 1, 1.0}, {0, 2, 5.0}, {1, 0, 1.0}, {1, 2, 2.0}, {2, 1, 2.0}, {2, 0, 5.0}};
  EXPECT_EQ(g.edges(), arcs);
  // The returned vector is sized exactly, with no spare room, for the six arcs.
  EXPECT_EQ(g.edges().capacity(), 6u);
  EXPECT_EQ(g.arc_count(), 6u);
}

TEST(CsrGraph, ParallelEdgesSelfLoopsAndOddWeights) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Edge> edges = {{0, 1, 3.0}, {0, 1, 1.0}, {1, 1, 4.0}, {2, 0, -2.5}, {2, 2, nan}};
  const CsrGraph g = CsrGraph::from_edges(3, edges, true);
  EXPECT_EQ(g.neighbors(0), (Succ{{1, 3.0}, {1, 1.0}, {2, -2.5}}));
  // The undirected self-loop on node 1 shows up twice, and the two parallel 0–1 edges stay
  // separate.
  EXPECT_EQ(g.neighbors(1), (Succ{{0, 3.0}, {0, 1.0}, {1, 4.0}, {1, 4.0}}));
  const Succ two = g.neighbors(2);
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[0], (std::pair<NodeId, double>{0, -2.5}));
  // NaN never equals itself, so the NaN entries are checked field by field with isnan.
  EXPECT_EQ(two[1].first, 2u);
  EXPECT_TRUE(std::isnan(two[1].second));
  EXPECT_EQ(two[2].first, 2u);
  EXPECT_TRUE(std::isnan(two[2].second));
}

TEST(CsrGraph, AppendsWithoutClearingAndIndexesById) {
  const CsrGraph g = CsrGraph::from_edges(2, std::vector<Edge>{{0, 1, 2.0}}, false);
  Succ out{{7, 0.5}};
  // neighbors_into appends after the {7, 0.5} already in out and does not clear it.
  g.neighbors_into(0, out);
  EXPECT_EQ(out, (Succ{{7, 0.5}, {1, 2.0}}));
  EXPECT_EQ(g.node_index(1), std::optional<std::size_t>(1));
  // node_index passes the id through unchanged, even past the node count.
  EXPECT_EQ(g.node_index(99), std::optional<std::size_t>(99));
}

TEST(CsrGraph, Stops) {
  for (bool undirected : {false, true}) {
    EXPECT_EQ(stop_message([&] { CsrGraph::from_edges(2, std::vector<Edge>{{0, 2, 1.0}}, undirected); }),
              "edge (0, 2) is out of range for a 2-node graph");
  }
  // The first offending edge in input order is the one reported.
  EXPECT_EQ(stop_message([] { CsrGraph::from_edges(3, std::vector<Edge>{{0, 1, 1}, {5, 0, 1}, {0, 9, 1}}, false); }),
            "edge (5, 0) is out of range for a 3-node graph");
  const CsrGraph g = CsrGraph::from_edges(5, {}, false);
  EXPECT_EQ(stop_message([&] { g.neighbors(5); }), "node 5 is out of range for a 5-node graph");
  // A node count this large fails with bad_alloc rather than a Stop.
  EXPECT_THROW(CsrGraph::from_edges(std::numeric_limits<std::size_t>::max(), {}, false), std::bad_alloc);
}

TEST(CsrGraph, UcsPlugsIn) {
  // The direct edge is dearer than the detour.
  const CsrGraph g = CsrGraph::from_edges(4, std::vector<Edge>{{0, 3, 10.0}, {0, 1, 1.0}, {1, 2, 1.0}, {2, 3, 1.0}}, true);
  const Algorithm ucs{1.0, 0.0, FrontierKind::Priority};
  // Sparse and dense bookkeeping must give the same path and cost.
  for (bool dense : {false, true}) {
    SearchOptions opts;
    opts.dense = dense;
    auto r = search_with_options(g, 0, 3, ucs, Zero{}, opts);
    ASSERT_TRUE(r.found());
    // The three-hop detour of cost 3 beats the direct edge of cost 10.
    EXPECT_EQ(*r.path, (std::vector<NodeId>{0, 1, 2, 3}));
    EXPECT_EQ(r.cost, 3.0);
  }
}

}  // namespace
}  // namespace quorvantile
