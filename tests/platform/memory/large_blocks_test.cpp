// Large-block memory: every size gives writable memory of that size, the
// large ones start on a huge-page boundary, and a store kept in it grows
// with its contents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory/large_blocks.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(LargeBlocks, EverySizeIsWritableAndLargeOnesAreAligned) {
  for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, 2 * kMiB - 1, 2 * kMiB,
                            5 * kMiB + 3}) {
    SCOPED_TRACE(bytes);
    auto* p = static_cast<unsigned char*>(jv::AllocateLargeBlock(bytes));
    ASSERT_NE(p, nullptr);
    if (bytes >= jv::kLargeBlockBytes) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % jv::kLargeBlockBytes, 0u);
      EXPECT_EQ(p[0], 0);
      EXPECT_EQ(p[bytes - 1], 0);
    }
    if (bytes > 0) {
      std::memset(p, 0xA5, bytes);
      EXPECT_EQ(p[bytes - 1], 0xA5);
    }
    jv::FreeLargeBlock(p, bytes);
  }
  jv::FreeLargeBlock(nullptr, 3 * kMiB);  // nothing to give back
}

TEST(LargeBlocks, AStoreKeepsItsContentsAcrossGrowths) {
  std::vector<std::int64_t, jv::LargeBlockAllocator<std::int64_t>> store;
  constexpr std::int64_t n = 1'000'000;  // 8 MB: passes from heap to large blocks
  for (std::int64_t i = 0; i < n; ++i) store.push_back(i * 7);
  for (std::int64_t i = 0; i < n; i += 4999) ASSERT_EQ(store[static_cast<std::size_t>(i)], i * 7);
  EXPECT_EQ(store.back(), (n - 1) * 7);
  auto copy = store;
  EXPECT_EQ(copy, store);
}

// A prepared block goes to the next allocation it can hold, cut to its
// size and zero-filled; one too large for it gets fresh memory.
TEST(LargeBlocks, APreparedBlockGoesToTheNextAllocationThatFits) {
  jv::PrepareLargeBlock(9 * kMiB);
  auto* big = static_cast<unsigned char*>(jv::AllocateLargeBlock(11 * kMiB));
  auto* fits = static_cast<unsigned char*>(jv::AllocateLargeBlock(3 * kMiB + 5));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(fits, nullptr);
  for (std::size_t at = 0; at < 3 * kMiB + 5; at += 4096) ASSERT_EQ(fits[at], 0) << at;
  std::memset(fits, 1, 3 * kMiB + 5);
  auto* again = static_cast<unsigned char*>(jv::AllocateLargeBlock(3 * kMiB));
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, fits);  // the prepared block went once
  EXPECT_EQ(again[0], 0);
  jv::FreeLargeBlock(again, 3 * kMiB);
  jv::FreeLargeBlock(fits, 3 * kMiB + 5);
  jv::FreeLargeBlock(big, 11 * kMiB);
}

TEST(LargeBlocks, AnImpossibleSizeIsRefused) {
  EXPECT_EQ(jv::AllocateLargeBlock(static_cast<std::size_t>(-1) - 4096), nullptr);
  jv::LargeBlockAllocator<std::int64_t> allocator;
  EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
}

}  // namespace
