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

// For a closed contour whose neighbouring edges cross again: new contours,
// the first the contour without the loops between, then each loop. A loop
// on the contour's region side poking into it is no part of it: it runs
// clockwise, so that an offset keeps away from it as from an island. A
// loop off the region side (a tip past the crossing) is a part of its own,
// running counter-clockwise; it is split off only for an offset into the
// region (`inward`): one away from the region keeps the tip whole, and its
// joins turn round the tip (raw_offset). Null when the contour has no loop
// to split off, or memory ran out. The contour itself is not changed.
PtrList* SplitOffTipLoops(Contour* s, bool inward);
