/*
 * Checks that a RecycledBlock of any size, zero included, gives non-null writable memory whose
 * pointer moves without changing. Once freed, a large block is handed back to the next request
 * that needs the same number of whole huge pages.
 */
#include "quorvantile/recycled_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace quorvantile {
namespace {

TEST(RecycledBlock, HoldsItsBytesWhateverItsSize) {
  for (std::size_t bytes : {std::size_t(0), std::size_t(100), std::size_t(5) << 20, (std::size_t(6) << 20) + 1}) {
    RecycledBlock block(bytes);
    auto* p = static_cast<unsigned char*>(block.data());
    ASSERT_NE(p, nullptr);
    if (bytes > 0) {
      std::memset(p, 0xAB, bytes);
      EXPECT_EQ(p[bytes - 1], 0xAB);
    }
    RecycledBlock moved(std::move(block));
    EXPECT_EQ(moved.data(), p);
    EXPECT_EQ(block.data(), nullptr);
  }
}

TEST(RecycledBlock, LargeOnesAreReusedBySize) {
  const std::size_t bytes = std::size_t(24) << 20;
  // The temporary dies at the end of this statement, which frees its mapping for the requests
  // below.
  const void* kept = RecycledBlock(bytes).data();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(kept) % recycled::kHugePage, 0u);
  // Any size that needs the same whole huge pages takes the same mapping.
  EXPECT_EQ(RecycledBlock(bytes - 1000).data(), kept);
  EXPECT_NE(RecycledBlock(bytes + recycled::kHugePage).data(), kept);
}

}  // namespace
}  // namespace quorvantile
