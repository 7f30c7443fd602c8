/*
 * Orders loose items into a chain greedily: the first item seeds it, then each pass scans all that
 * remain and joins the one nearest to either free end. Both entry points run this same loop, one
 * to deliver the ordered list, the other to measure the widest join on a copy. Items are seen only
 * through the two point callbacks, and the cost grows with the square of the item count.
 */
#include "geometry/base/curve_chain.h"

namespace {

struct Gap {
  // Below any distance, so that the first join is recorded even when the ends touch; still
  // negative afterwards means that nothing was joined.
  double size = -1;
  void* before = nullptr;
  void* after = nullptr;
};

// Chains the items of remaining (which ends empty) into out.
void Chain(PtrList* remaining, PtrItemPointFn startOf, PtrItemPointFn endOf, bool keepDirection,
           PtrList* out, Gap* gap) {
  PtrNode* firstNode = GetFirstPtrNode(remaining);
  if (!firstNode) return;
  void* previous = firstNode->item;
  Point2 S, E;
  startOf(previous, &S);
  endOf(previous, &E);
  AppendPtrListItem(out, previous);
  RemovePtrNode(remaining, firstNode);

  while (remaining->first) {
    PtrNode* winner = nullptr;
    int how = 0;
    double best = 0;
    Point2 winnerStart, winnerEnd;
    for (PtrNode* n = remaining->first; n; n = n->next) {
      Point2 s, e;
      startOf(n->item, &s);
      endOf(n->item, &e);
      // In this order; the first candidate met wins a tie.
      const double candidates[4] = {Point2Distance(&E, &s), Point2Distance(&S, &e),
                                    Point2Distance(&E, &e), Point2Distance(&S, &s)};
      const int count = keepDirection ? 2 : 4;
      for (int k = 0; k < count; ++k) {
        if (!winner || candidates[k] < best) {
          winner = n;
          how = k;
          best = candidates[k];
          winnerStart = s;
          winnerEnd = e;
        }
      }
    }
    void* item = winner->item;
    switch (how) {
      case 0:  // after the chain
        AppendPtrListItem(out, item);
        E = winnerEnd;
        break;
      case 1:  // in front
        InsertPtrListItemAfter(out, nullptr, item);
        S = winnerStart;
        break;
      // With the chain ending at (1, 0), an item from (2, 0) to (1, 0) joins here at distance 0,
      // and its start (2, 0) becomes the free end.
      case 2:  // after the chain, joined by its end
        AppendPtrListItem(out, item);
        E = winnerStart;
        break;
      default:  // in front, joined by its start
        InsertPtrListItemAfter(out, nullptr, item);
        S = winnerEnd;
        break;
    }
    if (gap && best > gap->size) *gap = {best, previous, item};
    previous = item;
    RemovePtrNode(remaining, winner);
  }
}

}  // namespace

PtrList* ChainCurveList(PtrList* in, PtrItemPointFn startOf, PtrItemPointFn endOf,
                        bool keepDirection, PtrList* out) {
  if (!out) out = NewPtrList();
  if (!out) return nullptr;
  if (out == in) {
    // Chain drains one list while filling another, so the nodes move to scratch first. If scratch
    // cannot be allocated the list keeps its old order.
    PtrListOwner scratch(NewPtrList());
    if (!scratch) return out;
    ConcatPtrLists(scratch.get(), in);
    Chain(scratch.get(), startOf, endOf, keepDirection, out, nullptr);
  } else if (in) {
    Chain(in, startOf, endOf, keepDirection, out, nullptr);
  }
  return out;
}

double LargestChainGap(const PtrList* list, PtrItemPointFn startOf, PtrItemPointFn endOf,
                       void** itemA, void** itemB) {
  PtrListOwner copy(CopyPtrList(list));
  PtrListOwner chained(NewPtrList());
  Gap gap;
  if (copy && chained) Chain(copy.get(), startOf, endOf, false, chained.get(), &gap);
  if (itemA) *itemA = gap.before;
  if (itemB) *itemB = gap.after;
  // Fewer than two items or a failed allocation also give 0, with both items null.
  return gap.size < 0 ? 0 : gap.size;
}
