// IDA* on packed boards. It retraces the general walk in strategies/ida_star.hpp step
// for step, so every count, trace step, bound and path comes out the same:
//  - a node is expanded (counted, traced with its g and the path length, tested
//    for the goal, then put on the path) when g + h stays within the bound;
//  - its successors are taken one at a time in the puzzle's order (blank up,
//    down, left, right), a successor on the path is skipped uncounted, any other
//    is counted as generated before its f is compared with the bound;
//  - a pass returns the smallest f it cut off, or none (the search is exhausted).
// All costs are 1, so g is the depth, and h and every f are whole numbers; the
// walk keeps them as integers, which are exact where the doubles are.
#include "quorvantile/puzzles/npuzzle_ida.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "quorvantile/strategies/frame.hpp"
#include "quorvantile/strategies/ida_star.hpp"

namespace quorvantile {

namespace {

constexpr std::size_t kMaxCells = 16;

// Cell p in bits 4p .. 4p + 3. A board of a qualifying puzzle holds tile 1
// somewhere, so it is never 0.
using Board = std::uint64_t;

Board pack(const ByteState& state) {
  Board board = 0;
  for (std::size_t p = 0; p < state.size(); ++p) board |= Board(state[p]) << (4 * p);
  return board;
}

// Eight cells' nibbles spread to eight bytes, cell i in byte i (lowest first).
std::uint64_t spread(std::uint64_t nibbles) {
  nibbles = (nibbles | nibbles << 16) & 0x0000FFFF0000FFFFULL;
  nibbles = (nibbles | nibbles << 8) & 0x00FF00FF00FF00FFULL;
  return (nibbles | nibbles << 4) & 0x0F0F0F0F0F0F0F0FULL;
}

// Traces hold a board per expansion, so this runs as often as the walk expands.
ByteState unpack(Board board, std::size_t n) {
  std::array<std::uint8_t, kMaxCells> cells;
  const std::uint64_t halves[2] = {spread(board & 0xFFFFFFFFULL), spread(board >> 32)};
  for (std::size_t i = 0; i < kMaxCells; ++i) cells[i] = std::uint8_t(halves[i / 8] >> (8 * (i % 8)));
  return ByteState(cells.begin(), cells.begin() + std::ptrdiff_t(n));
}

bool is_permutation(const ByteState& state, std::size_t n) {
  if (state.size() != n) return false;
  std::uint32_t seen = 0;
  for (std::uint8_t t : state) {
    if (t >= n || (seen >> t & 1u) != 0) return false;
    seen |= 1u << t;
  }
  return true;
}

// The boards on the current path, in open addressing with linear probing.
// Boards leave in the reverse order they came, so when one leaves, every board
// whose probe ran past its slot has left already: emptying the slot is enough,
// no tombstone is needed. Growth places the boards again in the order they came,
// which keeps that true.
class PathSet {
 public:
  PathSet() { reset(16); }

  bool contains(Board board) const noexcept {
    for (std::size_t i = home(board);; i = (i + 1) & mask_) {
      if (slots_[i] == board) return true;
      if (slots_[i] == 0) return false;
    }
  }

  void push(Board board) {
    if (2 * (order_.size() + 1) > slots_.size()) grow();
    order_.push_back(place(board));
  }

  // Takes out the board that came last.
  void pop() noexcept {
    slots_[order_.back()] = 0;
    order_.pop_back();
  }

  std::size_t size() const noexcept { return order_.size(); }

 private:
  std::size_t home(Board board) const noexcept { return std::size_t((board * 0x9E3779B97F4A7C15ULL) >> shift_); }

  std::size_t place(Board board) noexcept {
    std::size_t i = home(board);
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = board;
    return i;
  }

  void grow() {
    std::vector<Board> boards;
    boards.reserve(order_.size());
    for (std::size_t i : order_) boards.push_back(slots_[i]);
    reset(2 * slots_.size());
    for (Board board : boards) order_.push_back(place(board));
  }

  void reset(std::size_t capacity) {
    slots_.assign(capacity, 0);
    order_.clear();
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
  }

  std::vector<Board> slots_;
  std::vector<std::size_t> order_;  // the slots taken, oldest first
  std::size_t mask_ = 0;
  int shift_ = 0;
};

constexpr std::uint8_t kNoCell = 0xFF;
constexpr std::uint32_t kNoCut = UINT32_MAX;  // nothing was cut off: the next bound is infinite

// A node of the walk; on the stack, also where its successors stand.
struct Frame {
  Board board;
  std::uint32_t h;
  std::uint32_t min_cut;
  std::uint8_t blank;
  std::uint8_t parent_blank;  // the blank's cell on the parent board, kNoCell at the root
  std::uint8_t next;          // the next of the blank's moves to try
};

class PackedIda {
 public:
  PackedIda(std::size_t side, const ByteState& goal, bool record)
      : n_(side * side), goal_(pack(goal)), counts_(record) {
    std::array<std::size_t, kMaxCells> where{};
    for (std::size_t p = 0; p < n_; ++p) where[goal[p]] = p;
    for (std::size_t p = 0; p < n_; ++p) {
      const std::size_t r = p / side, c = p % side;
      // The blank's moves in the order the puzzle lists its successors.
      std::uint8_t count = 0;
      if (r > 0) targets_[p][count++] = std::uint8_t(p - side);
      if (r + 1 < side) targets_[p][count++] = std::uint8_t(p + side);
      if (c > 0) targets_[p][count++] = std::uint8_t(p - 1);
      if (c + 1 < side) targets_[p][count++] = std::uint8_t(p + 1);
      moves_[p] = count;
      for (std::size_t t = 1; t < n_; ++t) dist_[t][p] = std::uint8_t(tile_distance(p, where[t], side));
    }
  }

  SearchResult<ByteState> run(const NPuzzle& puzzle, const ByteState& start) {
    Frame root{pack(start), 0, kNoCut, 0, kNoCell, 0};
    for (std::size_t p = 0; p < n_; ++p) {
      root.h += dist_[start[p]][p];
      if (start[p] == 0) root.blank = std::uint8_t(p);
    }
    for (std::uint32_t bound = root.h;;) {
      const std::uint32_t next = pass(root, bound);
      if (found_) {
        std::vector<ByteState> path;
        path.reserve(depth_ + 1);
        for (std::size_t d = 0; d < depth_; ++d) path.push_back(unpack(frames_[d].board, n_));
        path.push_back(unpack(goal_, n_));
        return solved(puzzle, std::move(path), std::move(counts_));
      }
      if (next == kNoCut) return detail::exhausted(std::move(counts_));
      bound = next;
    }
  }

 private:
  // One pass bounded by f <= bound. On the goal it sets found_ and leaves the
  // path on the stack; otherwise it returns the smallest f cut off. Kept out of
  // line: inlined into `run`, the walk shares registers with the result building
  // there and took some 3% more instructions.
  [[gnu::noinline]] std::uint32_t pass(const Frame& root, std::uint32_t bound) {
    depth_ = 0;
    Frame node = root;
    for (;;) {
      const std::uint32_t f = node.h + std::uint32_t(depth_);
      if (f > bound) {
        if (depth_ == 0) return f;
        Frame& top = frames_[depth_ - 1];
        top.min_cut = std::min(top.min_cut, f);
      } else {
        ++counts_.nodes_expanded;
        counts_.trace_step([&] { return unpack(node.board, n_); }, double(depth_), depth_);
        if (node.board == goal_) {
          found_ = true;
          return kNoCut;
        }
        on_path_.push(node.board);
        counts_.saw_frontier(on_path_.size());
        if (depth_ == frames_.size()) frames_.emplace_back();
        frames_[depth_++] = node;
      }
      for (;;) {
        Frame& top = frames_[depth_ - 1];
        if (top.next < moves_[top.blank]) {
          const std::uint8_t to = targets_[top.blank][top.next++];
          if (to == top.parent_blank) continue;  // back to the parent, which is on the path
          const Board tile = (top.board >> (4 * to)) & 0xF;
          const Board succ = top.board - (tile << (4 * to)) + (tile << (4 * top.blank));
          if (on_path_.contains(succ)) continue;
          ++counts_.nodes_generated;
          node = Frame{succ, top.h - dist_[tile][to] + dist_[tile][top.blank], kNoCut, to, top.blank, 0};
          break;
        }
        const std::uint32_t cut = top.min_cut;
        on_path_.pop();
        if (--depth_ == 0) return cut;
        Frame& parent = frames_[depth_ - 1];
        parent.min_cut = std::min(parent.min_cut, cut);
      }
    }
  }

  std::size_t n_;
  Board goal_;
  std::array<std::array<std::uint8_t, 4>, kMaxCells> targets_{};
  std::array<std::uint8_t, kMaxCells> moves_{};
  std::array<std::array<std::uint8_t, kMaxCells>, kMaxCells> dist_{};  // [tile][cell]; 0 for the blank
  SearchCounts<ByteState> counts_;
  PathSet on_path_;
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  bool found_ = false;
};

}  // namespace

std::optional<SearchResult<ByteState>> ida_star_packed(const NPuzzle& puzzle, const ByteState& start,
                                                       const ByteState& goal, const PuzzleManhattan& heuristic,
                                                       bool record) {
  const std::size_t side = puzzle.side();
  if (side < 2 || side > 4 || heuristic.side != side) return std::nullopt;
  const std::size_t n = side * side;
  if (!is_permutation(start, n) || !is_permutation(goal, n)) return std::nullopt;
  return PackedIda(side, goal, record).run(puzzle, start);
}

SearchResult<ByteState> npuzzle_ida_star(const NPuzzle& puzzle, const ByteState& start, const ByteState& goal,
                                         const PuzzleManhattan& heuristic, bool record) {
  return timed([&] {
    if (auto packed = ida_star_packed(puzzle, start, goal, heuristic, record)) return std::move(*packed);
    return detail::ida_star_general(puzzle, start, goal, heuristic, record);
  });
}

}  // namespace quorvantile
