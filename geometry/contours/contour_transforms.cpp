/*
 * Applies rigid and affine maps to the curves of edges in place, and cuts edges at their
 * coordinate extremes. The contour versions run the edge version over the list through one helper,
 * which then rebuilds the contour's box; list and set versions repeat that for each contour.
 * Splitting replaces edges in the contour's list, and the rotated variant combines both halves:
 * turn, split, turn back.
 */
#include "geometry/contours/contour_transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/curves/bulge_arc.h"

namespace {

template <class Fn>
Contour* EachEdge(Contour* c, Fn fn) {
  if (!c) return nullptr;
  for (void* item : PtrItems(c->edges)) fn(static_cast<Edge*>(item));
  // The curves have moved, so the stored box is stale until it is rebuilt here. The single-edge
  // functions below do not do this, and whoever calls them directly has to refresh the owner's
  // box.
  RecomputeContourBox(c);
  return c;
}

}  // namespace

Edge* TranslateEdge(Edge* e, const Point2* v) {
  if (e && e->curve) TranslateCurve(e->curve, v);
  return e;
}

Contour* TranslateContour(Contour* c, const Point2* v) {
  return EachEdge(c, [v](Edge* e) { TranslateEdge(e, v); });
}

void TranslateContours(const PtrList* contours, const Point2* v) {
  for (void* item : PtrItems(contours)) TranslateContour(static_cast<Contour*>(item), v);
}

Edge* MirrorEdge(Edge* e, const Point2* q, const Point2* n) {
  if (e && e->curve) MirrorCurve(e->curve, q, n);
  return e;
}

Contour* MirrorContour(Contour* c, const Point2* q, const Point2* n) {
  return EachEdge(c, [q, n](Edge* e) { MirrorEdge(e, q, n); });
}

Edge* RotateEdge(Edge* e, const Point2* centre, double cosA, double sinA) {
  if (e && e->curve) RotateCurveCS(e->curve, centre, cosA, sinA);
  return e;
}

Contour* RotateContourCS(Contour* c, const Point2* centre, double cosA, double sinA) {
  return EachEdge(c, [=](Edge* e) { RotateEdge(e, centre, cosA, sinA); });
}

Contour* RotateContour(Contour* c, const Point2* centre, double angle) {
  return RotateContourCS(c, centre, std::cos(angle), std::sin(angle));
}

void RotateContours(const PtrList* contours, const Point2* centre, double angle) {
  for (void* item : PtrItems(contours)) RotateContour(static_cast<Contour*>(item), centre, angle);
}

ContourSet* RotateContourSetCS(ContourSet* set, const Point2* centre, double cosA, double sinA) {
  if (!set || !set->contours) return nullptr;
  for (void* item : PtrItems(set->contours))
    RotateContourCS(static_cast<Contour*>(item), centre, cosA, sinA);
  return set;
}

// Sine and cosine are computed once for the whole set, so all its contours turn by exactly the
// same factors.
ContourSet* RotateContourSet(ContourSet* set, const Point2* centre, double angle) {
  return RotateContourSetCS(set, centre, std::cos(angle), std::sin(angle));
}

Edge* TransformEdge(Edge* e, const AffineTransform* m) {
  if (e && e->curve) TransformCurve(e->curve, m);
  return e;
}

Contour* TransformContour(Contour* c, const AffineTransform* m) {
  return EachEdge(c, [m](Edge* e) { TransformEdge(e, m); });
}

void TransformContours(const PtrList* contours, const AffineTransform* m) {
  for (void* item : PtrItems(contours)) TransformContour(static_cast<Contour*>(item), m);
}

// The caller owns the returned list and its pieces. For parameters 0 to 4 with extremes at 1 and
// 3, a forward edge gives 0-1, 1-3, 3-4; the same edge reversed starts at 4 and gives 4-3, 3-1,
// 1-0.
PtrList* SplitEdgeAtExtremes(const Edge* e, int axis) {
  if (!e || !e->curve) return nullptr;
  CurveParam start, end;
  if (!GetEdgeStartParam(e, &start) || !GetEdgeEndParam(e, &end)) return nullptr;
  PtrList* found = NewPtrList();
  if (!found) return nullptr;
  CurveAxisExtremes(e->curve, axis, found);
  std::vector<CurveParam> cuts;
  for (void* item : PtrItems(found)) {
    const CurveParam p = static_cast<CurveExtreme*>(item)->param;
    // An extreme at either end would cut off a piece of almost no length, so it does not count as
    // interior.
    if (std::fabs(p.t - start.t) > PointTolerance && std::fabs(p.t - end.t) > PointTolerance)
      cuts.push_back(p);
  }
  FreePtrListAndItems(found, KernelFree);
  if (cuts.empty()) return nullptr;
  std::sort(cuts.begin(), cuts.end(), [](const CurveParam& a, const CurveParam& b) { return a.t < b.t; });
  // The cuts were sorted by rising parameter, but a reversed edge travels from high to low.
  if (e->sense == -1) std::reverse(cuts.begin(), cuts.end());
  PtrList* pieces = NewPtrList();
  if (!pieces) return nullptr;
  CurveParam from = start;
  cuts.push_back(end);
  for (const CurveParam& to : cuts) {
    Edge* piece = CopyEdgePiece(e, &from, &to);
    if (piece) {
      // Neighbour lookups go through the owner, so a piece has to name the contour it will be part
      // of.
      piece->owner = e->owner;
      if (!AppendPtrListItem(pieces, piece)) FreeEdge(piece);
    }
    from = to;
  }
  return pieces;
}

void SplitEdgesAtExtremes(Contour* c, int axis, std::uint32_t mask) {
  if (!c) return;
  for (PtrNode* n = GetFirstPtrNode(c->edges); n;) {
    // The next node is read beforehand because the current one may be removed; this also keeps the
    // new pieces from being visited.
    PtrNode* next = n->next;
    auto* e = static_cast<Edge*>(n->item);
    if (mask == 0 || (e->roles & mask)) {
      if (PtrList* pieces = SplitEdgeAtExtremes(e, axis)) {
        // Inserting each piece before the old node keeps them in order of travel at the old edge's
        // place. The contour then owns the pieces, so just the temporary list is freed. Pointers
        // to a replaced edge are invalid afterwards.
        for (void* item : PtrItems(pieces)) InsertPtrListItemBefore(c->edges, n, item);
        FreePtrList(pieces);
        RemovePtrNode(c->edges, n);
        FreeEdge(e);
      }
    }
    n = next;
  }
}

void SplitContourAtExtremes(Contour* c, int axis) { SplitEdgesAtExtremes(c, axis, 0); }

void SplitSetAtExtremes(ContourSet* set, int axis) {
  if (!set) return;
  for (void* item : PtrItems(set->contours)) SplitContourAtExtremes(static_cast<Contour*>(item), axis);
}

Contour* SplitAtRotatedExtremes(Contour* c, double angle, std::uint32_t mask) {
  if (!c) return nullptr;
  // The centre is taken before the first rotation, since rotating rebuilds the box; both turns
  // must use the same point for the contour to return to its place.
  const Point2 centre = {(c->box.xmin + c->box.xmax) / 2, (c->box.ymin + c->box.ymax) / 2};
  RotateContour(c, &centre, -angle);
  // After the turn by -angle the given direction lies along x, so extremes in y are those across
  // it. An angle of pi/2 thus cuts where the unrotated contour is extreme in x.
  SplitEdgesAtExtremes(c, 1, mask);
  RotateContour(c, &centre, angle);
  return c;
}
