#pragma once
// Ellipses on plain element records: their points by parameter, the chain
// of points an ellipse is exploded into, and the checks of the angles an
// ellipse or circle is cut down to.
#include <vector>

#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

namespace jv {

// The point of parameter t of an ellipse record (centre, angle, X length,
// Y length, start, end).
DPoint EllipsePoint(const jv::tgDrawBase& e, double t);
// The n + 1 points from the start to the end parameter at equal parameter
// steps, the last exactly at the end parameter.
std::vector<DPoint> EllipseChainPoints(const jv::tgDrawBase& e, int n);

// The message of the first check that the angles (degrees) of an arc cut
// from a circle or ellipse fail, 0 when they pass.
int ArcCutRefusal(double start, double end);

}  // namespace jv
