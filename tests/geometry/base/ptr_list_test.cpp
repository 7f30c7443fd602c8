/*
 * Drives a doubly linked list of untyped pointers, a record pool and the kernel allocator through
 * their edge cases. Lists are mostly built from letters of one static string, and Read turns them
 * back into text while checking the links in both directions. The lists only borrow their items,
 * whereas PtrListOwner releases nodes and header at scope end. The pool tests follow the live
 * count and the slot array, which exists only while records are live and caching is on.
 */
#include "geometry/base/ptr_list.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/point2.h"
#include "geometry/base/record_pool.h"

namespace {

// Items are the letters of a static string, so that a list reads as text.
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The same letter gives the same address, so searches by pointer find it again. The argument must
// be an upper-case letter, and nothing may write through the result.
void* Item(char c) { return const_cast<char*>(&kLetters[c - 'A']); }

PtrListOwner ListOf(const std::string& s) {
  PtrListOwner list(NewPtrList());
  for (char c : s) AppendPtrListItem(list.get(), Item(c));
  return list;
}

// Reads the list forwards and checks that the backward links, first, last
// and count all agree with it.
std::string Read(const PtrList* list) {
  std::string forward, backward;
  for (void* item : PtrItems(list)) forward += *static_cast<char*>(item);
  // Walks from the tail and inserts at the front, so intact links rebuild the same string as the
  // forward pass.
  for (PtrNode* n = list->last; n; n = n->prev) backward.insert(0, 1, *static_cast<char*>(n->item));
  // Uses EXPECT because a fatal ASSERT can only appear in a function returning void.
  EXPECT_EQ(forward, backward) << "links disagree";
  EXPECT_EQ(list->count, static_cast<int>(forward.size()));
  if (list->first) {
    EXPECT_EQ(list->first->prev, nullptr);
  }
  if (list->last) {
    EXPECT_EQ(list->last->next, nullptr);
  }
  EXPECT_EQ(list->first == nullptr, list->last == nullptr);
  return forward;
}

TEST(PtrList, InsertionsAndRemovalsKeepEndsConsistent) {
  // The counters cover more than this test's own list, so the checks compare with these starting
  // values. The inner block ends the owner's life before the final comparison.
  const int nodesBefore = GetLivePtrNodeCount();
  const int listsBefore = GetLivePtrListCount();
  {
    PtrListOwner list = ListOf("B");
    // Removing the sole node has to clear both ends, or the insertions below would link to a freed
    // node.
    RemovePtrNode(list.get(), list->first);
    EXPECT_EQ(Read(list.get()), "");
    EXPECT_EQ(list->first, nullptr);

    InsertPtrListItemBefore(list.get(), nullptr, Item('C'));  // at the end
    InsertPtrListItemAfter(list.get(), nullptr, Item('A'));   // at the front
    InsertPtrListItemAfter(list.get(), list->first, Item('B'));
    InsertPtrListItemBefore(list.get(), list->first, Item('Z'));
    AddPtrListItemAtEnd(list.get(), Item('D'), false);
    EXPECT_EQ(Read(list.get()), "ZABCD");
    RemoveFirstPtrNode(list.get());
    RemoveLastPtrNode(list.get());
    // There is one B, so the first removal succeeds and the second finds nothing.
    EXPECT_TRUE(RemovePtrListItem(list.get(), Item('B')));
    EXPECT_FALSE(RemovePtrListItem(list.get(), Item('B')));
    EXPECT_EQ(Read(list.get()), "AC");
    EXPECT_EQ(GetLivePtrNodeCount(), nodesBefore + 2);
    EXPECT_EQ(GetLivePtrListCount(), listsBefore + 1);
  }
  EXPECT_EQ(GetLivePtrNodeCount(), nodesBefore);
  EXPECT_EQ(GetLivePtrListCount(), listsBefore);
}

TEST(PtrList, NullListsAndNodesAreHarmless) {
  EXPECT_EQ(GetPtrListCount(nullptr), 0);
  EXPECT_EQ(GetFirstPtrListItem(nullptr), nullptr);
  EXPECT_EQ(GetSecondPtrNode(nullptr), nullptr);
  EXPECT_EQ(GetNextPtrNode(nullptr), nullptr);
  EXPECT_EQ(GetPtrNodeData(nullptr), nullptr);
  RemoveFirstPtrNode(nullptr);
  ReversePtrList(nullptr);
  FreePtrList(nullptr);
  // With no items the predicate is not called, so the answer is true even though it would return
  // false.
  EXPECT_TRUE(AllPtrListItems(nullptr, [](void*) { return false; }));
  EXPECT_EQ(CopyPtrList(nullptr), nullptr);
  PtrListOwner empty(NewPtrList());
  EXPECT_EQ(GetLastPtrListItem(empty.get()), nullptr);
  RemoveLastPtrNode(empty.get());
  EXPECT_EQ(Read(empty.get()), "");
}

TEST(PtrList, ReorderingOperations) {
  PtrListOwner list = ListOf("WXYZ");
  // Y becomes the first node and the circular order is kept: WXYZ turns into YZWX.
  RotatePtrList(list.get(), FindPtrNode(list.get(), Item('Y')));
  EXPECT_EQ(Read(list.get()), "YZWX");
  EXPECT_EQ(RotatePtrList(list.get(), nullptr), nullptr);

  PtrListOwner xyz = ListOf("XYZ");
  ReversePtrList(xyz.get());
  EXPECT_EQ(Read(xyz.get()), "ZYX");
  // Appending after the reversal shows that the tail pointer was updated too: A must land behind
  // X.
  AppendPtrListItem(xyz.get(), Item('A'));
  EXPECT_EQ(Read(xyz.get()), "ZYXA");
  // ZYXA becomes AZYX, and moving Y to the back then gives AZXY.
  MovePtrNodeToFront(xyz.get(), xyz->last);
  MovePtrNodeToBack(xyz.get(), FindPtrNode(xyz.get(), Item('Y')));
  EXPECT_EQ(Read(xyz.get()), "AZXY");
  EXPECT_EQ(GetNextPtrNodeCyclic(xyz->last, xyz.get()), xyz->first);
  EXPECT_EQ(GetPrevPtrNodeCyclic(xyz->first, xyz.get()), xyz->last);
}

TEST(PtrList, ConcatAndMergeLeaveTheSecondListEmpty) {
  PtrListOwner a(NewPtrList());
  PtrListOwner b = ListOf("XY");
  ConcatPtrLists(a.get(), b.get());
  EXPECT_EQ(Read(a.get()), "XY");
  EXPECT_EQ(Read(b.get()), "");
  AppendPtrListItem(b.get(), Item('Q'));  // the emptied header stays usable
  EXPECT_EQ(Read(b.get()), "Q");

  PtrListOwner sortedA = ListOf("BEH");
  PtrListOwner sortedB = ListOf("ACDFZ");
  auto less = [](void* x, void* y) { return *static_cast<char*>(x) < *static_cast<char*>(y); };
  MergeSortedPtrLists(sortedA.get(), sortedB.get(), less);
  EXPECT_EQ(Read(sortedA.get()), "ABCDEFHZ");
  EXPECT_EQ(Read(sortedB.get()), "");
}

TEST(PtrList, FindingCopyingAndFiltering) {
  PtrListOwner list = ListOf("ABCAB");
  PtrNode *na, *nb;
  // The nodes returned are the last matches, but the four results here agree with comparing first
  // matches: A at 0 precedes B at 1, while C at 2 does not. C also counts as preceding the absent
  // Z, whereas an absent first item gives false.
  EXPECT_TRUE(FindTwoPtrNodes(list.get(), Item('A'), Item('B'), &na, &nb));
  EXPECT_EQ(na, list->last->prev);  // the last node of each
  EXPECT_EQ(nb, list->last);
  EXPECT_FALSE(FindTwoPtrNodes(list.get(), Item('C'), Item('B'), &na, &nb));
  EXPECT_TRUE(FindTwoPtrNodes(list.get(), Item('C'), Item('Z'), &na, &nb));
  EXPECT_FALSE(FindTwoPtrNodes(list.get(), Item('Z'), Item('A'), &na, &nb));

  PtrListOwner copy(CopyPtrList(list.get()));
  EXPECT_EQ(Read(copy.get()), "ABCAB");
  auto isA = [](void* x, void* user) { return *static_cast<char*>(x) == *static_cast<char*>(user); };
  PtrListOwner as(FilterPtrList(list.get(), isA, Item('A'), nullptr));
  EXPECT_EQ(Read(as.get()), "AA");
  // Without a destination list, no match yields null rather than an empty list.
  EXPECT_EQ(FilterPtrList(list.get(), isA, Item('Q'), nullptr), nullptr);
  // an empty list the caller passed survives an empty result
  PtrListOwner mine(NewPtrList());
  EXPECT_EQ(FilterPtrList(list.get(), isA, Item('Q'), mine.get()), nullptr);
  EXPECT_EQ(Read(mine.get()), "");
  // Matches are appended behind the existing content, and the caller's own list is returned. It
  // must not be given to a second owner, since copy already frees it.
  EXPECT_EQ(FilterPtrList(list.get(), isA, Item('A'), copy.get()), copy.get());
  EXPECT_EQ(Read(copy.get()), "ABCABAA");

  PtrListOwner mapped(MapPtrList(list.get(), [](void* x) -> void* { return Item('Z'); }));
  EXPECT_EQ(Read(mapped.get()), "ZZZZZ");
}

TEST(PtrList, RangesMoveAndRemoveUpToTheLimit) {
  PtrListOwner list = ListOf("ABCDE");
  PtrNode* b = FindPtrNode(list.get(), Item('B'));
  PtrNode* d = FindPtrNode(list.get(), Item('D'));
  // The range is half open: it starts at B and stops before D. A null destination makes a new
  // list, which the caller owns.
  PtrListOwner moved(MovePtrNodeRange(list.get(), b, d, nullptr));
  EXPECT_EQ(Read(moved.get()), "BC");
  EXPECT_EQ(Read(list.get()), "ADE");
  // A null start means from the front, so only A goes. Below, a null limit extends the range to
  // the end.
  RemovePtrNodeRange(list.get(), nullptr, d);
  EXPECT_EQ(Read(list.get()), "DE");
  int destroyed = 0;
  // A static can be used in a lambda without captures, while destroyed itself would have to be
  // captured.
  static int* counter;
  counter = &destroyed;
  FreePtrNodeRangeItems(list.get(), nullptr, nullptr, [](void*) { ++*counter; });
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(Read(list.get()), "");
}

TEST(PtrList, BubbleSortWithAToleranceComparator) {
  // Values within 0.1 count as equal and keep their order: a comparator
  // that std::sort must not be given.
  double values[] = {3.0, 1.05, 2.0, 1.0, 1.1};
  PtrListOwner list(NewPtrList());
  // The reference matters: the list keeps the address of the array element, and a by-value copy
  // would leave it dangling.
  for (double& v : values) AppendPtrListItem(list.get(), &v);
  // True means the pair may stay as it is. 1.05 before 1.0 stays because 1.05 <= 1.1, while 2.0
  // before 1.0 is swapped.
  BubbleSortPtrList(list.get(), [](void* x, void* y) {
    return *static_cast<double*>(x) <= *static_cast<double*>(y) + 0.1;
  });
  std::vector<double> got;
  for (void* item : PtrItems(list.get())) got.push_back(*static_cast<double*>(item));
  EXPECT_EQ(got, (std::vector<double>{1.05, 1.0, 1.1, 2.0, 3.0}));
}

TEST(PtrList, InsertSortedFindsTheGap) {
  PtrListOwner list = ListOf("BDF");
  auto inOrder = [](void* x, void* y) { return *static_cast<char*>(x) <= *static_cast<char*>(y); };
  // An item goes between two neighbours that it is in order with: D <= E <= F. Nothing is tried
  // before the first node, so A ends up last and the list is then no longer sorted.
  InsertSortedPtrListItem(list.get(), Item('E'), inOrder);
  InsertSortedPtrListItem(list.get(), Item('Z'), inOrder);
  InsertSortedPtrListItem(list.get(), Item('A'), inOrder);  // no gap qualifies: appended
  EXPECT_EQ(Read(list.get()), "BDEFZA");
}

TEST(PtrList, NearestNeighbourOrder) {
  Point2 pts[4] = {{0, 0}, {5, 0}, {1, 0}, {2, 0}};
  Point2 reference = {0, 0};
  PtrListOwner list(NewPtrList());
  for (Point2& p : pts) AppendPtrListItem(list.get(), &p);
  auto distance = [](void* a, void* b) {
    return Point2Distance(static_cast<Point2*>(a), static_cast<Point2*>(b));
  };
  // Sorting starts at the second node, so the first stays put. From the reference at 0 the nearest
  // remaining point is x = 1, from there 2, then 5.
  SortPtrListByNearest(list.get(), list->first->next, distance, &reference);
  std::vector<double> xs;
  for (void* item : PtrItems(list.get())) xs.push_back(static_cast<Point2*>(item)->x);
  EXPECT_EQ(xs, (std::vector<double>{0, 1, 2, 5}));
}

struct Tracked {
  int destroyed;
};

TEST(RecordPool, CacheSizeZeroReleasesAtOnce) {
  void** slots = nullptr;
  int live = 0;
  void* r = PoolAlloc(slots, 0, live, sizeof(Tracked));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(live, 1);
  EXPECT_EQ(slots, nullptr);
  // The callback increments this field, so it needs a value first. It cannot be checked
  // afterwards, because the record is released at once.
  static_cast<Tracked*>(r)->destroyed = 0;
  PoolFree(r, slots, 0, live, [](void* rec) { static_cast<Tracked*>(rec)->destroyed++; });
  EXPECT_EQ(live, 0);
  EXPECT_EQ(slots, nullptr);
  // A null record must not lower the live count, which would otherwise become -1.
  PoolFree(nullptr, slots, 0, live, nullptr);
  EXPECT_EQ(live, 0);
}

TEST(RecordPool, CachedRecordsAreReusedWhileOthersLive) {
  RecordPool pool;
  pool.cacheSize = 2;
  pool.recordSize = sizeof(Tracked);
  // The first take creates the slot array. Holding this record keeps the live count above zero, so
  // the array survives while r is returned and reused.
  void* keep = PoolTake(pool);
  ASSERT_NE(pool.slots, nullptr);
  void* r = PoolTake(pool);
  EXPECT_EQ(pool.live, 2);
  PoolGive(pool, r, nullptr);
  EXPECT_EQ(pool.slots[0], r);  // cached, not released
  EXPECT_EQ(PoolTake(pool), r);
  PoolGive(pool, r, nullptr);
  PoolGive(pool, keep, nullptr);
  EXPECT_EQ(pool.live, 0);
  EXPECT_EQ(pool.slots, nullptr);  // cache and array released with the last record
}

TEST(RecordPool, ACacheSizeChangeWaitsForTheNextSlotArray) {
  RecordPool pool;
  pool.cacheSize = 1;
  pool.recordSize = sizeof(Tracked);
  void* a = PoolTake(pool);
  void* b = PoolTake(pool);
  pool.cacheSize = 8;  // the live array still has one slot
  // Fills the only slot. Using the new size of 8 as the bound for b would index past the end of
  // the one-slot array.
  PoolGive(pool, a, nullptr);
  PoolGive(pool, b, nullptr);
  EXPECT_EQ(pool.slots, nullptr);
  // With no array left, this take allocates a new one and picks up the size of 8.
  void* c = PoolTake(pool);
  EXPECT_EQ(pool.slotCount, 8);
  PoolGive(pool, c, nullptr);
  EXPECT_EQ(pool.live, 0);
}

TEST(KernelAlloc, ZeroBytesGiveAUsableBlock) {
  void* block = KernelAlloc(0);
  ASSERT_NE(block, nullptr);
  // The block must come from malloc for this query to be valid, and the memset below relies on the
  // whole size being writable.
  EXPECT_GE(malloc_usable_size(block), static_cast<size_t>(kZeroSizeBlock));
  std::memset(block, 0xAB, kZeroSizeBlock);
  block = KernelRealloc(block, 64);
  ASSERT_NE(block, nullptr);
  // Byte 31 was set before the resize, so its value shows that the contents were carried over.
  // This needs kZeroSizeBlock to be at least 32.
  EXPECT_EQ(static_cast<unsigned char*>(block)[31], 0xAB);
  KernelFree(block);
  KernelFree(nullptr);
}

}  // namespace
