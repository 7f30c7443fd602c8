#pragma once

#include "geometry/base/curve.h"

// The circle of radius r tangent to two curves near their nearest ends: the
// two touching points, their parameters and the centre. Building the arc is
// the caller's business. Outputs other than the centre are optional.
bool FilletCurves(const Curve* a, const Curve* b, double r, CurveParam* pa, CurveParam* pb,
                  Point2* touchA, Point2* touchB, Point2* centre);

// The iteration on the two touching parameters, from the given guesses; the
// parameters hold the last iterate also when it fails.
bool FilletFromGuess(const Curve* a, CurveParam* pa, const Curve* b, CurveParam* pb, double r,
                     Point2* touchA, Point2* touchB, Point2* centre);
