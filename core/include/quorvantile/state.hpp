#pragma once
// The per-run node stores of the frontier search driver: best-known g, parent
// and closed flag of every reached node. `NodeState` states what the driver asks
// of a store; `HashedStore` serves any node type, and a space may name a store
// of its own, indexed by node (the grid's GridStore, grid_store.hpp).
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorvantile/flat_table.hpp"
#include "quorvantile/stop.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

struct NodeStatus {
  enum Kind : std::uint8_t { Unseen, Open, Closed };
  Kind kind = Unseen;
  double g = 0.0;
  friend bool operator==(const NodeStatus&, const NodeStatus&) = default;
};

namespace state {
template <class N>
struct Entry {
  std::optional<N> parent;
  double g;
  bool closed;
};
}  // namespace state

// What the driver asks of a store, in the order it asks: reach the start, then
// close each popped node, ask the status of each successor and reach the ones it
// takes; at the end the path to the goal and each discovered node's parent.
//  - reach(node, parent or null, g): records g and the parent, marks the node
//    reached and not closed (which reopens a closed node);
//  - close(node): marks it closed and returns its g, or nothing if it was closed;
//  - status(node): Unseen, or Open / Closed with its g;
//  - parent(node): the recorded parent, nothing for a root or an unseen node;
//  - path_to(goal): root ... goal along the parents; it ends even on a loop.
template <class S, class N>
concept NodeState = requires(S& store, const S& seen, const N& node, const N* parent, double g) {
  store.reach(node, parent, g);
  { store.close(node) } -> std::same_as<std::optional<double>>;
  { seen.status(node) } -> std::same_as<NodeStatus>;
  { seen.parent(node) } -> std::same_as<std::optional<N>>;
  { seen.path_to(node) } -> std::same_as<std::vector<N>>;
};

// Follows parent links from the goal back to a root. With reopening and a
// negative-cost cycle the links can form a loop; the walk then stops after as
// many steps as the store has nodes, so the path begins partway round the loop.
template <class Store, class N>
std::vector<N> walk_parents(const Store& store, N goal, std::size_t bound) {
  std::vector<N> path;
  path.push_back(std::move(goal));
  for (std::size_t steps = 0; steps < bound; ++steps) {
    std::optional<N> parent = store.parent(path.back());
    if (!parent) break;
    path.push_back(std::move(*parent));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

template <class N>
class HashedStore {
 public:
  HashedStore() { entries_.reserve(64); }

  void reach(const N& node, const N* parent, double g) {
    auto& e = entries_[node];
    e.parent = parent ? std::optional<N>(*parent) : std::nullopt;
    e.g = g;
    e.closed = false;
  }
  std::optional<double> close(const N& node) {
    auto it = entries_.find(node);
    if (it == entries_.end()) stop("a node on the frontier has always been reached first");
    if (it->second.closed) return std::nullopt;
    it->second.closed = true;
    return it->second.g;
  }
  NodeStatus status(const N& node) const {
    auto it = entries_.find(node);
    if (it == entries_.end()) return {};
    return {it->second.closed ? NodeStatus::Closed : NodeStatus::Open, it->second.g};
  }
  std::optional<N> parent(const N& node) const {
    auto it = entries_.find(node);
    if (it == entries_.end()) return std::nullopt;
    return it->second.parent;
  }
  std::vector<N> path_to(N goal) const { return walk_parents(*this, std::move(goal), entries_.size()); }

 private:
  FlatMap<N, state::Entry<N>, FxHash> entries_;
};

static_assert(NodeState<HashedStore<std::size_t>, std::size_t>);

}  // namespace quorvantile
