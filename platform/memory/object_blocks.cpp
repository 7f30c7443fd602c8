#include "platform/memory/object_blocks.h"

#include <atomic>
#include <cstdint>
#include <new>

#include <sys/mman.h>

#include "platform/memory/large_blocks.h"

namespace jv {
namespace {

constexpr std::size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t Rounded(std::size_t bytes) { return (bytes + kAlign - 1) & ~(kAlign - 1); }

// The head of a block. `live` counts the objects in it, plus one while a
// thread still cuts from it; the block goes when it reaches zero. Only the
// cutting thread adds to it, so at one it holds no object.
struct BlockHead {
  std::atomic<std::size_t> live{1};
};

constexpr std::size_t kFirstObject = (sizeof(BlockHead) + kAlign - 1) & ~(kAlign - 1);

void Release(BlockHead* block) noexcept {
  if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~BlockHead();
    FreeLargeBlock(block, kLargeBlockBytes);
  }
}

// Each thread cuts from a block of its own; objects may be freed on any.
struct Cutter {
  BlockHead* block = nullptr;
  std::size_t used = 0;
  ~Cutter() {
    if (!block) return;
    // The thread ends and nothing is cut from the rest of its block again
    // (a reading thread's last block, say): its pages go back now, not when
    // the block's last object is freed.
    constexpr std::uintptr_t kPage = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t rest = (at + used + kPage - 1) & ~(kPage - 1);
    if (rest < at + kLargeBlockBytes) madvise(reinterpret_cast<void*>(rest), at + kLargeBlockBytes - rest, MADV_DONTNEED);
    Release(block);
  }
  void* Cut(std::size_t bytes) {
    if (block && used + bytes > kLargeBlockBytes &&
        block->live.load(std::memory_order_acquire) == 1) {
      // Every object cut from the full block is freed (a read that walks
      // its entities as it goes frees each at once): it is cut again from
      // its start. Its pages are in memory already, where a fresh block
      // would have the system clear 2 MiB anew.
      used = kFirstObject;
    }
    if (!block || used + bytes > kLargeBlockBytes) {
      void* fresh = AllocateAlignedBlock(kLargeBlockBytes);
      if (!fresh) throw std::bad_alloc();
      if (block) Release(block);
      block = new (fresh) BlockHead;
      used = kFirstObject;
    }
    block->live.fetch_add(1, std::memory_order_relaxed);
    void* object = reinterpret_cast<unsigned char*>(block) + used;
    used += bytes;
    return object;
  }
};

}  // namespace

void* AllocateBlockObject(std::size_t bytes) {
  if (!kObjectsCutFromBlocks || bytes > kBlockObjectBytes) return ::operator new(bytes);
  thread_local Cutter cutter;
  return cutter.Cut(Rounded(bytes == 0 ? 1 : bytes));
}

void FreeBlockObject(void* object, std::size_t bytes) noexcept {
  if (!object) return;
  if (!kObjectsCutFromBlocks || bytes > kBlockObjectBytes) return ::operator delete(object);
  const auto at = reinterpret_cast<std::uintptr_t>(object) & ~(std::uintptr_t{kLargeBlockBytes} - 1);
  Release(reinterpret_cast<BlockHead*>(at));
}

}  // namespace jv
