#pragma once
// Memory for small objects made by the hundred thousand that live about as
// long as each other: the objects a big drawing file is read into.
//
// They are cut one after another from 2 MiB blocks offered to the system
// for transparent huge pages, so that reading a big file takes one page
// fault per 2 MiB instead of one per 4 KiB of its objects. A block goes
// back to the system when the last object cut from it is freed; space
// freed in a block that still holds live objects is not reused; a full
// block whose objects are all freed is cut again from its start.
#include <cstddef>

namespace jv {

// The largest object cut from a block; larger ones come from the heap.
inline constexpr std::size_t kBlockObjectBytes = std::size_t{4} << 10;

// Under the address checker every object comes from the heap, where the
// checker sees its bounds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kObjectsCutFromBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kObjectsCutFromBlocks = false;
#else
inline constexpr bool kObjectsCutFromBlocks = true;
#endif
#else
inline constexpr bool kObjectsCutFromBlocks = true;
#endif

// Memory for an object of `bytes`, aligned as operator new aligns it;
// throws std::bad_alloc when there is none.
void* AllocateBlockObject(std::size_t bytes);
// Frees what AllocateBlockObject gave for the same `bytes`.
void FreeBlockObject(void* object, std::size_t bytes) noexcept;

}  // namespace jv
