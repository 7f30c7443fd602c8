#pragma once

#include <cstddef>

// The allocation wrappers through which the whole kernel allocates its
// C-style records. They never throw: exhaustion gives null.

// A block of size bytes; a size of 0 is taken as kZeroSizeBlock so that a
// zero-byte request still yields a usable, distinct block.
inline constexpr int kZeroSizeBlock = 32;

void* KernelAlloc(int size);
void* KernelRealloc(void* block, int size);
void KernelFree(void* block);  // null ignored

// How many allocations have failed so far. An operation that must undo its
// work when memory runs out anywhere below it compares this before and after.
int GetKernelAllocFailureCount();

// Tests of failure paths: after n more blocks every allocation gives null,
// until the limit is lifted with a negative n.
void SetKernelAllocLimit(int n);
// Whether an allocation was refused since the limit was last set.
bool KernelAllocWasRefused();
