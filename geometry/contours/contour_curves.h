// Curve-level operations of the contour layer. Each works on the curve's
// range [t0, t1]; an arc range above 1 lies on the complementary arc.
// Pcurves and corners get the fixed answer each operation states.
#pragma once

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

// Line: the length of its range. Arc: the larger of the chord of its range
// and the distance from that chord's middle to the arc's middle. Other
// kinds: -1.
double CurveExtent(const Curve* c);
