#pragma once

// Record pools for the kernel's fixed-size records (Curve, BulgeArc, LineSeg,
// Edge). A pool caches up to its cache size released records for reuse; with
// a cache size of 0 (the kernel's setting) taking a record is a plain
// allocation and returning it a plain release. The slot array exists only
// while at least one record of the pool is alive.

using PoolDestructor = void (*)(void* record);

// slots: cache slot array (null while no record is alive); n: cache size;
// live: records handed out and not yet returned.
void* PoolAlloc(void**& slots, int n, int& live, int recordSize);
void PoolFree(void* record, void**& slots, int n, int& live, PoolDestructor destructor);
void** NewPoolSlots(int n);  // n null slots; null for n <= 0
void FreePoolSlots(void**& slots, int n, PoolDestructor destructor);

// The values that describe one record type's pool. A new cache size takes
// effect with the next slot array; the live one keeps the size it was made
// with (slotCount), so that a change never walks past its end.
struct RecordPool {
  void** slots = nullptr;
  int cacheSize = 0;
  int live = 0;
  int recordSize = 0;
  int slotCount = 0;
};

inline void* PoolTake(RecordPool& pool) {
  if (pool.live == 0) pool.slotCount = pool.cacheSize;
  return PoolAlloc(pool.slots, pool.slotCount, pool.live, pool.recordSize);
}

inline void PoolGive(RecordPool& pool, void* record, PoolDestructor destructor) {
  PoolFree(record, pool.slots, pool.slotCount, pool.live, destructor);
}
