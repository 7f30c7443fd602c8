/*
 * Cuts off the loops that form where two neighbouring edges of a closed contour cross again away
 * from their joint. For each joint the nearest such crossing is sought, and the contour is divided
 * there into two closed contours made of copied edges. The larger routine repeats this on the
 * remaining part until no joint yields a loop, and returns that part together with the loops. The
 * contour passed in is never freed, and null means that there is nothing to use in its place.
 */
#include "geometry/contours/tip_loops.h"

#include <cmath>
#include <limits>

#include "geometry/base/curve_intersect.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/list_owners.h"

namespace {

double TipDistance(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Copies of s's part from (a, ta) forward to (b, tb) as a closed contour.
Contour* LoopBetween(Edge* a, const CurveParam& ta, Edge* b, const CurveParam& tb, const Contour* s) {
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  if (!CollectEdgesBetween(a, &ta, b, &tb, 0, edges) || GetPtrListCount(edges) == 0) {
    FreePtrListAndItems(edges, FreeEdgeItem);
    return nullptr;
  }
  Contour* c = NewContour(nullptr, edges);
  if (!c) {
    FreePtrListAndItems(edges, FreeEdgeItem);
    return nullptr;
  }
  c->closed = 1;
  // Links to the first source, not to s when s is itself a copy: SplitOffTipLoops frees such
  // intermediate contours, and a link to one would dangle.
  c->source = s->source ? s->source : const_cast<Contour*>(s);
  c->attributes = s->attributes;
  return c;
}

// The first joint of s whose edges cross again, split into the contour
// without the loop and the loop (a loop off the region side only when
// inward); false when there is none.
bool SplitFirstTip(Contour* s, bool inward, Contour** main, Contour** loop) {
  constexpr double kAnywhere = std::numeric_limits<double>::infinity();
  for (PtrNode* n = GetFirstPtrNode(s->edges); n; n = n->next) {
    auto* a = static_cast<Edge*>(n->item);
    auto* b = static_cast<Edge*>((n->next ? n->next : GetFirstPtrNode(s->edges))->item);
    TipCrossing x;
    if (a == b || !FindTipCrossing(a, b, kAnywhere, &x)) continue;
    ContourListOwner parts(NewPtrList());
    if (!parts) return false;
    // The main part runs from the crossing on b forward round the contour to the crossing on a;
    // the loop runs from a through the joint to b. With edges 1 to 5 crossing at joint 2-3, main
    // is the rest of 3, then 4, 5, 1 and the start of 2.
    Contour* m = LoopBetween(b, x.onB, a, x.onA, s);
    if (m && !AppendPtrListItem(parts.get(), m)) FreeContour(m), m = nullptr;
    Contour* l = m ? LoopBetween(a, x.onA, b, x.onB, s) : nullptr;
    if (l && !AppendPtrListItem(parts.get(), l)) FreeContour(l), l = nullptr;
    if (!l) return false;
    Point2 mid;
    const bool inside = GetEdgeMidPoint(GetFirstEdge(l), &mid) && ClassifyPointInContour(m, &mid) == 0;
    if (!inside && !inward) continue;
    // A loop inside main ends up clockwise, like a hole, and one outside it counterclockwise.
    if ((GetContourOrientation(l) == kClockwise) != inside) ReverseContour(l);
    // Empties the list without freeing its contours, which now go to the caller; on the other
    // paths the owner frees both.
    ClearPtrList(parts.get());
    *main = m;
    *loop = l;
    return true;
  }
  return false;
}

}  // namespace

bool FindTipCrossing(const Edge* a, const Edge* b, double reach, TipCrossing* out) {
  Point2 joint, ends[4];
  if (!GetEdgeEndPoint(a, &joint) || !GetEdgeStartPoint(a, &ends[0]) || !GetEdgeEndPoint(a, &ends[1]) ||
      !GetEdgeStartPoint(b, &ends[2]) || !GetEdgeEndPoint(b, &ends[3]))
    return false;
  PtrList* hits = NewPtrList();
  if (!hits) return false;
  IntersectCurves(a->curve, b->curve, hits);
  // The joint itself is a common point of both edges and must not count as a crossing. Hits close
  // to the other ends are skipped as well.
  const double apart = 10 * PointTolerance;
  bool found = false;
  double nearest = reach;
  for (void* item : PtrItems(hits)) {
    const auto* h = static_cast<const CurveHit*>(item);
    if (h->code <= 0 || h->code % 2 == 0) continue;  // touching or overlapping: no loop
    bool atEnd = false;
    for (const Point2& e : ends) atEnd = atEnd || TipDistance(h->point, e) <= apart;
    const double away = TipDistance(h->point, joint);
    // nearest starts at reach and shrinks with each hit taken. With reach 5 and hits at 7, 3 and
    // 4, only the one at 3 is kept. If nothing qualifies, out is not written.
    if (atEnd || away > nearest) continue;
    nearest = away;
    *out = {h->p1, h->p2, h->point};
    found = true;
  }
  FreePtrListAndItems(hits, FreeCurveHitItem);
  return found;
}

PtrList* SplitOffTipLoops(Contour* s, bool inward) {
  if (!s || !s->closed || GetPtrListCount(s->edges) < 2) return nullptr;
  ContourListOwner parts(NewPtrList());
  if (!parts) return nullptr;
  Contour* rest = s;
  // Each split leaves a contour with fewer joints to try; a bound keeps a
  // damaged contour from going on.
  for (int k = 0, most = GetPtrListCount(s->edges); k < most; ++k) {
    Contour* main = nullptr;
    Contour* loop = nullptr;
    if (!SplitFirstTip(rest, inward, &main, &loop)) break;
    // Main and loop are copies, so the previous remainder can go, except in the first round, when
    // it is the caller's s.
    if (rest != s) FreeContour(rest);
    rest = main;
    if (!AppendPtrListItem(parts.get(), loop)) {
      FreeContour(loop);
      FreeContour(rest);
      return nullptr;
    }
  }
  if (rest == s) return nullptr;
  if (!InsertPtrListItemAfter(parts.get(), nullptr, rest)) {
    FreeContour(rest);
    return nullptr;
  }
  return parts.release();
}
