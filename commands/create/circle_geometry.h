#pragma once
// The plain geometry of the circle, arc and tangent-circle commands: radii,
// centres and arc angles from points and element records. Nothing here
// touches a window; the commands and the fillet call these.
#include <array>

#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

namespace jv {

// Radii below this are refused by the centre-and-radius circle.
inline constexpr double kMinCircleRadius = 0.01;
// Two entered points closer than this are one point to the circle commands.
inline constexpr double kCirclePointLimit = 0.00005;
// What the circle commands say of a radius below the least and of a second
// point given where the first is.
inline constexpr int kTextRadiusTooSmall = 0x0442;
inline constexpr int kTextPointGivenBefore = 0x0443;

// Text ids the tangent solvers and the arc command report.
inline constexpr int kTextNoTangentCircle = 0x3014;
inline constexpr int kTextPointAtCentre = 0x3016;

// One centre found by a tangent solver; `distance` is filled by the choice.
struct TangentSolution {
  double x = 0, y = 0, radius = 0, distance = 0;
};

// The room a tangent construction fills: eight centres at most, appended in
// the order the solvers find them. Appends beyond the room are dropped.
struct TangentSolutions {
  std::array<TangentSolution, 8> items{};
  int count = 0;
  void Append(long double x, long double y);
};

// Circle of radius r tangent to two infinite lines: 0 or 4 centres (right
// of both, left of both, right/left, left/right).
void TangentCentersLineLine(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                            double by2, double r, TangentSolutions& out);
// Tangent to an infinite line and a full circle: 0 to 8, in pairs.
void TangentCentersLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double R, double r,
                              TangentSolutions& out);
// Tangent to two full circles: 0 to 8.
void TangentCentersCircleCircle(double cx1, double cy1, double R1, double cx2, double cy2, double R2, double r,
                                TangentSolutions& out);
// Through a point and tangent to an infinite line: 0, 1 or 2.
void TangentCentersPointToLine(double px, double py, double x1, double y1, double x2, double y2, double r,
                               TangentSolutions& out);
// Through a point and tangent to a full circle: 0 to 4. Returns the text to
// show (kTextPointAtCentre when the point is the circle's centre), else 0.
int TangentCentersPointToCircle(double px, double py, double cx, double cy, double R, double r,
                                TangentSolutions& out);
// Through two points: 0 or 2.
void TangentCentersPointToPoint(double px1, double py1, double px2, double py2, double r, TangentSolutions& out);

// The solver the two picked inputs call for; an ellipse or an element of
// another type finds nothing. Returns the text to show before the "no
// solution" text, or 0.
int TangentCentersForPair(const jv::tgDrawBase& first, const jv::tgDrawBase& second, double r,
                          TangentSolutions& out);

// The solution whose circle of radius r passes nearest q; ties go to the one
// found first. Fills the distances and leaves the list sorted by them.
const TangentSolution& ChooseTangentSolution(TangentSolutions& list, double r, DPoint q);
// The same with each solution's own radius.
const TangentSolution& ChooseTangentSolution(TangentSolutions& list, DPoint q);

// The radius the centre-and-radius circle takes from a picked element, with
// centre o and the click's tracked position `click`.
double CircleRadiusFromElement(DPoint o, const jv::tgDrawBase& e, DPoint click);

// The arc through two points with a radius, as centre and angles.
struct ArcGeometry {
  double cx = 0, cy = 0, r = 0, start = 0, end = 0;
};
// The two centres (left of p1 -> p2 first), only when there are exactly two.
bool ArcCentersThrough2Points(DPoint p1, DPoint p2, double r, DPoint& left, DPoint& right);
// The arc the click q chooses among the two circles and their two arcs.
ArcGeometry ChooseArcThrough2Points(DPoint p1, DPoint p2, double r, DPoint left, DPoint right, DPoint q);
// The arc from p1 through p2 to p3; false for collinear points.
bool ArcThrough3Points(DPoint p1, DPoint p2, DPoint p3, ArcGeometry& arc);

}  // namespace jv
