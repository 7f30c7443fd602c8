#pragma once
// Memory for the program's big stores: the element records of a drawing and
// the records of an import panel, a million of each in a large drawing.
//
// Blocks of 2 MiB and more are mapped on their own, aligned to 2 MiB and
// offered to the system for transparent huge pages. Filling a fresh store
// then takes one page fault per 2 MiB instead of one per 4 KiB; those faults
// were most of the time of reading a big file into new memory. Smaller
// blocks come from the ordinary heap.
#include <cstddef>
#include <new>

namespace jv {

inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// Memory of at least `bytes`; nullptr when there is none.
void* AllocateLargeBlock(std::size_t bytes) noexcept;
// A fresh block of `bytes` (a multiple of kLargeBlockBytes) starting on a
// kLargeBlockBytes boundary, never the prepared one; nullptr when there is
// none. FreeLargeBlock gives it back.
void* AllocateAlignedBlock(std::size_t bytes) noexcept;
// Gives back what AllocateLargeBlock gave for the same `bytes`.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// Maps a large block of `bytes` and takes its page faults now, on the
// calling thread, for the next AllocateLargeBlock that fits in it: a worker
// that knows a big store is coming makes its memory ready while the main
// thread does other work. One block is kept; a later call replaces it.
void PrepareLargeBlock(std::size_t bytes) noexcept;

// Offers the whole 2 MiB pages inside [block, block + bytes) of ordinary heap
// memory for transparent huge pages, so that filling a big buffer that a
// library allocated takes a fault per 2 MiB. Only advice; nothing changes
// where the system gives none.
void OfferHugePages(void* block, std::size_t bytes) noexcept;

// A standard allocator over those blocks, for stores kept in std::vector.
template <class T> struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* p = AllocateLargeBlock(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(p, n * sizeof(T)); }

  template <class U> bool operator==(const LargeBlockAllocator<U>&) const noexcept { return true; }
};

}  // namespace jv
