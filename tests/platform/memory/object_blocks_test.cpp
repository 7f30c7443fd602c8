// Small objects cut from large blocks: each lies whole inside one block,
// aligned and apart from the others, and survives the freeing of its
// neighbours, also when they are freed on another thread.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/memory/large_blocks.h"
#include "platform/memory/object_blocks.h"

namespace {

struct Piece {
  unsigned char* at;
  std::size_t bytes;
};

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Enough objects of each size to fill several blocks.
std::vector<Piece> Cut(std::size_t bytes, std::size_t total) {
  std::vector<Piece> pieces;
  for (std::size_t made = 0; made < total; made += bytes) {
    auto* p = static_cast<unsigned char*>(jv::AllocateBlockObject(bytes));
    std::memset(p, static_cast<int>(pieces.size() & 0xFF), bytes);
    pieces.push_back({p, bytes});
  }
  return pieces;
}

class ObjectBlocks : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ObjectBlocks, ObjectsAreAlignedApartAndNeverCrossABlockEnd) {
  const std::size_t bytes = GetParam();
  std::vector<Piece> pieces = Cut(bytes, 3 * jv::kLargeBlockBytes);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::uintptr_t a = Address(pieces[i].at);
    ASSERT_EQ(a % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << i;
    if (jv::kObjectsCutFromBlocks && bytes <= jv::kBlockObjectBytes)
      ASSERT_EQ(a / jv::kLargeBlockBytes, (a + bytes - 1) / jv::kLargeBlockBytes) << i;
    ASSERT_EQ(pieces[i].at[0], i & 0xFF) << i;  // no later object wrote over it
    ASSERT_EQ(pieces[i].at[bytes - 1], i & 0xFF) << i;
  }
  // Every other object freed here, the rest on another thread: the ones
  // still held keep their contents until their own turn.
  for (std::size_t i = 0; i < pieces.size(); i += 2) jv::FreeBlockObject(pieces[i].at, bytes);
  for (std::size_t i = 1; i < pieces.size(); i += 2) ASSERT_EQ(pieces[i].at[bytes - 1], i & 0xFF) << i;
  std::thread([&] {
    for (std::size_t i = 1; i < pieces.size(); i += 2) jv::FreeBlockObject(pieces[i].at, bytes);
  }).join();
  // The freed blocks' room serves new objects.
  std::vector<Piece> again = Cut(bytes, jv::kLargeBlockBytes);
  for (const Piece& p : again) jv::FreeBlockObject(p.at, p.bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ObjectBlocks,
                         ::testing::Values(std::size_t{1}, std::size_t{24}, std::size_t{200}, std::size_t{1000},
                                           jv::kBlockObjectBytes, jv::kBlockObjectBytes + 1));

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A read that walks its entities as it goes frees each object before it
// cuts the next: the block it cuts from is cut again from its start, so
// twenty blocks' worth of objects take no fresh pages from the system.
TEST(ObjectBlocksReuse, ObjectsFreedAsTheyGoTakeNoFreshPages) {
  if (!jv::kObjectsCutFromBlocks) GTEST_SKIP() << "objects come from the heap in this build";
  constexpr std::size_t kBytes = 200;
  const auto cutAndFree = [](std::size_t blocks) {
    for (std::size_t made = 0; made < blocks * jv::kLargeBlockBytes; made += kBytes) {
      auto* p = static_cast<unsigned char*>(jv::AllocateBlockObject(kBytes));
      std::memset(p, 0x5A, kBytes);
      jv::FreeBlockObject(p, kBytes);
    }
  };
  cutAndFree(2);  // the blocks in use now are filled once
  const long before = PageFaults();
  cutAndFree(20);
  // A fresh block costs one fault as a huge page and 512 in small pages.
  EXPECT_LT(PageFaults() - before, 10);
}

// Objects cut on a thread that has ended stay usable and can be freed.
TEST(ObjectBlocksThreads, ObjectsOutliveTheThreadThatCutThem) {
  std::vector<Piece> pieces;
  std::thread([&] { pieces = Cut(100, jv::kLargeBlockBytes / 2); }).join();
  for (std::size_t i = 0; i < pieces.size(); ++i) ASSERT_EQ(pieces[i].at[99], i & 0xFF) << i;
  for (const Piece& p : pieces) jv::FreeBlockObject(p.at, p.bytes);
  jv::FreeBlockObject(nullptr, 100);
}

}  // namespace
