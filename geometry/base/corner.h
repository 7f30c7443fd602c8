#pragma once

#include "geometry/base/point2.h"

struct BulgeArc;

// A sharp corner told as a zero-length curve over 0..1: its position is the
// corner point everywhere, its tangent is the incoming one at t = 0 and the
// outgoing one at t = 1 and undefined in between. Owned by the Curve that
// holds it.
struct CornerPoint {
  Point2 point;
  Point2 tangentIn;
  Point2 tangentOut;
};

CornerPoint* NewCornerPoint(const Point2* point, const Point2* tangentIn, const Point2* tangentOut);
CornerPoint* NewCornerPointFromArray(const Point2 points[3]);
void FreeCornerPoint(CornerPoint* corner);  // null ignored

// point := the corner point. A requested tangent exists only at the two
// ends (within ParamResolution); elsewhere the result is false, the point
// still written.
bool EvalCorner(const CornerPoint* corner, double t, Point2* point, Point2* tangent);
bool EvalCornerDerivs(const CornerPoint* corner, double t, int n, Point2* out);

// The offset of a corner by r: the arc about the corner point from the point
// r to the right of the incoming tangent to the point r to the right of the
// outgoing one, not degenerate. False when |r| <= PointTolerance.
bool CornerToArc(const CornerPoint* corner, double r, BulgeArc* out);
