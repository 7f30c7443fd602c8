#include "geometry/base/kernel_alloc.h"

#include <cstdlib>

void* KernelAlloc(int size) {
  if (size < 0) return nullptr;
  return std::malloc(size == 0 ? kZeroSizeBlock : static_cast<std::size_t>(size));
}

void* KernelRealloc(void* block, int size) {
  if (size < 0) return nullptr;
  return std::realloc(block, static_cast<std::size_t>(size));
}

void KernelFree(void* block) { std::free(block); }
