#pragma once
// The node store of a grid search: flat arrays indexed by cell, in one block
// that the store owns alone and frees with itself, so nothing of it outlives the
// search. Only the flag bytes are cleared up front; the g of a cell is written
// before it is read, so the pages of g a search never reaches cost nothing.
//
// Per cell it keeps g and one byte: bit 0 "reached", bit 1 "closed", and in the
// high nibble the direction of the parent (0 for none, else 1 + the index of the
// parent's offset in a 3 x 3 block). Every grid move goes to one of the eight
// surrounding cells, so a direction names the parent exactly; and every grid step
// costs more than zero, so parent links never close into a loop.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorvantile/state.hpp"
#include "quorvantile/traits.hpp"

namespace quorvantile {

class GridStore {
 public:
  // Throws std::bad_alloc when the arrays cannot be allocated.
  GridStore(std::int64_t width, std::int64_t height);
  template <class Space>
  explicit GridStore(const Space& grid) : GridStore(grid.width, grid.height) {}

  void reach(const Cell& node, const Cell* parent, double g) noexcept {
    const std::size_t i = index(node);
    g_[i] = g;
    flags_[i] = std::uint8_t(kReached | (parent ? direction(node, *parent) << 4 : 0));
  }
  std::optional<double> close(const Cell& node) {
    const std::size_t i = index(node);
    const std::uint8_t f = flags_[i];
    if (!(f & kReached)) stop("a node on the frontier has always been reached first");
    if (f & kClosed) return std::nullopt;
    flags_[i] = std::uint8_t(f | kClosed);
    return g_[i];
  }
  NodeStatus status(const Cell& node) const noexcept {
    const std::size_t i = index(node);
    const std::uint8_t f = flags_[i];
    if (!(f & kReached)) return {};
    return {(f & kClosed) ? NodeStatus::Closed : NodeStatus::Open, g_[i]};
  }
  std::optional<Cell> parent(const Cell& node) const noexcept {
    const unsigned dir = flags_[index(node)] >> 4;
    if (dir == 0) return std::nullopt;
    return Cell{node.row + std::int32_t((dir - 1) / 3) - 1, node.col + std::int32_t((dir - 1) % 3) - 1};
  }
  // The path from the root to `goal`, which must have been reached.
  std::vector<Cell> path_to(Cell goal) const;

 private:
  static constexpr std::uint8_t kReached = 1;
  static constexpr std::uint8_t kClosed = 2;

  // 1 + the parent's offset from the node in row-major order over a 3 x 3 block.
  static unsigned direction(const Cell& node, const Cell& parent) noexcept {
    return unsigned((parent.row - node.row + 1) * 3 + (parent.col - node.col + 1)) + 1;
  }
  std::size_t index(const Cell& c) const noexcept {
    return std::size_t(std::uint64_t(std::uint32_t(c.row)) * width_ + std::uint32_t(c.col));
  }

  // Memory of its own: a large block is mapped for the store alone and unmapped
  // when the store goes; a small one comes from the allocator.
  class Block {
   public:
    explicit Block(std::size_t bytes);
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    void* data() const noexcept { return data_; }

   private:
    void* data_;
    std::size_t mapped_;  // the mapping's length, 0 when from the allocator
  };

  // Throws std::bad_alloc when the store's size does not fit a size_t.
  static std::size_t flag_bytes(std::size_t cells);

  std::uint64_t width_;
  std::size_t cells_;
  Block block_;  // the flag bytes, then g for every cell
  std::uint8_t* flags_;
  double* g_;
};

static_assert(NodeState<GridStore, Cell>);

}  // namespace quorvantile
