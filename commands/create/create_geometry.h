#pragma once
// The geometry of the point and line commands on plain element records:
// where a new point or line end falls. Nothing here touches a window.
#include <optional>
#include <vector>

#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

namespace jv {

// Points closer than this are one point to the line commands.
inline constexpr double kLinePointLimit = 0.0001;
// What a line command says of a line of no length, the rectangle of one of
// no size, and of the sides it leaves out as too short.
inline constexpr int kTextLineOfNoLength = 0x0440;
inline constexpr int kTextRectangleOfNoSize = 0x0441;
inline constexpr int kTextLineTooShort = 0x0444;
inline constexpr int kTextRectangleSideLeftOut = 0x0445;
// What a line command says of the line from `a` to `b` that it does not
// make: its ends are one point, or it is shorter than the store takes
// (kMinLineLength), which would drop it without a word. 0 for a line made.
int LineRefusalText(DPoint a, DPoint b);
// What the commands that turn an element into a chain of lines say when
// pieces too short for the store were joined to their neighbours, and when
// the whole element is too short for one line (it is left as it is).
inline constexpr int kTextChainPiecesJoined = 0x0446;
inline constexpr int kTextChainTooShort = 0x0447;
// The points of a chain of lines as the store takes them: a point nearer
// the last one kept than kMinLineLength is passed over, so the chain stays
// joined where a piece would be dropped; the last point stays, those before
// it too near giving way. Fewer than two points when the whole chain is
// that short.
std::vector<DPoint> StoredChainPoints(const std::vector<DPoint>& points);
// An offset of this length or less is no offset to the relative point.
inline constexpr double kZeroOffset = 0.00005;

// Where two picked elements (lines as infinite lines, arcs as full circles)
// meet; the nearer to `near` of two crossings, the second on a tie.
struct CrossingResult {
  std::optional<DPoint> point;
  int errorText = 0;  // the text shown when they do not meet
};
CrossingResult ElementIntersection(const jv::tgDrawBase& first, const jv::tgDrawBase& second,
                                       DPoint near);

// The defining points in the order they are made: a line's two ends, a
// circle's centre, an arc's centre, start and end. Empty for other types.
std::vector<DPoint> DefinitionPoints(const jv::tgDrawBase& e);

// A division count as typed: nothing outside 2 .. 100 by absolute value,
// else the absolute value cut toward zero.
std::optional<int> DivisionCount(double typed);
// The n - 1 inner points of a line, or the n points of a circle or arc that
// follow its start (the last at its end). Empty for other types.
std::vector<DPoint> DivisionPoints(const jv::tgDrawBase& e, int n);

// The end of a horizontal or vertical line from `first` toward a picked
// element, before the final projection; the direction is fixed by the
// cursor. Nothing for element types that give no point.
std::optional<DPoint> OrthoEndOnElement(const jv::tgDrawBase& e, DPoint first, DPoint cursor);

// The end of a line from `start` in the direction `angle` (radians): the
// foot of a point, or where a picked element crosses the line. Nothing when
// a picked line is parallel or a circle is missed.
DPoint AngleLineEndAtPoint(DPoint start, double angle, DPoint p);
std::optional<DPoint> AngleLineEndOnElement(const jv::tgDrawBase& e, DPoint start, double angle,
                                            DPoint cursor);

// The direction of a line from its first end to its second, in [0, 2pi).
double LineDirection(const jv::tgDrawBase& line);

// The four sides of the rectangle with these corners, in drawing order.
struct Segment {
  DPoint a, b;
};
std::vector<Segment> RectangleSides(DPoint c1, DPoint c2);

}  // namespace jv
