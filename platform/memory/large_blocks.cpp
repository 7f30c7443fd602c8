#include "platform/memory/large_blocks.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace jv {
namespace {

bool IsLarge(std::size_t bytes) { return bytes >= kLargeBlockBytes; }

std::size_t RoundedUp(std::size_t bytes) { return (bytes + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1); }

}  // namespace

#if defined(__linux__)

void* AllocateLargeBlock(std::size_t bytes) noexcept {
  if (!IsLarge(bytes)) return std::malloc(bytes == 0 ? 1 : bytes);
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

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!IsLarge(bytes)) {
    std::free(block);
    return;
  }
  munmap(block, RoundedUp(bytes));
}

#else

void* AllocateLargeBlock(std::size_t bytes) noexcept { return std::malloc(bytes == 0 ? 1 : bytes); }
void FreeLargeBlock(void* block, std::size_t) noexcept { std::free(block); }

#endif

}  // namespace jv
