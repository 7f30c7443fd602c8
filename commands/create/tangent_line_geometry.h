#pragma once
// The geometry of the tangent, mid and centre lines on plain values: the
// candidate tangents between points and circles, the bisector of two picked
// lines and the two lines of a centre cross.
#include <optional>
#include <vector>

#include "commands/create/create_geometry.h"
#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

namespace jv {

// One input of the tangent line: a point, or a full circle.
struct TangentInput {
  DPoint p;         // the point, or the circle's centre
  double r = 0;     // the circle's radius
  bool circle = false;
};
// What a picked element stands for: a point, symbol or ellipse its base
// point, a circle or arc its full circle; nothing for other types.
std::optional<TangentInput> TangentInputOf(const jv::tgDrawBase& e);

// Appends the tangent lines from p to the circle: none from inside or from
// the centre, the 200-long tangent at p when p lies on the circle, else the
// two lines from p to their touching points, the left one first.
void TangentsFromPoint(DPoint p, DPoint m, double r, std::vector<Segment>& out);
// Appends the common tangent of two circles for the signs of the radii:
// equal signs an outer one, opposite signs an inner one.
void TangentsOfCircles(DPoint c1, double r1, DPoint c2, double r2, std::vector<Segment>& out);
// Every line the two inputs offer, in the order they are shown.
std::vector<Segment> TangentCandidates(const TangentInput& first, const TangentInput& second);
// The candidate nearest to q; the earlier one of equally near ones.
const Segment& NearestCandidate(const std::vector<Segment>& candidates, DPoint q);

// Where two infinite lines meet, and the direction halfway counter-clockwise
// from the first picked half-line to the second; nothing for parallel lines.
struct Bisector {
  DPoint crossing;
  double angle = 0;  // radians
};
std::optional<Bisector> MidLineBisector(const jv::tgDrawBase& first, DPoint firstPick,
                                        const jv::tgDrawBase& second, DPoint secondPick);

// The horizontal and then the vertical line of the cross of `length` at p.
std::vector<Segment> CrossLines(DPoint p, double length);

}  // namespace jv
