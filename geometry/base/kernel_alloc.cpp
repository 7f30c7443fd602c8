/*
 * Wraps malloc, realloc and free, passing sizes of 0 or more through a countdown that can refuse
 * them, and counts the failures.
 */
#include "geometry/base/kernel_alloc.h"

#include <cstdlib>

namespace {
int allocLimit = -1;
int allocFailures = 0;
bool allocRefused = false;

bool RefuseAlloc() {
  if (allocLimit < 0) return false;
  if (allocLimit > 0) {
    --allocLimit;
    return false;
  }
  allocRefused = true;
  return true;
}
}  // namespace

void SetKernelAllocLimit(int n) {
  allocLimit = n;
  allocRefused = false;
}

bool KernelAllocWasRefused() { return allocRefused; }

int GetKernelAllocFailureCount() { return allocFailures; }

void* KernelAlloc(int size) {
  void* block = size < 0 || RefuseAlloc()
                    ? nullptr
                    : std::malloc(size == 0 ? kZeroSizeBlock : static_cast<std::size_t>(size));
  if (!block) ++allocFailures;
  return block;
}

// Null for a positive size leaves the old block valid and still the caller's to free. A null from
// size 0 is not counted as a failure.
void* KernelRealloc(void* block, int size) {
  void* grown =
      size < 0 || RefuseAlloc() ? nullptr : std::realloc(block, static_cast<std::size_t>(size));
  if (!grown && size != 0) ++allocFailures;
  return grown;
}

void KernelFree(void* block) { std::free(block); }
