#pragma once
// The one construction of curve spans: the screen, previews, picking,
// printing and DXF output all build a curve from these, so a curve has one
// shape everywhere.
#include "core/display/view_transform.h"

#include <span>
#include <vector>

namespace jv {

// Start point, two control points, end point.
struct BezierSpan {
  DPoint P1, C1, C2, P2;
};

inline constexpr double kBezierTension = 0.3;  // of the span's chord
inline constexpr int kBezierSteps = 20;        // t = 0.05, 0.10 ... 1.00

// The span from p1 to p2 with neighbours p0 (before) and p3 (after): the
// tangent at each end is parallel to the chord of that end's neighbours.
BezierSpan BezierControlPoints(DPoint p0, DPoint p1, DPoint p2, DPoint p3);
DPoint BezierPoint(const BezierSpan& span, double t);

// The polyline of a curve through `points` (in any coordinates): the first
// point, then `steps` steps per span (t = 1/steps ... 1). An open curve of n
// points has n - 1 spans, its ends standing in for the missing neighbours; a
// closed one has n spans with its points wrapping round.
std::vector<DPoint> CurveStepPoints(std::span<const DPoint> points, bool closed, int steps = kBezierSteps);

}  // namespace jv
