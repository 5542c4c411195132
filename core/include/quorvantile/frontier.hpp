#pragma once
// The three open lists of the frontier search driver. The order in which they
// hand nodes back is the expansion order, so every tie rule here is observable.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quorvantile {

template <class F, class N>
concept Frontier = requires(F& f, N node, double priority) {
  f.push(std::move(node), priority);
  { f.pop() } -> std::same_as<std::optional<N>>;
  { f.len() } -> std::same_as<std::size_t>;
};

// First in, first out: a ring buffer that doubles when full and never shrinks.
template <class N>
class Fifo {
 public:
  void push(N node, double /*priority*/) {
    if (len_ == slots_.size()) grow();
    slots_[(head_ + len_) % slots_.size()] = std::move(node);
    ++len_;
  }
  std::optional<N> pop() {
    if (len_ == 0) return std::nullopt;
    std::optional<N> out(std::move(slots_[head_]));
    head_ = (head_ + 1) % slots_.size();
    --len_;
    return out;
  }
  std::size_t len() const noexcept { return len_; }

 private:
  void grow() {
    std::vector<N> bigger(slots_.empty() ? 16 : slots_.size() * 2);
    for (std::size_t k = 0; k < len_; ++k) bigger[k] = std::move(slots_[(head_ + k) % slots_.size()]);
    slots_ = std::move(bigger);
    head_ = 0;
  }
  std::vector<N> slots_;
  std::size_t head_ = 0;
  std::size_t len_ = 0;
};
static_assert(Frontier<Fifo<std::size_t>, std::size_t>);

// Last in, first out.
template <class N>
class Lifo {
 public:
  void push(N node, double /*priority*/) { stack_.push_back(std::move(node)); }
  std::optional<N> pop() {
    if (stack_.empty()) return std::nullopt;
    std::optional<N> out(std::move(stack_.back()));
    stack_.pop_back();
    return out;
  }
  std::size_t len() const noexcept { return stack_.size(); }

 private:
  std::vector<N> stack_;
};
static_assert(Frontier<Lifo<std::size_t>, std::size_t>);

namespace frontier {
template <class N>
struct Entry {
  N node;
  double priority;
  std::uint64_t seq;
};
}  // namespace frontier

// Binary min-heap on (priority, push order). Equal priorities, and any
// comparison involving NaN, fall back to the push sequence number; with NaN the
// relation is not transitive, so the exact hole-sift procedures below decide
// the pop order and must not be replaced by a generic heap.
template <class N>
class PriorityQueue {
 public:
  using Entry = frontier::Entry<N>;

  void push(N node, double priority) {
    Entry e{std::move(node), priority, counter_};
    heap_.push_back(std::move(e));
    sift_up(heap_.size() - 1);
    ++counter_;
  }

  std::optional<N> pop() {
    if (heap_.empty()) return std::nullopt;
    Entry last = std::move(heap_.back());
    heap_.pop_back();
    if (heap_.empty()) return std::optional<N>(std::move(last.node));
    std::optional<N> out(std::move(heap_[0].node));
    const std::size_t n = heap_.size();
    std::size_t i = 0;
    std::size_t c = 1;
    // Walk the hole to the bottom along the better child, without comparing `last`.
    while (c + 1 < n) {
      if (!better(heap_[c], heap_[c + 1])) ++c;
      heap_[i] = std::move(heap_[c]);
      i = c;
      c = 2 * i + 1;
    }
    if (c == n - 1) {
      heap_[i] = std::move(heap_[c]);
      i = c;
    }
    heap_[i] = std::move(last);
    sift_up(i);
    return out;
  }

  std::size_t len() const noexcept { return heap_.size(); }

  static bool better(const Entry& a, const Entry& b) noexcept {
    if (a.priority < b.priority) return true;
    if (a.priority > b.priority) return false;
    return a.seq < b.seq;
  }

 private:
  // Moves the entry at slot i up through a hole while it beats its parent.
  void sift_up(std::size_t i) {
    if (i == 0) return;
    Entry e = std::move(heap_[i]);
    while (i > 0) {
      std::size_t p = (i - 1) / 2;
      if (!better(e, heap_[p])) break;
      heap_[i] = std::move(heap_[p]);
      i = p;
    }
    heap_[i] = std::move(e);
  }

  std::vector<Entry> heap_;
  std::uint64_t counter_ = 0;
};
static_assert(Frontier<PriorityQueue<std::size_t>, std::size_t>);

}  // namespace quorvantile
