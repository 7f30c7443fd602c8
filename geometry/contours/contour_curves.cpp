#include "geometry/contours/contour_curves.h"

#include <algorithm>
#include <cmath>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"

namespace {

bool PointAtT(const Curve* c, double t, Point2* point) {
  CurveParam p = {t, 0};
  DeriveParamIndex(c, &p);
  return EvalCurvePoint(c, &p, point);
}

}  // namespace

double CurveExtent(const Curve* c) {
  if (!c || (c->kind != kCurveLine && c->kind != kCurveArc)) return -1;
  Point2 a, b;
  if (!PointAtT(c, c->start.t, &a) || !PointAtT(c, c->end.t, &b)) return -1;
  const double chord = Point2Distance(&a, &b);
  if (c->kind == kCurveLine) return chord;
  Point2 chordMid, arcMid;
  MidPoint(&a, &b, &chordMid);
  if (!PointAtT(c, (c->start.t + c->end.t) / 2, &arcMid)) return -1;
  return std::max(chord, Point2Distance(&chordMid, &arcMid));
}
