/*
 * Cuts a contour at its links and gathers the parts on the wanted side as new contours. Both entry
 * points take the same path: old links are dropped, the contour's two ends get links of their own,
 * the meetings with the other side are linked, the links are cleaned and classed by what lies
 * before and after them, and the pieces a rule accepts are traced. The steps share the contour's
 * link list and the flags in it, so their order matters. Only the region variant samples points
 * beside the links here and merges the traced pieces afterwards.
 */
#include "geometry/contours/contour_clipping.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/link.h"
#include "geometry/regions/link_classify.h"
#include "geometry/regions/link_cleaning.h"
#include "geometry/regions/link_creation.h"
#include "geometry/regions/link_trimming.h"

namespace {

using PointClass = int (*)(const void* against, const Point2* p);

// The cast back is unchecked: this function must reach MarkClipEnds together with a region list,
// the next one together with a contour.
int ClassAgainstRegions(const void* regions, const Point2* p) {
  return ClassifyPointInRegionList(static_cast<const PtrList*>(regions), p);
}

int ClassAgainstContour(const void* t, const Point2* p) {
  return ClassifyPointInContour(static_cast<const Contour*>(t), p);
}

// Start and end links without partner, from the classes of the contour's
// ends (a closed contour's end has its start's class).
void MarkClipEnds(Contour* c, PointClass classify, const void* against) {
  Edge* first = GetFirstEdge(c);
  Edge* last = GetLastEdge(c);
  Point2 p;
  CurveParam s, f;
  if (!first || !last || !GetEdgeStartPoint(first, &p) || !GetEdgeStartParam(first, &s) ||
      !GetEdgeEndParam(last, &f))
    return;
  const int startClass = classify(against, &p);
  NewLinkPair(first, &s, nullptr, nullptr, startClass == 1 ? 16 : 8, nullptr);
  int endClass = startClass;
  // p is used again for the end. An end point that cannot be had gives 3, which gets the same flag
  // as every class but 1.
  if (!c->closed) endClass = GetEdgeEndPoint(last, &p) ? classify(against, &p) : 3;
  NewLinkPair(last, &f, nullptr, nullptr, endClass == 1 ? 4 : 2, nullptr);
}

void CleanLinks(Contour* c) {
  while (!RemoveDuplicateLinks(c)) {
  }
  while (!RemoveCancellingLinks(c)) {
  }
}

// Flags already on the link decide, left before right; only a link with neither costs a sample and
// a point test. 3 also stands for a sample that could not be taken.
int SideClass(const Link* l, std::uint32_t left, std::uint32_t right, bool before,
              const PtrList* regions) {
  if (l->flags & left) return 0;
  if (l->flags & right) return 1;
  Point2 p;
  const int sampled = before ? SampleBeforeLink(l, &p) : SampleAfterLink(l, &p);
  return sampled ? ClassifyPointInRegionList(regions, &p) : 3;
}

void ClassifyAgainstRegions(Contour* c, const PtrList* regions) {
  for (void* item : PtrItems(c->links)) {
    auto* l = static_cast<Link*>(item);
    if (l->flags & LinkDeleted) continue;
    if (GetPtrListCount(c->links) == 1) {
      MarkLinkDeleted(l, true);
      continue;
    }
    const int a = SideClass(l, LinkBeforeLeft, LinkBeforeRight, true, regions);
    const int b = SideClass(l, LinkAfterLeft, LinkAfterRight, false, regions);
    if (a == 0 || a == 1) SetLinkFlags(l, a == 0 ? LinkBeforeLeft : LinkBeforeRight, 0);
    if (b == 0 || b == 1) SetLinkFlags(l, b == 0 ? LinkAfterLeft : LinkAfterRight, 0);
    // A link with the same class on both sides separates nothing: 1 before and 1 after goes, 1
    // before and 0 after stays. Two 3s tell nothing about the sides, so such a link stays.
    if (a == b && a != 3) MarkLinkDeleted(l, true);
  }
}

bool OutsideRule(const Link* l, const Link* m) {
  return !IsEmptyLinkPiece(l, m) && (l->flags & LinkAfterRight) && (m->flags & LinkBeforeRight);
}

bool InsideRule(const Link* l, const Link* m) {
  return !IsEmptyLinkPiece(l, m) && (l->flags & LinkAfterLeft) && (m->flags & LinkBeforeLeft);
}

// The tolerance holds for each coordinate alone, so points about 1.4 tolerances apart along a
// diagonal still match.
bool SameClipPoint(const Point2& a, const Point2& b) {
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

// One merge of two contours of which one ends where the other starts.
bool MergeOnePair(PtrList* list) {
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next) {
    for (PtrNode* m = n->next; m; m = m->next) {
      auto* a = static_cast<Contour*>(n->item);
      auto* b = static_cast<Contour*>(m->item);
      Point2 aStart, aEnd, bStart, bEnd;
      if (!GetContourStartPoint(a, &aStart) || !GetContourEndPoint(a, &aEnd) ||
          !GetContourStartPoint(b, &bStart) || !GetContourEndPoint(b, &bEnd))
        continue;
      // a goes on where b stops, so a is joined behind b and a's node leaves the list; the second
      // case is the mirror of this.
      if (SameClipPoint(aStart, bEnd)) {
        JoinContours(b, a);
        FreeContour(a);
        RemovePtrNode(list, n);
        // The list has changed under both loops, so the search ends here and the caller starts it
        // afresh. Each merge takes one contour off the list, which bounds the repeats.
        return true;
      }
      if (SameClipPoint(aEnd, bStart)) {
        JoinContours(a, b);
        FreeContour(b);
        RemovePtrNode(list, m);
        return true;
      }
    }
  }
  return false;
}

PtrList* TraceSelected(Contour* c, bool (*rule)(const Link*, const Link*), PtrList* out) {
  PtrListOwner pieces(NewPtrList());
  if (!pieces) return out;
  CollectLinkPieces(c, rule, pieces.get());
  out = TraceLinkPieces(pieces.get(), out);
  for (void* item : PtrItems(pieces.get())) FreeLinkPieceItem(item);
  return out;
}

}  // namespace

PtrList* ClipContourOutsideRegions(Contour* c, PtrList* regions, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!c) return out;
  FreeContourLinks(c);
  MarkClipEnds(c, ClassAgainstRegions, regions);
  PtrListOwner hits(NewPtrList());
  if (!hits) return out;
  for (void* item : PtrItems(regions))
    LinkContourWithList(c, static_cast<ContourSet*>(item), hits.get());
  CleanLinks(c);
  ClassifyAgainstRegions(c, regions);
  // Only the contours made here are merged; what out held stays as it was.
  PtrListOwner made(TraceSelected(c, OutsideRule, nullptr));
  if (!made) return out;
  while (MergeOnePair(made.get())) {
  }
  ConcatPtrLists(out, made.get());
  return out;
}

PtrList* ClipContourInsideContour(Contour* c, Contour* t, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!c || !t) return out;
  FreeContourLinks(c);
  MarkClipEnds(c, ClassAgainstContour, t);
  PtrListOwner hits(NewPtrList());
  if (!hits) return out;
  LinkContourPair(c, t, 0, hits.get());
  CleanLinks(c);
  ClassifyLinks(c, nullptr);
  return TraceSelected(c, InsideRule, out);
}
