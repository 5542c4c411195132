#pragma once
// The per-run node store of the frontier search driver: best-known g, parent
// and closed flag of every reached node, in a hash map or in flat arrays.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <variant>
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

// Follows parent links from the goal back to a root. With reopening and a
// negative-cost cycle the links can form a loop; the walk then stops after as
// many steps as the store has nodes, so the path begins partway round the loop.
template <class Store, class N>
std::vector<N> walk_parents(const Store& store, N goal, std::size_t bound) {
  std::vector<N> path;
  path.push_back(std::move(goal));
  for (std::size_t steps = 0; steps < bound; ++steps) {
    const auto parent = store.parent(path.back());  // a pointer or an optional
    if (!parent) break;
    path.push_back(*parent);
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
  const N* parent(const N& node) const {
    auto it = entries_.find(node);
    if (it == entries_.end() || !it->second.parent) return nullptr;
    return &*it->second.parent;
  }
  std::vector<N> path_to(N goal) const { return walk_parents(*this, std::move(goal), entries_.size()); }

 private:
  FlatMap<N, state::Entry<N>, FxHash> entries_;
};

template <Graph G>
class DenseStore {
 public:
  using N = NodeOf<G>;
  explicit DenseStore(const G& space) : space_(&space) {}

  void reach(const N& node, const N* parent, double g) {
    std::size_t i = index_of(node);
    if (i >= g_.size()) grow(i);
    g_[i] = g;
    parent_[i] = parent ? std::optional<N>(*parent) : std::nullopt;
    reached_[i] = 1;
    closed_[i] = 0;
  }
  std::optional<double> close(const N& node) {
    std::size_t i = index_of(node);
    if (i >= g_.size()) stop("a node on the frontier has always been reached first");
    if (closed_[i]) return std::nullopt;
    closed_[i] = 1;
    return g_[i];
  }
  NodeStatus status(const N& node) const {
    auto i = node_index(*space_, node);
    if (!i || *i >= g_.size() || !reached_[*i]) return {};
    return {closed_[*i] ? NodeStatus::Closed : NodeStatus::Open, g_[*i]};
  }
  const N* parent(const N& node) const {
    auto i = node_index(*space_, node);
    if (!i || *i >= g_.size() || !parent_[*i]) return nullptr;
    return &*parent_[*i];
  }
  std::vector<N> path_to(N goal) const { return walk_parents(*this, std::move(goal), g_.size()); }
  std::size_t capacity() const noexcept { return g_.size(); }

 private:
  std::size_t index_of(const N& node) const {
    auto i = node_index(*space_, node);
    if (!i) stop("the dense backend is only used on a domain that indexes its nodes");
    return *i;
  }
  void grow(std::size_t i) {
    if (i >= std::numeric_limits<std::size_t>::max() / 2) throw std::bad_alloc();
    std::size_t len = std::bit_ceil(i + 1);
    g_.resize(len, std::numeric_limits<double>::infinity());
    parent_.resize(len);
    reached_.resize(len, 0);
    closed_.resize(len, 0);
  }
  const G* space_;
  std::vector<double> g_;
  std::vector<std::optional<N>> parent_;
  std::vector<std::uint8_t> reached_;
  std::vector<std::uint8_t> closed_;
};

// The store with its backend fixed at construction: `Dense` only when asked
// for and the start node has an index.
template <Graph G>
class NodeState {
 public:
  using N = NodeOf<G>;
  using Store = std::variant<HashedStore<N>, DenseStore<G>>;

  NodeState(const G& space, const N& start, bool dense)
      : store_(make(space, start, dense)) {}

  bool is_dense() const noexcept { return store_.index() == 1; }
  Store& store() noexcept { return store_; }

  void reach(const N& node, const N* parent, double g) {
    std::visit([&](auto& s) { s.reach(node, parent, g); }, store_);
  }
  std::optional<double> close(const N& node) {
    return std::visit([&](auto& s) { return s.close(node); }, store_);
  }
  NodeStatus status(const N& node) const {
    return std::visit([&](const auto& s) { return s.status(node); }, store_);
  }
  const N* parent(const N& node) const {
    return std::visit([&](const auto& s) { return s.parent(node); }, store_);
  }
  std::vector<N> path_to(N goal) const {
    return std::visit([&](const auto& s) { return s.path_to(std::move(goal)); }, store_);
  }

 private:
  static Store make(const G& space, const N& start, bool dense) {
    if (dense && node_index(space, start)) return Store(std::in_place_index<1>, space);
    return Store(std::in_place_index<0>);
  }
  Store store_;
};

}  // namespace quorvantile
