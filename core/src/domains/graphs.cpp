#include "quorvantile/domains/graphs.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "quorvantile/keyed_hash.hpp"
#include "quorvantile/stop.hpp"

namespace quorvantile {

namespace {

constexpr std::uint32_t rotl32(std::uint32_t x, int r) noexcept { return (x << r) | (x >> (32 - r)); }

inline void quarter_round(std::array<std::uint32_t, 16>& s, int a, int b, int c, int d) noexcept {
  s[a] += s[b]; s[d] = rotl32(s[d] ^ s[a], 16);
  s[c] += s[d]; s[b] = rotl32(s[b] ^ s[c], 12);
  s[a] += s[b]; s[d] = rotl32(s[d] ^ s[a], 8);
  s[c] += s[d]; s[b] = rotl32(s[b] ^ s[c], 7);
}

}  // namespace

void chacha_block(const std::array<std::uint32_t, 16>& input, int double_rounds,
                  std::array<std::uint32_t, 16>& out) noexcept {
  out = input;
  for (int i = 0; i < double_rounds; ++i) {
    quarter_round(out, 0, 4, 8, 12);
    quarter_round(out, 1, 5, 9, 13);
    quarter_round(out, 2, 6, 10, 14);
    quarter_round(out, 3, 7, 11, 15);
    quarter_round(out, 0, 5, 10, 15);
    quarter_round(out, 1, 6, 11, 12);
    quarter_round(out, 2, 7, 8, 13);
    quarter_round(out, 3, 4, 9, 14);
  }
  for (int i = 0; i < 16; ++i) out[i] += input[i];
}

ChaCha8Rng ChaCha8Rng::seed_from_u64(std::uint64_t seed) noexcept {
  std::array<std::uint32_t, 8> key{};
  std::uint64_t s = seed;
  for (auto& word : key) {
    s = s * 0x5851f42d4c957f2dULL + 0xa17654e46fbe17f3ULL;
    const auto x = std::uint32_t(((s >> 18) ^ s) >> 27);
    const int r = int(s >> 59);
    word = (x >> r) | (x << ((32 - r) & 31));
  }
  return ChaCha8Rng(key);
}

ChaCha8Rng::ChaCha8Rng(const std::array<std::uint32_t, 8>& key) noexcept : key_(key) {}

void ChaCha8Rng::refill() noexcept {
  // The four blocks of a refill run in lockstep, one vector lane each.
  typedef std::uint32_t Lanes __attribute__((vector_size(16)));
  static_assert(kBufferWords == 4 * 16);
  const auto rotl = [](Lanes v, int r) { return (v << r) | (v >> (32 - r)); };
  Lanes in[16];
  // "expand 32-byte k"
  in[0] = Lanes{} + 0x61707865u;
  in[1] = Lanes{} + 0x3320646eu;
  in[2] = Lanes{} + 0x79622d32u;
  in[3] = Lanes{} + 0x6b206574u;
  for (int i = 0; i < 8; ++i) in[4 + i] = Lanes{} + key_[i];
  for (int l = 0; l < 4; ++l) {
    const std::uint64_t counter = block_counter_ + std::uint64_t(l);
    in[12][l] = std::uint32_t(counter);
    in[13][l] = std::uint32_t(counter >> 32);
  }
  in[14] = Lanes{};
  in[15] = Lanes{};

  Lanes x[16];
  for (int i = 0; i < 16; ++i) x[i] = in[i];
  const auto qr = [&](int a, int b, int c, int d) {
    x[a] += x[b]; x[d] = rotl(x[d] ^ x[a], 16);
    x[c] += x[d]; x[b] = rotl(x[b] ^ x[c], 12);
    x[a] += x[b]; x[d] = rotl(x[d] ^ x[a], 8);
    x[c] += x[d]; x[b] = rotl(x[b] ^ x[c], 7);
  };
  for (int round = 0; round < 4; ++round) {
    qr(0, 4, 8, 12);
    qr(1, 5, 9, 13);
    qr(2, 6, 10, 14);
    qr(3, 7, 11, 15);
    qr(0, 5, 10, 15);
    qr(1, 6, 11, 12);
    qr(2, 7, 8, 13);
    qr(3, 4, 9, 14);
  }
  for (int i = 0; i < 16; ++i) {
    const Lanes out = x[i] + in[i];
    for (int l = 0; l < 4; ++l) buffer_[std::size_t(l) * 16 + std::size_t(i)] = out[l];
  }
  block_counter_ += 4;
  index_ = 0;
}

}  // namespace quorvantile

// ---- generators -----------------------------------------------------------

namespace quorvantile {

namespace {

// Exact edge counts of the lattice and of preferential attachment; a count that
// wraps, or that no vector can hold, is an allocation failure like any other.
std::size_t edge_count(std::size_t a, std::size_t b, std::size_t plus = 0) {
  std::size_t out = 0;
  if (__builtin_mul_overflow(a, b, &out) || __builtin_add_overflow(out, plus, &out) ||
      out > std::vector<Edge>().max_size()) {
    throw std::bad_alloc();
  }
  return out;
}

struct FreeRoom {
  void operator()(void* block) const noexcept { std::free(block); }
};
using NodeRoom = std::unique_ptr<void, FreeRoom>;

// Room for the n + 1 offsets of the finished graph, taken before any draw and held
// through them, so that a node count no machine can hold fails at once instead of
// after n(n - 1)/2 draws (Erdos-Renyi) or n lattice rounds (Watts-Strogatz, k = 0),
// whatever p or k. The pages are never touched, so holding it costs no memory. It is
// taken with malloc, not new: a refusal then comes back as null under every allocator,
// where a sanitizer's new would end the process instead of throwing.
NodeRoom hold_node_room(std::size_t n) {
  if (n >= std::vector<std::size_t>().max_size()) throw std::bad_alloc();
  NodeRoom room(std::malloc((n + 1) * sizeof(std::size_t)));
  if (!room) throw std::bad_alloc();
  return room;
}

// Gives the held room back just before the build takes the same room for real.
CsrGraph build(NodeRoom& room, std::size_t n, std::span<const Edge> edges) {
  room.reset();
  return CsrGraph::from_edges(n, edges, true);
}

}  // namespace

CsrGraph erdos_renyi(std::size_t n, double p, std::uint64_t seed) {
  NodeRoom room = hold_node_room(n);
  auto rng = ChaCha8Rng::seed_from_u64(seed);
  std::vector<Edge> edges;
  for (std::size_t u = 0; u < n; ++u) {
    for (std::size_t v = u + 1; v < n; ++v) {
      if (p > uniform_float(rng)) edges.push_back(Edge{u, v, 1.0});
    }
  }
  return build(room, n, edges);
}

CsrGraph watts_strogatz(std::size_t n, std::size_t k, double beta, std::uint64_t seed) {
  if (k >= n || k % 2 != 0) stop("k must be even and < n");
  NodeRoom room = hold_node_room(n);
  auto rng = ChaCha8Rng::seed_from_u64(seed);
  using Pair = std::pair<NodeId, NodeId>;
  KeyedSet<Pair> pairs;
  const std::size_t lattice_edges = edge_count(n, k / 2);
  // A lattice larger than the table can hold fails here, as bad_alloc, before any draw.
  pairs.reserve(lattice_edges);
  std::vector<Pair> lattice;
  lattice.reserve(lattice_edges);
  for (std::size_t u = 0; u < n; ++u) {
    for (std::size_t j = 1; j <= k / 2; ++j) {
      const std::size_t t = (u + j) % n;
      const Pair pair{std::min(u, t), std::max(u, t)};
      if (pairs.insert(pair).second) lattice.push_back(pair);
    }
  }

  // The set answers membership only; the lattice's own order decides which pair
  // takes which draws, so the seed alone fixes the graph.
  for (const auto& [a, b] : lattice) {
    if (!(beta > uniform_float(rng))) continue;
    pairs.erase(Pair{a, b});
    for (;;) {
      const std::size_t t = std::size_t(uniform_below_u64(rng, n));
      if (t == a) continue;
      // The pair just removed is free again, so drawing b always succeeds.
      if (pairs.insert({std::min(a, t), std::max(a, t)}).second) break;
    }
  }

  std::vector<Edge> edges;
  edges.reserve(pairs.size());
  for (const auto& [a, b] : pairs) edges.push_back(Edge{a, b, 1.0});
  std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
    return std::pair(x.u, x.v) < std::pair(y.u, y.v);
  });
  return build(room, n, edges);
}

CsrGraph barabasi_albert(std::size_t n, std::size_t m, std::uint64_t seed) {
  if (m == 0 || m >= n) stop("need n > m >= 1");
  NodeRoom room = hold_node_room(n);
  auto rng = ChaCha8Rng::seed_from_u64(seed);
  std::vector<Edge> edges;
  // Every edge end once, so a node is drawn in proportion to its degree.
  std::vector<NodeId> pool;
  // m(m - 1)/2 clique edges, computed without wrapping for any m.
  const std::size_t clique = m % 2 == 0 ? edge_count(m / 2, m - 1) : edge_count(m, (m - 1) / 2);
  edges.reserve(edge_count(n - m, m, clique));
  for (std::size_t u = 0; u < m; ++u) {
    for (std::size_t v = u + 1; v < m; ++v) {
      edges.push_back(Edge{u, v, 1.0});
      pool.push_back(u);
      pool.push_back(v);
    }
  }
  // picked_for[c] == t once c is a target of t: the targets are taken in the
  // order they were first drawn, so the pool, and with it the graph, follows from
  // the seed alone. No node t is below m >= 1, so 0 marks none.
  std::vector<std::size_t> picked_for(n, 0);
  std::vector<NodeId> targets;
  targets.reserve(m);
  for (std::size_t t = m; t < n; ++t) {
    targets.clear();
    while (targets.size() < m) {
      // Only the second node of a one-edge-per-node graph meets an empty pool.
      const NodeId c = pool.empty() ? 0 : choose(rng, std::span<const NodeId>(pool));
      if (picked_for[c] == t) continue;
      picked_for[c] = t;
      targets.push_back(c);
    }
    for (const NodeId c : targets) {
      edges.push_back(Edge{t, c, 1.0});
      pool.push_back(t);
      pool.push_back(c);
    }
  }
  return build(room, n, edges);
}

}  // namespace quorvantile
