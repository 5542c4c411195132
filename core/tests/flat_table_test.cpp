#include "quorvantile/flat_table.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <new>
#include <string>

#include "quorvantile/heuristic.hpp"
#include "quorvantile/search.hpp"
#include "test_graph.hpp"

using namespace quorvantile;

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
    std::exit(0);  // the tables unwound without touching their broken state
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
                for (std::size_t i = 0;; ++i) set.insert(std::string(40, 'x') + std::to_string(i));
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

TEST(FlatTable, BehavesAsTheUnderlyingTable) {
  FlatMap<int, int, FxHash> map;
  for (int i = 0; i < 1000; ++i) map[i] = i * i;
  FlatMap<int, int, FxHash> moved = std::move(map);
  EXPECT_EQ(moved.size(), 1000u);
  EXPECT_EQ(moved.at(31), 961);
}
