#pragma once
// The flat hash map and set every node-keyed table uses, made safe to unwind
// from a failed allocation.
//
// An absl table records its new capacity before it allocates the storage for
// it, so a table whose growth threw std::bad_alloc can no longer be destroyed:
// its destructor would walk the old control bytes as if they were the new
// ones. Such a table is swapped out for an empty one and abandoned instead, so
// running out of memory fails the call cleanly (the module raises MemoryError)
// at the price of leaking the broken table's storage.
#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace quorvantile {

namespace detail {

// Failed table allocations on this thread so far.
inline std::size_t& table_allocation_failures() noexcept {
  thread_local std::size_t failures = 0;
  return failures;
}

template <class T>
struct CountingAllocator {
  using value_type = T;
  CountingAllocator() noexcept = default;
  template <class U>
  CountingAllocator(const CountingAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    try {
      return std::allocator<T>().allocate(n);
    } catch (const std::bad_alloc&) {
      ++table_allocation_failures();
      throw;
    }
  }
  void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
  template <class U>
  friend bool operator==(const CountingAllocator&, const CountingAllocator<U>&) noexcept { return true; }
};

// Adds the abandon-on-failure destructor to an absl table type.
template <class Table>
class UnwindSafe : public Table {
 public:
  using Table::Table;
  UnwindSafe() = default;
  UnwindSafe(const UnwindSafe&) = default;
  UnwindSafe(UnwindSafe&&) = default;
  UnwindSafe& operator=(const UnwindSafe&) = default;
  UnwindSafe& operator=(UnwindSafe&&) = default;

  ~UnwindSafe() {
    if (table_allocation_failures() == failures_at_birth_) return;
    // Some table on this thread failed to grow while this one lived; it may
    // be this one. Move its state into storage that is never destroyed.
    alignas(Table) static thread_local unsigned char graveyard[sizeof(Table)];
    Table* empty = ::new (static_cast<void*>(graveyard)) Table();
    static_cast<Table&>(*this).swap(*empty);
  }

 private:
  std::size_t failures_at_birth_ = table_allocation_failures();
};

}  // namespace detail

template <class K, class V, class Hash, class Eq = std::equal_to<K>>
using FlatMap = detail::UnwindSafe<
    absl::flat_hash_map<K, V, Hash, Eq, detail::CountingAllocator<std::pair<const K, V>>>>;

template <class K, class Hash, class Eq = std::equal_to<K>>
using FlatSet = detail::UnwindSafe<absl::flat_hash_set<K, Hash, Eq, detail::CountingAllocator<K>>>;

}  // namespace quorvantile
