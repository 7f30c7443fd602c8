#pragma once
// What the cursor point means for the running step: a point snapped to an
// element, a free point on the grid, or the exact point over an element a
// click would pick.
#include "core/interaction/element_picking.h"

#include <optional>

namespace jv {

// Screen cursors of the drawing window (the numbers of the cursor list).
enum class CursorShape {
  Keep = -1,  // leave the cursor as it is
  Arrow = 0,
  Next = 1,
  Vertical = 3,
  Cross = 4,
  Side = 5,
  On = 6,
  Centre = 7,
  ArcCentre = 8,
  Pole = 9,
  Answer = 12,
};

// The snap switches of the main window.
struct SnapButtons {
  bool Vert = false;    // foot of the perpendicular from the base point
  bool Cross = false;   // intersection
  bool Side = false;    // end point
  bool Pole = false;    // quadrant point
  bool Centre = false;  // mid point or centre
  bool On = false;      // point on an element
  bool AutoCancel = false;  // automatic recognition off
};

enum class TrackBranch { Free, Snap, Pick };
TrackBranch ChooseTrackBranch(int inputFlags, int pickMask, bool autoCancel, int nearCount);

struct SnapPoint {
  DPoint Point;
  CursorShape Cursor = CursorShape::Keep;
};

// The snap rules in their order of preference for the nearest element of
// `n`; `base` is the step's base point (input flag 4) or nothing.
std::optional<SnapPoint> FindSnapPoint(const PickScope& s, const NearElements& n, double x, double y,
                                       const SnapButtons& b, std::optional<DPoint> base);

// Intersections of two lines, circles or arcs as full figures (lines
// infinite): 0, 1 or 2 points; `first` is the element of the nearest entry.
int IntersectElements(const jv::tgDrawBase& first, const jv::tgDrawBase& other, DPoint& p1, DPoint& p2);

// x' = RoundHalfAway(x / pitch) * pitch, the same for y.
DPoint GridRound(DPoint p, double pitch);

// The Ctrl+click intersection pick with its wider tolerance.
enum class IntersectionPick { NothingNear, NoPoint, Found };
struct IntersectionResult {
  IntersectionPick Outcome = IntersectionPick::NothingNear;  // NothingNear beeps
  DPoint Point;
};
IntersectionResult PickIntersection(const PickScope& s, double x, double y);

// The snap mark: a shown mark is kept when the new snap lies this close.
inline constexpr double kSameSnapDistance = 0.001;

}  // namespace jv
