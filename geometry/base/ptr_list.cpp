/*
 * A doubly linked list of untyped pointers with a stored count. Nearly all changes pass through
 * LinkAfter and Unlink, which keep first, last, the neighbour links and the count in step;
 * concatenation, reversal and rotation rewire the links themselves. The list owns its nodes but
 * not the items, which are released only where a destructor is passed in. Sorting swaps items
 * between nodes, while merging and moving relink the nodes, so a held node pointer keeps its item
 * only in the latter case.
 */
#include "geometry/base/ptr_list.h"

#include "geometry/base/kernel_alloc.h"

namespace {

// Raised by the two New functions and lowered by the matching Free functions, once per successful
// allocation.
int liveLists = 0;
int liveNodes = 0;

// Links node into list after `after` (at the front when null).
void LinkAfter(PtrList* list, PtrNode* after, PtrNode* node) {
  // The node's own links are set first, while the neighbours still show the old order. `after`
  // must belong to this list.
  node->prev = after;
  node->next = after ? after->next : list->first;
  if (node->next)
    node->next->prev = node;
  else
    list->last = node;
  if (after)
    after->next = node;
  else
    list->first = node;
  ++list->count;
}

void Unlink(PtrList* list, PtrNode* node) {
  if (node->prev)
    node->prev->next = node->next;
  else
    list->first = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    list->last = node->prev;
  // The node is detached but not freed, so the move functions can link it in again elsewhere.
  node->prev = node->next = nullptr;
  --list->count;
}

PtrNode* NewNodeWith(void* item) {
  PtrNode* node = NewPtrNode();
  if (node) node->item = item;
  return node;
}

}  // namespace

int GetLivePtrListCount() { return liveLists; }
int GetLivePtrNodeCount() { return liveNodes; }

PtrList* NewPtrList() {
  auto* list = static_cast<PtrList*>(KernelAlloc(sizeof(PtrList)));
  if (!list) return nullptr;
  *list = {nullptr, nullptr, 0};
  ++liveLists;
  return list;
}

PtrNode* NewPtrNode() {
  auto* node = static_cast<PtrNode*>(KernelAlloc(sizeof(PtrNode)));
  if (!node) return nullptr;
  *node = {nullptr, nullptr, nullptr};
  ++liveNodes;
  return node;
}

// The node must already be out of its list, as no neighbour is updated here.
void FreePtrNode(PtrNode* node) {
  if (!node) return;
  KernelFree(node);
  --liveNodes;
}

void ClearPtrList(PtrList* list) {
  if (!list) return;
  for (PtrNode* n = list->first; n;) {
    // The link is read before the node that holds it is freed.
    PtrNode* next = n->next;
    FreePtrNode(n);
    n = next;
  }
  *list = {nullptr, nullptr, 0};
}

void FreePtrList(PtrList* list) {
  if (!list) return;
  ClearPtrList(list);
  KernelFree(list);
  --liveLists;
}

void FreePtrListAndItems(PtrList* list, PtrItemFn destructor) {
  if (!list) return;
  // The items go first, while the nodes that lead to them still exist.
  for (PtrNode* n = list->first; n; n = n->next) destructor(n->item);
  FreePtrList(list);
}

PtrNode* GetFirstPtrNode(const PtrList* list) { return list ? list->first : nullptr; }
PtrNode* GetLastPtrNode(const PtrList* list) { return list ? list->last : nullptr; }
PtrNode* GetSecondPtrNode(const PtrList* list) {
  return list && list->first ? list->first->next : nullptr;
}
void* GetFirstPtrListItem(const PtrList* list) {
  return list && list->first ? list->first->item : nullptr;
}
void* GetLastPtrListItem(const PtrList* list) {
  return list && list->last ? list->last->item : nullptr;
}
int GetPtrListCount(const PtrList* list) { return list ? list->count : 0; }
PtrNode* GetNextPtrNode(const PtrNode* node) { return node ? node->next : nullptr; }
PtrNode* GetPrevPtrNode(const PtrNode* node) { return node ? node->prev : nullptr; }

PtrNode* GetNextPtrNodeCyclic(const PtrNode* node, const PtrList* list) {
  if (!node) return nullptr;
  // Past the last node the walk resumes at the first; a list of one node therefore returns that
  // same node.
  return node->next ? node->next : GetFirstPtrNode(list);
}

PtrNode* GetPrevPtrNodeCyclic(const PtrNode* node, const PtrList* list) {
  if (!node) return nullptr;
  return node->prev ? node->prev : GetLastPtrNode(list);
}

void* GetPtrNodeData(const PtrNode* node) { return node ? node->item : nullptr; }

PtrNode* AppendPtrListItem(PtrList* list, void* item) {
  // The list is dereferenced here, so unlike the getters above this needs a non-null list. A null
  // result means no node could be had and the item still belongs to the caller.
  return InsertPtrListItemAfter(list, list->last, item);
}

PtrNode* InsertPtrListItemAfter(PtrList* list, PtrNode* node, void* item) {
  PtrNode* n = NewNodeWith(item);
  if (n) LinkAfter(list, node, n);
  return n;
}

PtrNode* InsertPtrListItemBefore(PtrList* list, PtrNode* node, void* item) {
  // A null node means the end of the list here, whereas in InsertPtrListItemAfter it means the
  // front. Before the first node, prev is null and the item goes to the front.
  return InsertPtrListItemAfter(list, node ? node->prev : list->last, item);
}

PtrNode* AddPtrListItemAtEnd(PtrList* list, void* item, bool atFront) {
  return atFront ? InsertPtrListItemAfter(list, nullptr, item) : AppendPtrListItem(list, item);
}

void RemovePtrNode(PtrList* list, PtrNode* node) {
  if (!list || !node) return;
  Unlink(list, node);
  FreePtrNode(node);
}

void RemoveFirstPtrNode(PtrList* list) { RemovePtrNode(list, GetFirstPtrNode(list)); }
void RemoveLastPtrNode(PtrList* list) { RemovePtrNode(list, GetLastPtrNode(list)); }

bool RemovePtrListItem(PtrList* list, void* item) {
  PtrNode* node = FindPtrNode(list, item);
  if (!node) return false;
  RemovePtrNode(list, node);
  return true;
}

bool RemovePtrListItemWith(PtrList* list, void* item, PtrItemFn fn) {
  // The node is looked up before fn runs, since fn may destroy the item. fn is called even when
  // the item is not in the list.
  PtrNode* node = FindPtrNode(list, item);
  fn(item);
  if (!node) return false;
  RemovePtrNode(list, node);
  return true;
}

PtrNode* FindPtrNode(const PtrList* list, const void* item) {
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next)
    if (n->item == item) return n;
  return nullptr;
}

bool FindTwoPtrNodes(const PtrList* list, const void* a, const void* b, PtrNode** nodeA,
                     PtrNode** nodeB) {
  *nodeA = *nodeB = nullptr;
  bool aFirst = false;
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next) {
    if (n->item == a) {
      // Set only if a turns up before any b. When an item occurs more than once, the out pointers
      // end at its last node, but this answer rests on the first.
      if (!*nodeA && !*nodeB) aFirst = true;
      *nodeA = n;
    }
    if (n->item == b) *nodeB = n;
  }
  return aFirst;
}

void ForEachPtrListItem(const PtrList* list, PtrItemFn fn) {
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next) fn(n->item);
}

void ForEachPtrListItemWith(const PtrList* list, PtrItemWithFn fn, void* user) {
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next) fn(n->item, user);
}

bool AllPtrListItems(const PtrList* list, PtrPredicate predicate) {
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next)
    if (!predicate(n->item)) return false;
  return true;
}

PtrList* FilterPtrList(const PtrList* list, PtrPredicateWith predicate, void* user, PtrList* result) {
  PtrList* out = result ? result : NewPtrList();
  if (!out) return nullptr;
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next)
    if (predicate(n->item, user)) AppendPtrListItem(out, n->item);
  // Success is judged by the whole output list, so a caller's list that already held items is
  // returned even if nothing new matched. An empty list made here is freed, an empty one from the
  // caller is kept, and both give null.
  if (out->count > 0) return out;
  if (!result) FreePtrList(out);
  return nullptr;
}

PtrList* CopyPtrList(const PtrList* list) { return CopyPtrListInto(list, nullptr); }

PtrList* CopyPtrListInto(const PtrList* list, PtrList* result) {
  // A null source gives null even when a result list was passed in.
  if (!list) return nullptr;
  PtrList* out = result ? result : NewPtrList();
  if (!out) return nullptr;
  for (PtrNode* n = list->first; n; n = n->next) AppendPtrListItem(out, n->item);
  return out;
}

void AppendPtrListItems(PtrList* a, const PtrList* b) { CopyPtrListInto(b, a); }

PtrList* MapPtrList(const PtrList* list, PtrMapFn fn) {
  if (!list) return nullptr;
  PtrList* out = NewPtrList();
  if (!out) return nullptr;
  for (PtrNode* n = list->first; n; n = n->next) AppendPtrListItem(out, fn(n->item));
  return out;
}

void ConcatPtrLists(PtrList* a, PtrList* b) {
  // An empty b must stop here, since its null first node would otherwise be dereferenced.
  if (!b || !b->first) return;
  if (a->last) {
    a->last->next = b->first;
    b->first->prev = a->last;
  } else {
    a->first = b->first;
  }
  a->last = b->last;
  a->count += b->count;
  *b = {nullptr, nullptr, 0};
}

void MergeSortedPtrLists(PtrList* a, PtrList* b, PtrOrderFn less) {
  if (!b) return;
  PtrNode* x = a->first;
  // Both lists must already be sorted by less. x never moves back, because each later item of b
  // sorts no earlier than the one before. Merging 2, 4 into 1, 4 puts 2 before the 4; b's own 4 is
  // not less than a's, so it is appended, giving 1, 2, 4, 4 with a's equal item first.
  while (b->first) {
    PtrNode* y = b->first;
    while (x && !less(y->item, x->item)) x = x->next;
    if (!x) break;  // the rest of b sorts after every item of a
    Unlink(b, y);
    LinkAfter(a, x->prev, y);
  }
  ConcatPtrLists(a, b);
}

void ReversePtrList(PtrList* list) {
  if (!list || list->count < 2) return;
  for (PtrNode* n = list->first; n;) {
    PtrNode* next = n->next;
    // Each node swaps its two links, which is why the old next is saved beforehand; afterwards
    // only the list's ends are left to exchange.
    n->next = n->prev;
    n->prev = next;
    n = next;
  }
  PtrNode* first = list->first;
  list->first = list->last;
  list->last = first;
}

PtrList* RotatePtrList(PtrList* list, PtrNode* node) {
  if (!node) return nullptr;
  if (node == list->first) return list;
  // Close the ring and open it again before node.
  list->last->next = list->first;
  list->first->prev = list->last;
  // node->prev becomes the new last node, so it must be read before it is cleared below. Rotating
  // 1, 2, 3, 4 at 3 gives 3, 4, 1, 2; the count does not change.
  list->last = node->prev;
  list->last->next = nullptr;
  node->prev = nullptr;
  list->first = node;
  return list;
}

void MovePtrNodeToFront(PtrList* list, PtrNode* node) {
  if (!list || !node || list->first == node) return;
  // The same node is relinked, so nothing is allocated and pointers to it stay valid.
  Unlink(list, node);
  LinkAfter(list, nullptr, node);
}

void MovePtrNodeToBack(PtrList* list, PtrNode* node) {
  if (!list || !node || list->last == node) return;
  Unlink(list, node);
  LinkAfter(list, list->last, node);
}

void SwapPtrNodeData(PtrNode* a, PtrNode* b) {
  // Only the items change places; whoever holds a or b now finds the other's item there.
  void* t = a->item;
  a->item = b->item;
  b->item = t;
}

void RemovePtrNodeRange(PtrList* list, PtrNode* from, PtrNode* to) {
  FreePtrNodeRangeItems(list, from, to, nullptr);
}

void FreePtrNodeRangeItems(PtrList* list, PtrNode* from, PtrNode* to, PtrItemFn destructor) {
  if (!list) return;
  // The range is half-open: to itself stays, and a null to means through the end. A null from
  // starts at the first node.
  for (PtrNode* n = from ? from : list->first; n && n != to;) {
    PtrNode* next = n->next;
    // The destructor is optional; RemovePtrNodeRange passes null and so leaves the items alive.
    if (destructor) destructor(n->item);
    RemovePtrNode(list, n);
    n = next;
  }
}

PtrList* MovePtrNodeRange(PtrList* list, PtrNode* from, PtrNode* to, PtrList* result) {
  PtrList* out = result ? result : NewPtrList();
  if (!out || !list) return out;
  for (PtrNode* n = from ? from : list->first; n && n != to;) {
    PtrNode* next = n->next;
    Unlink(list, n);
    // out->last is read anew each time, so the moved nodes keep their order behind whatever out
    // held.
    LinkAfter(out, out->last, n);
    n = next;
  }
  return out;
}

namespace {

template <class InOrder>
void BubbleSort(PtrList* list, InOrder inOrder) {
  if (!list) return;
  // Each pass carries the item that sorts last to the end, so count - 1 passes are enough. 3, 1, 2
  // is sorted after the first pass, and the second finds nothing to exchange and stops.
  for (int pass = 0; pass < list->count - 1; ++pass) {
    bool exchanged = false;
    for (PtrNode* n = list->first; n && n->next; n = n->next) {
      // inOrder should accept equal items; a strict order would exchange them on each pass and
      // defeat the early stop.
      if (!inOrder(n->item, n->next->item)) {
        SwapPtrNodeData(n, n->next);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
}

}  // namespace

void BubbleSortPtrList(PtrList* list, PtrOrderFn inOrder) { BubbleSort(list, inOrder); }

void BubbleSortPtrListWith(PtrList* list, PtrOrderWithFn inOrder, void* user) {
  BubbleSort(list, [&](void* x, void* y) { return inOrder(x, y, user); });
}

PtrNode* InsertSortedPtrListItem(PtrList* list, void* item, PtrOrderFn inOrder) {
  for (PtrNode* n = list->first; n; n = n->next) {
    // Looks for a neighbouring pair that item fits between: 4 into 1, 3, 5 goes after 3. A last
    // node has no successor to check.
    if (inOrder(n->item, item) && (!n->next || inOrder(item, n->next->item)))
      return InsertPtrListItemAfter(list, n, item);
  }
  return AppendPtrListItem(list, item);
}

void SortPtrListByNearest(PtrList* list, PtrNode* start, PtrDistanceFn distance, void* reference) {
  if (!list) return;
  auto nearestFrom = [&](void* from, PtrNode* first) {
    PtrNode* best = nullptr;
    double bestDistance = 0;
    for (PtrNode* n = first; n; n = n->next) {
      const double d = distance(from, n->item);
      // The strict comparison keeps the earlier node when two are equally near.
      if (!best || d < bestDistance) {
        best = n;
        bestDistance = d;
      }
    }
    return best;
  };
  if (reference) {
    PtrNode* head = start ? start : list->first;
    // Brings the item nearest to the reference to the head, where it becomes the origin of the
    // steps that follow.
    if (PtrNode* best = nearestFrom(reference, head)) SwapPtrNodeData(best, head);
  }
  if (list->count <= 2) return;
  // A greedy walk: each item picks the nearest of those still behind it, and nodes before start
  // are not touched. Numbers 0, 9, 2, 5 from the first node become 0, 2, 9, 5 and then 0, 2, 5, 9.
  for (PtrNode* p = start; p && p->next; p = p->next) {
    if (PtrNode* best = nearestFrom(p->item, p->next)) SwapPtrNodeData(best, p->next);
  }
}

void FreePtrListCaches() {
  // Nothing ever fills list caches, so there are none to release; the
  // live-list count is reset as the diagnostics expect.
  liveLists = 0;
}
