// Thin loops at sharp corners. Two edges that leave a corner nearly back
// along each other can cross again a few tenths on (arcs of different radii
// drawn tangent to one line, or a drawing's rounding): between the corner
// and the crossing lies a loop far thinner than any offset. The tangents at
// the corner then show the turn the other way round than the contour makes
// a little farther on, and the loop's walls face the region on both sides.
#pragma once

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Where b crosses a again, a and b meeting at the end of a: the crossing
// nearest to that joint within `reach` of it, away from every end of either
// edge. False when there is none.
struct TipCrossing {
  CurveParam onA, onB;
  Point2 point;
};
bool FindTipCrossing(const Edge* a, const Edge* b, double reach, TipCrossing* out);

// For a closed contour with such loops on its region side (a corner of the
// outline's material poking in past the crossing): new contours, the first
// the contour without the loops, then each loop running clockwise, so that
// an offset grows it as it grows an island. Null when the contour has none
// within `reach`, or memory ran out. The contour itself is not changed.
PtrList* SplitOffTipLoops(Contour* s, double reach);
