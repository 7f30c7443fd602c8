#pragma once
// The plain geometry of the chamfer and the fillet: the candidate chamfer
// lines between two lines, circles or arcs, the choice among them by a
// click, and the corner, far point and tangent points a fillet trims to.
// Circles and arcs count as their full circles, lines as infinite lines.
#include <array>
#include <optional>

#include "commands/create/circle_geometry.h"
#include "commands/edit/extend_trim_geometry.h"
#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

namespace jv {

// One candidate chamfer line: its point on element A, its point on B, the
// mid point of the two, the mid point's distance from the choosing click
// and the corner the line cuts off.
struct ChamferCandidate {
  DPoint a, b, mid;
  double distance = 0;
  DPoint corner;
};

// Up to eight candidates in the order the routines find them.
struct ChamferCandidates {
  std::array<ChamferCandidate, 8> items{};
  int count = 0;
  void Append(DPoint a, DPoint b, DPoint corner);
};

struct CircleGeom {
  double cx = 0, cy = 0, r = 0;
};

// Candidates for the chamfer distance d. A chamfer point the intersection
// routines do not give (d beyond a circle's diameter, or so small that a
// line only touches the circle of radius d) drops the candidates using it.
void ChamferCandidatesLineLine(const LineEnds& a, const LineEnds& b, double d, ChamferCandidates& out);
void ChamferCandidatesLineCircle(const LineEnds& a, const CircleGeom& b, double d, ChamferCandidates& out);
void ChamferCandidatesCircleLine(const CircleGeom& a, const LineEnds& b, double d, ChamferCandidates& out);
void ChamferCandidatesCircleCircle(const CircleGeom& a, const CircleGeom& b, double d, ChamferCandidates& out);
// The routine the two elements call for (lines, circles or arcs).
void ChamferCandidatesFor(const jv::tgDrawBase& a, const jv::tgDrawBase& b, double d,
                          ChamferCandidates& out);

// The candidate the click p chooses. Unless both elements are lines each mid
// point is first moved by 3d across its candidate line towards p's side (the
// left one when p lies on the line). Fills the distances, sorts the list by
// them (ties keep their order) and returns the first.
const ChamferCandidate& ChooseChamfer(ChamferCandidates& list, bool bothLines, double d, DPoint p);

// A point of the element (a line, or the circle of an arc) past its
// chamfer point n, on the side away from the corner x: the piece the
// chamfer keeps runs through it, however nearly straight the joint.
DPoint PastChamferPoint(const jv::tgDrawBase& e, DPoint n, DPoint x);

// Whether the line a chamfer or fillet leaves of e, its end moved to n and
// the piece nearer to ref kept (as MovedLine), is one the store takes, and
// n stops at least 0.001 short of the far end when it lies on that end's
// side of the corner x. A distance or radius reaching to or past the far
// end would leave nothing of the line, or stretch it out at that end over
// the corner. Circles and arcs always.
bool LeavesLineFromCorner(const jv::tgDrawBase& e, DPoint n, DPoint ref, DPoint x);

// The corner a fillet of a line and a circle turns about: of the crossings
// the one nearer to ref; the foot of the perpendicular from the centre onto
// the line when they do not meet.
DPoint FilletCornerLineCircle(const LineEnds& line, const CircleGeom& c, DPoint ref);
// Of two circles: the crossing nearer to ref; apart, the point of the line
// of centres midway between them; one inside the other, midway between the
// inner circle's far side and the outer circle.
DPoint FilletCornerCircleCircle(const CircleGeom& c1, const CircleGeom& c2, DPoint ref);
// The point of the circle about q farthest from x.
DPoint FarPointOfCircle(DPoint x, DPoint q, double r);

// Where the fillet circle meets an element: the first crossing, or, when the
// routines find none, the foot of the perpendicular from the fillet centre
// (line) or the point of the element's circle on the line of centres nearer
// to the fillet circle.
DPoint FilletTangentPoint(const jv::tgDrawBase& e, const CircleGeom& fillet);
// The corner of a fillet between the two elements, with ref as the click.
DPoint FilletCorner(const jv::tgDrawBase& a, const jv::tgDrawBase& b, DPoint ref);
// Centres of the fillet circles of radius r tangent to both elements.
void FilletCentres(const jv::tgDrawBase& a, const jv::tgDrawBase& b, double r, TangentSolutions& out);

// The fillet arc about q between the tangent points: of the two arcs the
// one nearer to the corner x, the second at equal distance.
struct ArcRange {
  double start = 0, end = 0;
};
ArcRange FilletArc(DPoint q, double r, DPoint t1, DPoint t2, DPoint x);

}  // namespace jv
