/*
 * Evaluates a sharp corner as a curve without length and turns it into its offset arc. Both
 * evaluators take the position straight from the record and leave it to CornerTangent to decide
 * whether the parameter has a tangent.
 */
#include "geometry/base/corner.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/arc_construction.h"
#include "geometry/curves/bulge_arc.h"

CornerPoint* NewCornerPoint(const Point2* point, const Point2* tangentIn, const Point2* tangentOut) {
  auto* c = static_cast<CornerPoint*>(KernelAlloc(sizeof(CornerPoint)));
  if (c) *c = {*point, *tangentIn, *tangentOut};
  return c;
}

CornerPoint* NewCornerPointFromArray(const Point2 points[3]) {
  return NewCornerPoint(&points[0], &points[1], &points[2]);
}

void FreeCornerPoint(CornerPoint* corner) { KernelFree(corner); }

static bool CornerTangent(const CornerPoint* corner, double t, Point2* tangent) {
  if (std::fabs(t) <= ParamResolution) {
    *tangent = corner->tangentIn;
    return true;
  }
  if (std::fabs(t - 1) <= ParamResolution) {
    *tangent = corner->tangentOut;
    return true;
  }
  return false;
}

bool EvalCorner(const CornerPoint* corner, double t, Point2* point, Point2* tangent) {
  if (point) *point = corner->point;
  if (tangent) return CornerTangent(corner, t, tangent);
  return true;
}

bool EvalCornerDerivs(const CornerPoint* corner, double t, int n, Point2* out) {
  if (n >= 0) out[0] = corner->point;
  // Orders from 2 up are zeroed before the tangent is looked up, so they are set even when the
  // result is false; out[1] is then left as it was. out needs n + 1 entries.
  for (int k = 2; k <= n; ++k) out[k] = {0, 0};
  if (n >= 1) return CornerTangent(corner, t, &out[1]);
  return true;
}

bool CornerToArc(const CornerPoint* corner, double r, BulgeArc* out) {
  // Too small a radius of either sign leaves out untouched.
  if (std::fabs(r) <= PointTolerance) return false;
  ArcGeomAroundCorner(&corner->point, r, &corner->tangentIn, &corner->tangentOut, out);
  out->degenerate = 0;
  return true;
}
