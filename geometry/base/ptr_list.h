#pragma once

#include <memory>

// The kernel's collection type: a doubly linked list of untyped item
// pointers. A list never owns its items; freeing a list frees its nodes only,
// unless an item destructor is passed. Every query and removal accepts a null
// list or node; insertions and ConcatPtrLists need a valid target list.

struct PtrNode {
  PtrNode* prev;
  PtrNode* next;
  void* item;
};

struct PtrList {
  PtrNode* first;
  PtrNode* last;
  int count;
};

using PtrItemFn = void (*)(void* item);
using PtrItemWithFn = void (*)(void* item, void* user);
using PtrPredicate = bool (*)(void* item);
using PtrPredicateWith = bool (*)(void* item, void* user);
using PtrMapFn = void* (*)(void* item);
using PtrOrderFn = bool (*)(void* x, void* y);
using PtrOrderWithFn = bool (*)(void* x, void* y, void* user);
using PtrDistanceFn = double (*)(void* x, void* y);

// Diagnostics: lists and nodes currently allocated.
int GetLivePtrListCount();
int GetLivePtrNodeCount();

PtrList* NewPtrList();  // null when memory is exhausted
PtrNode* NewPtrNode();
void FreePtrNode(PtrNode* node);
void ClearPtrList(PtrList* list);
void FreePtrList(PtrList* list);
void FreePtrListAndItems(PtrList* list, PtrItemFn destructor);

PtrNode* GetFirstPtrNode(const PtrList* list);
PtrNode* GetLastPtrNode(const PtrList* list);
PtrNode* GetSecondPtrNode(const PtrList* list);
void* GetFirstPtrListItem(const PtrList* list);
void* GetLastPtrListItem(const PtrList* list);
int GetPtrListCount(const PtrList* list);
PtrNode* GetNextPtrNode(const PtrNode* node);
PtrNode* GetPrevPtrNode(const PtrNode* node);
PtrNode* GetNextPtrNodeCyclic(const PtrNode* node, const PtrList* list);
PtrNode* GetPrevPtrNodeCyclic(const PtrNode* node, const PtrList* list);
void* GetPtrNodeData(const PtrNode* node);

// Insertions return the new node, or null (list unchanged) when memory is
// exhausted.
PtrNode* AppendPtrListItem(PtrList* list, void* item);
PtrNode* InsertPtrListItemAfter(PtrList* list, PtrNode* node, void* item);   // front when node null
PtrNode* InsertPtrListItemBefore(PtrList* list, PtrNode* node, void* item);  // end when node null
PtrNode* AddPtrListItemAtEnd(PtrList* list, void* item, bool atFront);

void RemovePtrNode(PtrList* list, PtrNode* node);
void RemoveFirstPtrNode(PtrList* list);
void RemoveLastPtrNode(PtrList* list);
bool RemovePtrListItem(PtrList* list, void* item);
bool RemovePtrListItemWith(PtrList* list, void* item, PtrItemFn fn);
PtrNode* FindPtrNode(const PtrList* list, const void* item);
// The last nodes holding a and b; true when a is met before any b (also when
// b is absent), false when b comes first or a is absent.
bool FindTwoPtrNodes(const PtrList* list, const void* a, const void* b, PtrNode** nodeA,
                     PtrNode** nodeB);

void ForEachPtrListItem(const PtrList* list, PtrItemFn fn);
void ForEachPtrListItemWith(const PtrList* list, PtrItemWithFn fn, void* user);
bool AllPtrListItems(const PtrList* list, PtrPredicate predicate);
// Appends the items passing the predicate to result (a new list when null).
// An empty outcome gives null; a list this call created is then freed, one
// the caller passed is kept (the caller still owns it).
PtrList* FilterPtrList(const PtrList* list, PtrPredicateWith predicate, void* user, PtrList* result);
PtrList* CopyPtrList(const PtrList* list);
PtrList* CopyPtrListInto(const PtrList* list, PtrList* result);
void AppendPtrListItems(PtrList* a, const PtrList* b);
PtrList* MapPtrList(const PtrList* list, PtrMapFn fn);
// Moves every node of b to the end of a; b is left empty, not freed.
void ConcatPtrLists(PtrList* a, PtrList* b);
// Merges the sorted list b into the sorted list a; b is left empty.
void MergeSortedPtrLists(PtrList* a, PtrList* b, PtrOrderFn less);
void ReversePtrList(PtrList* list);
PtrList* RotatePtrList(PtrList* list, PtrNode* node);
void MovePtrNodeToFront(PtrList* list, PtrNode* node);
void MovePtrNodeToBack(PtrList* list, PtrNode* node);
void SwapPtrNodeData(PtrNode* a, PtrNode* b);
void RemovePtrNodeRange(PtrList* list, PtrNode* from, PtrNode* to);
void FreePtrNodeRangeItems(PtrList* list, PtrNode* from, PtrNode* to, PtrItemFn destructor);
PtrList* MovePtrNodeRange(PtrList* list, PtrNode* from, PtrNode* to, PtrList* result);

// Exchange sorts: the comparators are tolerance-based in the kernel, so the
// order must come from neighbour exchanges, never from std::sort.
void BubbleSortPtrList(PtrList* list, PtrOrderFn inOrder);
void BubbleSortPtrListWith(PtrList* list, PtrOrderWithFn inOrder, void* user);
PtrNode* InsertSortedPtrListItem(PtrList* list, void* item, PtrOrderFn inOrder);
// Greedy nearest-neighbour order from start, optionally first bringing the
// item nearest to reference to the start.
void SortPtrListByNearest(PtrList* list, PtrNode* start, PtrDistanceFn distance, void* reference);
void FreePtrListCaches();

// Ownership around the C-style interface.
struct PtrListFree {
  void operator()(PtrList* list) const { FreePtrList(list); }
};
using PtrListOwner = std::unique_ptr<PtrList, PtrListFree>;

// Range over the items: for (void* item : PtrItems(list)).
class PtrItems {
 public:
  explicit PtrItems(const PtrList* list) : first_(list ? list->first : nullptr) {}
  class iterator {
   public:
    explicit iterator(PtrNode* n) : n_(n) {}
    void* operator*() const { return n_->item; }
    iterator& operator++() {
      n_ = n_->next;
      return *this;
    }
    bool operator!=(const iterator& o) const { return n_ != o.n_; }

   private:
    PtrNode* n_;
  };
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(nullptr); }

 private:
  PtrNode* first_;
};
