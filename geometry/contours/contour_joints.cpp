// Joints of a contour made anew: an almost closed contour closed where its
// end edges cross, and every joint rounded by a fillet arc.
#include <cmath>

#include "geometry/base/curve_intersect.h"
#include "geometry/base/fillet.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/edge_query.h"

namespace {

double Distance(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Picks the crossing with the least sum of parameter distances from a's end and from b's start: of
// hits 2 and 1 away (sum 3) and 0.5 and 0.5 away (sum 1), the second wins. The edges are cut only
// when that crossing lies within tol of both p and q, yet the result is true whenever a crossing
// was found, so it does not tell whether anything moved.
bool TrimAtNearestCrossing(Edge* a, Edge* b, const Point2* p, const Point2* q, double tol) {
  if (!a || !b || !a->curve || !b->curve) return false;
  CurveParam aEnd, bStart;
  if (!GetEdgeEndParam(a, &aEnd) || !GetEdgeStartParam(b, &bStart)) return false;
  PtrListOwner hits(NewPtrList());
  if (!hits) return false;
  IntersectCurveCarriers(a->curve, b->curve, hits.get());
  const CurveHit* best = nullptr;
  double bestSum = 0;
  for (void* item : PtrItems(hits.get())) {
    const auto* h = static_cast<const CurveHit*>(item);
    const double sum = std::fabs(aEnd.t - h->p1.t) + std::fabs(bStart.t - h->p2.t);
    if (!best || sum < bestSum) {
      best = h;
      bestSum = sum;
    }
  }
  if (best && Distance(best->point, *p) <= tol && Distance(best->point, *q) <= tol) {
    SetEdgeRange(a, nullptr, &best->p1);
    SetEdgeRange(b, &best->p2, nullptr);
  }
  // best points at one of these hits, so they are freed only after the edges have been cut.
  for (void* item : PtrItems(hits.get())) FreeCurveHitItem(item);
  return best != nullptr;
}

int CloseContourByCrossing(Contour* contour, double tol) {
  if (!contour || GetPtrListCount(contour->edges) == 0 || contour->closed) return 1;
  Point2 start, end;
  if (!GetContourStartPoint(contour, &start) || !GetContourEndPoint(contour, &end)) return 0;
  if (Distance(start, end) > tol) return 0;
  TrimAtNearestCrossing(GetLastEdge(contour), GetFirstEdge(contour), &start, &end, tol);
  // Closed only when the ends now meet: a crossing too far off moves nothing.
  contour->closed = UpdateContourClosed(contour) ? 1 : 0;
  return contour->closed;
}

// Cuts a back to its touch point and b forward to its own, then returns the arc between them,
// which the caller still has to insert. A failure after the first cut leaves the edges shortened.
Edge* FilletEdgePair(Edge* a, Edge* b, double radius) {
  if (!a || !b || !a->curve || !b->curve) return nullptr;
  CurveParam pa, pb;
  Point2 touchA, touchB, centre;
  if (!FilletCurves(a->curve, b->curve, radius, &pa, &pb, &touchA, &touchB, &centre)) return nullptr;
  if (!SetEdgeRangeChecked(a, nullptr, &pa) || !SetEdgeRangeChecked(b, &pb, nullptr)) return nullptr;
  // Read after the cut, so it is the tangent where a now ends and the arc leaves a smoothly.
  Point2 tangent;
  if (!GetEdgeEndTangent(a, &tangent)) return nullptr;
  Curve* arc = NewArcCurveStartTangent(&touchA, &tangent, &touchB);
  if (!arc) return nullptr;
  Edge* fillet = NewEdge(a->owner, arc, 1);
  if (!fillet) FreeCurve(arc);
  return fillet;
}

int FilletContourJoints(Contour* contour, double radius) {
  if (!contour) return 0;
  const bool closed = UpdateContourClosed(contour);
  int ok = 1;
  // The last node and each next node are read before a fillet goes in, so the new arcs are not
  // rounded in turn. Four edges have four joints when closed, three when open.
  PtrNode* last = GetLastPtrNode(contour->edges);
  for (PtrNode* n = GetFirstPtrNode(contour->edges); n;) {
    PtrNode* next = n == last ? nullptr : n->next;
    PtrNode* following = next ? next : (closed ? GetFirstPtrNode(contour->edges) : nullptr);
    if (!following || following == n) break;
    Edge* fillet =
        FilletEdgePair(static_cast<Edge*>(n->item), static_cast<Edge*>(following->item), radius);
    if (!fillet || !InsertEdgeInContour(contour, n, fillet, false)) {
      FreeEdge(fillet);
      ok = 0;
    }
    n = next;
  }
  return ok;
}

// Works on a copy because a failed joint leaves others already rounded; the copy is then dropped
// and the source stays as it was.
Contour* FilletContour(const Contour* contour, double radius) {
  Contour* copy = CopyContour(contour, nullptr, nullptr);
  if (!copy) return nullptr;
  if (!FilletContourJoints(copy, radius)) {
    FreeContour(copy);
    return nullptr;
  }
  return copy;
}
