// The variants of the cell decomposition that the pocket does not use: one
// pass towards -x, and the single curve of a smooth run of edges.
#include <cmath>
#include <numbers>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_transforms.h"
#include "geometry/contours/edge_query.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/regions/region_cells.h"

// A half turn, given as cosine -1 and sine 0, makes the pass that cuts towards +x cut towards -x,
// and a second one about the same centre undoes it: with z = (5, 5) the point (2, 3) goes to (8,
// 7) and back. The cut edges keep the role kCellCutTracing, as nothing here sorts them by
// direction.
PtrList* MakeRegionCellsMirrored(ContourSet* region, std::uint32_t mask, PtrList* cells) {
  if (!region || GetPtrListCount(region->contours) == 0) return cells;
  Point2 z;
  BoxCentre(&static_cast<Contour*>(GetFirstPtrListItem(region->contours))->box, &z);
  if (!cells) cells = NewPtrList();
  if (!cells) return nullptr;
  PtrNode* before = GetLastPtrNode(cells);
  RotateContourSetCS(region, &z, -1.0, 0.0);
  CutRegionAtSplitPoints(region, mask, true, cells);
  // The caller's region is turned back rather than given up.
  RotateContourSetCS(region, &z, -1.0, 0.0);
  // Only cells behind the old last node are turned back; those already in the caller's list must
  // stay where they are.
  for (PtrNode* n = before ? before->next : GetFirstPtrNode(cells); n; n = n->next)
    RotateContourCS(static_cast<Contour*>(n->item), &z, -1.0, 0.0);
  return cells;
}

namespace {

bool Smooth(const Edge* a, const Edge* b, double tolerance) {
  Point2 t1, t2;
  if (!GetEdgeEndTangent(a, &t1) || !GetEdgeStartTangent(b, &t2)) return false;
  const double turn = AngleBetween(&t1, &t2);
  // The turn may be measured the long way round, so 6.2 counts as about 0.083.
  return std::min(turn, 2 * std::numbers::pi - turn) < tolerance;
}

// Centres are enough, because arcs of one connected run share their joints and so their radius.
// Both edges must already be known to be arcs.
bool SameCircle(const Edge* a, const Edge* b) {
  Point2 ca, cb;
  BulgeArcCentre(static_cast<const BulgeArc*>(a->curve->geometry), &ca);
  BulgeArcCentre(static_cast<const BulgeArc*>(b->curve->geometry), &cb);
  return std::fabs(ca.x - cb.x) <= PointTolerance && std::fabs(ca.y - cb.y) <= PointTolerance;
}

}  // namespace

Curve* MergeSmoothRun(const Contour* contour, const Edge* edge, double angleTolerance) {
  if (!contour) return nullptr;
  const Edge* first = edge ? edge : GetFirstEdge(contour);
  if (!first || !first->curve) return nullptr;
  const std::uint8_t kind = first->curve->kind;
  if (kind != kCurveLine && kind != kCurveArc) return CopyCurve(first->curve);
  const Edge* last = first;
  bool closes = false;
  for (;;) {
    const Edge* next = GetNextEdge(last);
    if (!next && contour->closed) next = GetFirstEdge(contour);
    if (!next || !next->curve || next->curve->kind != kind || !Smooth(last, next, angleTolerance))
      break;
    // Compared with the first arc, not the last, so that small shifts of the centre cannot add up.
    if (kind == kCurveArc && !SameCircle(first, next)) break;
    if (next == first) {
      closes = true;
      break;
    }
    last = next;
  }
  Point2 start, end;
  GetEdgeStartPoint(first, &start);
  GetEdgeEndPoint(last, &end);
  if (kind == kCurveLine) return closes ? nullptr : NewLineCurve(&start, &end);
  if (closes) {
    Point2 centre, tangent, radial;
    BulgeArcCentre(static_cast<const BulgeArc*>(first->curve->geometry), &centre);
    GetEdgeStartTangent(first, &tangent);
    SubVectors(&start, &centre, &radial);
    // Centre (0, 0), start (1, 0) and tangent (0, 1) give the product 1, so the sense is 1.
    return NewCircleCurveThroughPointDir(&centre, &start, CrossProduct(&radial, &tangent) > 0 ? 1 : -1);
  }
  Point2 middle;
  // The first edge's middle serves, since it lies on the run between start and end.
  GetEdgeMidPoint(first, &middle);
  return NewArcCurveThrough3(&start, &middle, &end);
}
