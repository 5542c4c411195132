#include "quorvantile/flat_table.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>

#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"
#include "test_graph.hpp"

using namespace quorvantile;

namespace {

// Allocations so far, the one that is to fail, and blocks not yet freed.
struct AllocLog {
  std::size_t made = 0;
  std::size_t fail_at = SIZE_MAX;
  std::size_t live = 0;
};

template <class T>
struct FailingAllocator {
  using value_type = T;
  explicit FailingAllocator(AllocLog* l) noexcept : log(l) {}
  template <class U>
  FailingAllocator(const FailingAllocator<U>& other) noexcept : log(other.log) {}

  T* allocate(std::size_t n) {
    if (log->made++ == log->fail_at) throw std::bad_alloc();
    ++log->live;
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    --log->live;
    std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const FailingAllocator& a, const FailingAllocator& b) noexcept { return a.log == b.log; }

  AllocLog* log;
};

// Keys and values long enough to live on the heap, so the sanitizer sees
// every one of them that is leaked, freed twice or read after moving.
std::string key(std::size_t i) { return "key-" + std::string(24, 'k') + std::to_string(i); }
std::string value(std::size_t i) { return "value-" + std::string(24, 'v') + std::to_string(i); }

using Map = FlatMap<std::string, std::string, FxHash, std::equal_to<std::string>,
                    FailingAllocator<std::pair<std::string, std::string>>>;

// The table holds exactly the model's entries, by lookup and by iteration.
void expect_same(const Map& table, const std::map<std::string, std::string>& model) {
  ASSERT_EQ(table.size(), model.size());
  for (const auto& [k, v] : model) {
    auto it = table.find(k);
    ASSERT_NE(it, table.end()) << k;
    EXPECT_EQ(it->second, v);
  }
  std::size_t seen = 0;
  for (const auto& [k, v] : table) {
    ++seen;
    EXPECT_EQ(model.at(k), v);
  }
  EXPECT_EQ(seen, model.size());
}

// Hashes 64 consecutive integers alike, so that probes run long, windows fill
// up and erasing has to leave deleted markers.
struct ClumpingHash {
  std::size_t operator()(std::uint64_t k) const noexcept { return (k / 64) * 0x9E3779B97F4A7C15ULL; }
};

}  // namespace

// A growth (or a rebuild that drops deleted slots) whose allocation fails
// leaves the table exactly as it was; it stays usable and frees everything.
TEST(FlatTable, FailedGrowthLeavesTheTableAsItWas) {
  for (const std::size_t fail_at : {0u, 1u, 2u, 5u}) {
    SCOPED_TRACE(fail_at);
    AllocLog log;
    {
      Map table(0, FxHash{}, {}, FailingAllocator<int>(&log));
      std::map<std::string, std::string> model;
      std::mt19937_64 rng(fail_at);
      log.fail_at = fail_at;
      try {
        for (std::size_t i = 0;; ++i) {
          // Mostly inserts, some erases, so that both kinds of growth occur.
          const std::size_t k = rng() % (i + 1);
          if (rng() % 4 == 0) {
            EXPECT_EQ(table.erase(key(k)), model.erase(key(k)));
          } else {
            table[key(k)] = value(i);
            model[key(k)] = value(i);
          }
        }
      } catch (const std::bad_alloc&) {
      }
      EXPECT_EQ(log.made, fail_at + 1);
      expect_same(table, model);

      log.fail_at = SIZE_MAX;
      for (std::size_t i = 0; i < 500; ++i) {
        table.emplace(key(1000 + i), value(i));
        model.emplace(key(1000 + i), value(i));
      }
      expect_same(table, model);
      // A reserve that cannot be met fails before anything changes.
      EXPECT_THROW(table.reserve(table.max_size() + 1), std::bad_alloc);
      log.fail_at = log.made;
      EXPECT_THROW(table.reserve(4 * table.capacity()), std::bad_alloc);
      expect_same(table, model);
    }
    EXPECT_EQ(log.live, 0u);
  }
}

// Erasing in any order, and last-in-first-out as the on-path sets do, under a
// hash that crowds keys together.
TEST(FlatTable, EraseKeepsEveryOtherEntryReachable) {
  FlatSet<std::uint64_t, ClumpingHash> set;
  std::map<std::uint64_t, bool> model;
  std::mt19937_64 rng(7);
  for (int op = 0; op < 20000; ++op) {
    const std::uint64_t k = rng() % 600;
    if (rng() % 3 == 0) {
      ASSERT_EQ(set.erase(k), model.erase(k));
    } else {
      ASSERT_EQ(set.insert(k).second, model.emplace(k, true).second);
    }
    if (op % 1000 == 0) {
      for (std::uint64_t q = 0; q < 600; ++q) ASSERT_EQ(set.contains(q), model.count(q) == 1) << q;
    }
  }
  ASSERT_EQ(set.size(), model.size());

  FlatSet<std::uint64_t, FxHash> path;
  for (std::uint64_t round = 0; round < 2000; ++round) {
    const std::uint64_t depth = 1 + round % 50;
    for (std::uint64_t d = 0; d < depth; ++d) ASSERT_TRUE(path.insert(round * 64 + d).second);
    for (std::uint64_t d = depth; d-- > 0;) ASSERT_EQ(path.erase(round * 64 + d), 1u);
  }
  EXPECT_TRUE(path.empty());
  EXPECT_LE(path.capacity(), 127u);  // deleted slots are reclaimed, not grown over
}

TEST(FlatTable, BehavesAsTheUnderlyingTable) {
  FlatMap<int, int, FxHash> map;
  for (int i = 0; i < 1000; ++i) map[i] = i * i;
  FlatMap<int, int, FxHash> moved = std::move(map);
  EXPECT_EQ(moved.size(), 1000u);
  EXPECT_EQ(moved.at(31), 961);
  EXPECT_THROW(moved.at(1000), std::out_of_range);
  const FlatMap<int, int, FxHash> copy = moved;
  moved[31] = 0;
  EXPECT_EQ(copy.at(31), 961);
  EXPECT_EQ(copy.size(), 1000u);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_FALSE(map.contains(3));
}

namespace {

// Caps this process's address space a little above what it uses now, so that
// growing a large table fails with std::bad_alloc. Only ever called in a
// forked death-test child.
void cap_address_space(std::size_t headroom) {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  // Measure current usage from /proc/self/statm (pages of virtual memory).
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (f) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  limit.rlim_cur = pages * 4096 + headroom;
  setrlimit(RLIMIT_AS, &limit);
}

template <class Body>
void exits_cleanly_on_bad_alloc(Body body) {
  cap_address_space(256u << 20);
  try {
    body();
  } catch (const std::bad_alloc&) {
    std::exit(0);  // the tables unwound and freed themselves
  }
  std::exit(1);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ASAN() GTEST_SKIP() << "the sanitizer reserves more address space than the cap allows"
#else
#define SKIP_UNDER_ASAN() (void)0
#endif

TEST(FlatTable, SetThatCannotGrowUnwindsSafely) {
  SKIP_UNDER_ASAN();
  EXPECT_EXIT(exits_cleanly_on_bad_alloc([] {
                FlatSet<std::string, FxHash> set;
                std::size_t i = 0;
                try {
                  for (;; ++i) set.insert(std::string(40, 'x') + std::to_string(i));
                } catch (const std::bad_alloc&) {
                  // Still whole: every entry so far, and not the one that failed.
                  if (set.size() != i || set.contains(std::string(40, 'x') + std::to_string(i))) std::exit(2);
                  for (std::size_t j = 0; j < i; j += 997) {
                    if (!set.contains(std::string(40, 'x') + std::to_string(j))) std::exit(3);
                  }
                  throw;
                }
              }),
              ::testing::ExitedWithCode(0), "");
}

TEST(FlatTable, SearchThatRunsOutOfMemoryFailsCleanly) {
  SKIP_UNDER_ASAN();
  EXPECT_EXIT(exits_cleanly_on_bad_alloc([] {
                const quorvantile::testing::OpenGrid grid{1u << 20, 1u << 20};
                search_with_options(grid, 0, grid.width * grid.height - 1, Algorithm{1.0, 0.0, FrontierKind::Fifo},
                                    Zero{}, SearchOptions{std::nullopt, false, false, false});
              }),
              ::testing::ExitedWithCode(0), "");
}
