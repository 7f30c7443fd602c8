#include "platform/memory/large_blocks.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace jv {
namespace {

bool IsLarge(std::size_t bytes) { return bytes >= kLargeBlockBytes; }

std::size_t RoundedUp(std::size_t bytes) { return (bytes + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1); }

}  // namespace

#if defined(__linux__)

namespace {

// A mapping of RoundedUp(bytes), starting on a huge-page boundary.
void* MapLarge(std::size_t bytes) {
  if (bytes > SIZE_MAX - 2 * kLargeBlockBytes) return nullptr;
  const std::size_t size = RoundedUp(bytes);
  // Map one huge page more than needed and cut the ends off, so that the
  // block starts on a huge-page boundary.
  const std::size_t mapped = size + kLargeBlockBytes;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
  if (aligned > start) munmap(p, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  // Only advice: where the system gives no huge pages the block works all
  // the same.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

struct PreparedBlock {
  std::mutex mutex;
  void* block = nullptr;
  std::size_t size = 0;  // bytes mapped at `block`
};

PreparedBlock& Prepared() {
  static PreparedBlock prepared;
  return prepared;
}

// The prepared block cut to `size` when it is at least that large.
void* TakePrepared(std::size_t size) {
  PreparedBlock& p = Prepared();
  std::lock_guard lock(p.mutex);
  if (!p.block || p.size < size) return nullptr;
  auto* block = static_cast<unsigned char*>(std::exchange(p.block, nullptr));
  if (p.size > size) munmap(block + size, p.size - size);
  p.size = 0;
  return block;
}

}  // namespace

void* AllocateLargeBlock(std::size_t bytes) noexcept {
  if (!IsLarge(bytes)) return std::malloc(bytes == 0 ? 1 : bytes);
  if (bytes > SIZE_MAX - 2 * kLargeBlockBytes) return nullptr;
  if (void* block = TakePrepared(RoundedUp(bytes))) return block;
  return MapLarge(bytes);
}

void* AllocateAlignedBlock(std::size_t bytes) noexcept { return MapLarge(bytes); }

void PrepareLargeBlock(std::size_t bytes) noexcept {
  if (!IsLarge(bytes)) return;
  void* block = MapLarge(bytes);
  if (!block) return;
  const std::size_t size = RoundedUp(bytes);
  // One write a page takes the faults; the block stays zero-filled.
  auto* pages = static_cast<volatile unsigned char*>(block);
  for (std::size_t at = 0; at < size; at += 4096) pages[at] = 0;
  PreparedBlock& p = Prepared();
  std::lock_guard lock(p.mutex);
  if (p.block) munmap(p.block, p.size);
  p.block = block;
  p.size = size;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!IsLarge(bytes)) {
    std::free(block);
    return;
  }
  munmap(block, RoundedUp(bytes));
}

void OfferHugePages(void* block, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  if (!block || bytes < kLargeBlockBytes || start > UINTPTR_MAX - bytes) return;
  const std::uintptr_t first = (start + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
  const std::uintptr_t last = (start + bytes) & ~(kLargeBlockBytes - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

#else

void OfferHugePages(void*, std::size_t) noexcept {}
void* AllocateLargeBlock(std::size_t bytes) noexcept { return std::malloc(bytes == 0 ? 1 : bytes); }
void* AllocateAlignedBlock(std::size_t bytes) noexcept { return std::aligned_alloc(kLargeBlockBytes, bytes); }
void FreeLargeBlock(void* block, std::size_t) noexcept { std::free(block); }
void PrepareLargeBlock(std::size_t) noexcept {}

#endif

}  // namespace jv
