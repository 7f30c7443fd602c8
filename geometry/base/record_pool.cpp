/*
 * Hands out fixed-size records and keeps returned ones in an array of slots for reuse, where a
 * null slot is a free place. The live count decides the array's lifetime: going up from 0 creates
 * it, and coming back to 0 releases it with the records it still holds. Without an array both
 * paths fall back to KernelAlloc and KernelFree.
 */
#include "geometry/base/record_pool.h"

#include "geometry/base/kernel_alloc.h"

void** NewPoolSlots(int n) {
  if (n <= 0) return nullptr;
  auto** slots = static_cast<void**>(KernelAlloc(static_cast<int>(sizeof(void*)) * n));
  if (slots)
    for (int i = 0; i < n; ++i) slots[i] = nullptr;
  return slots;
}

void FreePoolSlots(void**& slots, int n, PoolDestructor destructor) {
  if (!slots) return;
  for (int i = 0; i < n; ++i) {
    if (!slots[i]) continue;
    if (destructor) destructor(slots[i]);
    KernelFree(slots[i]);
  }
  KernelFree(slots);
  slots = nullptr;
}

void* PoolAlloc(void**& slots, int n, int& live, int recordSize) {
  const bool fresh = live == 0;
  if (fresh) slots = NewPoolSlots(n);
  ++live;
  if (slots) {
    for (int i = 0; i < n; ++i) {
      if (slots[i]) {
        // A reused record still holds its old bytes, so the caller must initialise it.
        void* record = slots[i];
        slots[i] = nullptr;
        return record;
      }
    }
  }
  void* record = KernelAlloc(recordSize);
  if (!record) {
    // A record that was never handed out must not stay counted: the slot
    // array would otherwise outlive every real record.
    --live;
    if (live == 0) FreePoolSlots(slots, n, nullptr);
  }
  return record;
}

void PoolFree(void* record, void**& slots, int n, int& live, PoolDestructor destructor) {
  if (!record) return;
  if (destructor) destructor(record);
  --live;
  if (live > 0) {
    if (slots) {
      for (int i = 0; i < n; ++i) {
        if (!slots[i]) {
          slots[i] = record;
          return;
        }
      }
    }
    KernelFree(record);
    return;
  }
  FreePoolSlots(slots, n, destructor);
  KernelFree(record);
}
