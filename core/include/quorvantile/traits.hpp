#pragma once
// Vocabulary shared by every search: node types, their unkeyed Fx hash, and the
// Graph and Heuristic concepts that spaces and heuristics satisfy.
#include <absl/container/inlined_vector.h>

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvantile {

// ---- node types -----------------------------------------------------------

struct Cell {
  std::int32_t row = 0;
  std::int32_t col = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The 64-bit float nearest to the square root of 2: a diagonal grid step costs
// this times the entry cost, and the octile estimate counts diagonals with it.
inline constexpr double kSqrt2 = 1.4142135623730951;

using NodeId = std::size_t;
// Hanoi and N-puzzle states: one byte per disk or tile. 24 inline bytes keep a
// 15-puzzle board (16 bytes) off the heap.
using ByteState = absl::InlinedVector<std::uint8_t, 24>;
using Word = std::string;
using ImplicitState = std::vector<std::int64_t>;

// ---- Fx hash --------------------------------------------------------------
// The multiplicative word hash: fold each word with rotate, xor, multiply.

class FxHasher {
 public:
  static constexpr std::uint64_t kSeed = 0x517cc1b727220a95ULL;
  void add(std::uint64_t word) noexcept { hash_ = (std::rotl(hash_, 5) ^ word) * kSeed; }
  void add_bytes(const std::uint8_t* data, std::size_t len) noexcept {
    std::size_t i = 0;
    for (; i + 8 <= len; i += 8) {
      std::uint64_t w = 0;
      for (int b = 0; b < 8; ++b) w |= std::uint64_t(data[i + b]) << (8 * b);
      add(w);
    }
    std::uint64_t tail = 0;
    for (int b = 0; i < len; ++i, ++b) tail |= std::uint64_t(data[i]) << (8 * b);
    add(tail);
  }
  std::uint64_t finish() const noexcept { return hash_; }

 private:
  std::uint64_t hash_ = 0;
};

// Fx hash functor for every node type; sequences fold their length, then elements.
struct FxHash {
  std::size_t operator()(const Cell& c) const noexcept {
    FxHasher h;
    h.add(std::uint32_t(c.row));
    h.add(std::uint32_t(c.col));
    return h.finish();
  }
  std::size_t operator()(std::size_t id) const noexcept {
    FxHasher h;
    h.add(id);
    return h.finish();
  }
  std::size_t operator()(const ByteState& s) const noexcept {
    FxHasher h;
    h.add(s.size());
    h.add_bytes(s.data(), s.size());
    return h.finish();
  }
  std::size_t operator()(std::string_view s) const noexcept {
    FxHasher h;
    h.add(s.size());
    h.add_bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    return h.finish();
  }
  std::size_t operator()(const std::string& s) const noexcept { return (*this)(std::string_view(s)); }
  std::size_t operator()(const ImplicitState& s) const noexcept {
    FxHasher h;
    h.add(s.size());
    for (std::int64_t v : s) h.add(std::uint64_t(v));
    return h.finish();
  }
  template <class A, class B>
  std::size_t operator()(const std::pair<A, B>& p) const noexcept {
    FxHasher h;
    h.add((*this)(p.first));
    h.add((*this)(p.second));
    return h.finish();
  }
};

// ---- Graph ----------------------------------------------------------------

template <class N>
using Successors = std::vector<std::pair<N, double>>;

// A space: `Node`, and `neighbors(node)` returning a new successor list in the
// space's fixed order. `neighbors_into` and `node_index` are optional members;
// the free functions below supply the defaults.
template <class G>
concept Graph = requires(const G& g, const typename G::Node& n) {
  typename G::Node;
  { g.neighbors(n) } -> std::same_as<Successors<typename G::Node>>;
};

template <class G>
using NodeOf = typename G::Node;

// Appends the node's successors after whatever `out` holds.
template <Graph G>
void neighbors_into(const G& g, const NodeOf<G>& node, Successors<NodeOf<G>>& out) {
  if constexpr (requires { g.neighbors_into(node, out); }) {
    g.neighbors_into(node, out);
  } else {
    auto pairs = g.neighbors(node);
    out.insert(out.end(), std::make_move_iterator(pairs.begin()), std::make_move_iterator(pairs.end()));
  }
}

template <Graph G>
std::optional<std::size_t> node_index(const G& g, const NodeOf<G>& node) {
  if constexpr (requires { { g.node_index(node) } -> std::same_as<std::optional<std::size_t>>; }) {
    return g.node_index(node);
  } else {
    return std::nullopt;
  }
}

// ---- Heuristic ------------------------------------------------------------

template <class H, class N>
concept Heuristic = requires(const H& h, const N& node, const N& goal) {
  { h.estimate(node, goal) } -> std::convertible_to<double>;
};

}  // namespace quorvantile
