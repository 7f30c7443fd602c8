/*
 * Computes tangents, bisectors and centre crosses from plain coordinates, without touching the
 * drawing. TangentInputOf reduces elements to points or circles, TangentCandidates picks the
 * construction for the pair, and NearestCandidate selects one line by a cursor point. The bisector
 * and the cross are independent of that path.
 */
#include "commands/create/tangent_line_geometry.h"

#include <cmath>

#include "core/geometry/geometry_helpers.h"

namespace jv {

namespace {

using jv::tgDrawBase;

constexpr double kTouch = jv::kGeomEps;

// The foot of p on the infinite line through the element's two ends.
DPoint FootOnElementLine(const tgDrawBase& line, DPoint p) {
  double a, b, c;
  jv::LineEquation(line.R(0), line.R(1), line.R(2), line.R(3), a, b, c);
  // This is a distance only because LineEquation's a and b form a unit normal; the same normal
  // then leads back from p to the line.
  const double d = a * p.x + b * p.y + c;
  return {p.x - d * a, p.y - d * b};
}

double DirectionFromTo(DPoint from, DPoint to) {
  return jv::PseudoAngleToRad(jv::PseudoAngle(from.x, from.y, to.x, to.y));
}

}  // namespace

std::optional<TangentInput> TangentInputOf(const tgDrawBase& e) {
  switch (e.Type) {
    case jv::kPoint:
    case jv::kSymbol:
    case jv::kEllipse: return TangentInput{{e.R(0), e.R(1)}, 0, false};
    case jv::kCircle:
    case jv::kArc: return TangentInput{{e.R(0), e.R(1)}, e.R(2), true};
    default: return std::nullopt;
  }
}

void TangentsFromPoint(DPoint p, DPoint m, double r, std::vector<Segment>& out) {
  const double dx = m.x - p.x, dy = m.y - p.y;
  const double dd = dx * dx + dy * dy;
  // The tests compare squared distances, so kTouch is a tolerance on squares here.
  if (dd < kTouch || dd - r * r < -kTouch) return;
  if (dd - r * r < kTouch) {
    // On the circle dd is about r * r, so k times (dx, dy) is about 100 long, giving 100 to each
    // side of p.
    const double k = 100 * r / dd;
    out.push_back({{p.x - k * dy, p.y + k * dx}, {p.x + k * dy, p.y - k * dx}});
    return;
  }
  const double s = std::sqrt(dd - r * r);
  // From (0, 0) to a circle of radius 3 at (5, 0), s is 4 and the touching points are (3.2, 2.4)
  // and (3.2, -2.4).
  for (const double sr : {r, -r}) {
    const double ux = (-dy * s - sr * dx) / dd, uy = (dx * s - sr * dy) / dd;
    out.push_back({p, {m.x + sr * ux, m.y + sr * uy}});
  }
}

void TangentsOfCircles(DPoint c1, double r1, DPoint c2, double r2, std::vector<Segment>& out) {
  const double dx = c1.x - c2.x, dy = c1.y - c2.y;
  const double dd = dx * dx + dy * dy;
  const double e = r1 - r2;
  // Not positive when no such tangent exists: one circle inside the other for equal signs,
  // overlapping circles for opposite signs. Touching circles give none either.
  const double m = dd - e * e;
  if (dd < kTouch || m <= kTouch) return;
  const double s = std::sqrt(m);
  // For radii 1 and 1 at (0, 0) and (4, 0) the normal is (0, -1) and the line runs along y = -1;
  // negating both radii gives y = 1.
  const double nx = (-dx * e - dy * s) / dd, ny = (-dy * e + dx * s) / dd;
  out.push_back({{c1.x + r1 * nx, c1.y + r1 * ny}, {c2.x + r2 * nx, c2.y + r2 * ny}});
}

std::vector<Segment> TangentCandidates(const TangentInput& first, const TangentInput& second) {
  std::vector<Segment> out;
  if (!first.circle && !second.circle) {
    out.push_back({first.p, second.p});
  } else if (!first.circle) {
    TangentsFromPoint(first.p, second.p, second.r, out);
  } else if (!second.circle) {
    // The lines start at the point even when the circle was picked first.
    TangentsFromPoint(second.p, first.p, first.r, out);
  } else {
    const double r1 = first.r, r2 = second.r;
    TangentsOfCircles(first.p, r1, second.p, r2, out);
    TangentsOfCircles(first.p, -r1, second.p, r2, out);
    TangentsOfCircles(first.p, r1, second.p, -r2, out);
    TangentsOfCircles(first.p, -r1, second.p, -r2, out);
  }
  return out;
}

// The list must not be empty and must outlive the result, which refers into it.
const Segment& NearestCandidate(const std::vector<Segment>& candidates, DPoint q) {
  const Segment* best = &candidates.front();
  double bestDistance = 0;
  for (const Segment& s : candidates) {
    const double d = jv::PointSegmentDistance(s.a.x, s.a.y, s.b.x, s.b.y, q.x, q.y);
    // The first candidate sets the starting distance; the strict comparison then keeps the earlier
    // of equals.
    if (&s == best || d < bestDistance) {
      best = &s;
      bestDistance = d;
    }
  }
  return *best;
}

std::optional<Bisector> MidLineBisector(const tgDrawBase& first, DPoint firstPick, const tgDrawBase& second,
                                        DPoint secondPick) {
  Bisector b;
  if (jv::IntersectLines(first.R(0), first.R(1), first.R(2), first.R(3), second.R(0), second.R(1),
                             second.R(2), second.R(3), b.crossing.x, b.crossing.y) == 0)
    return std::nullopt;
  // The foot of the pick shows which side of the crossing was meant, whatever the direction the
  // line was drawn in.
  double a1 = DirectionFromTo(b.crossing, FootOnElementLine(first, firstPick));
  const double a2 = DirectionFromTo(b.crossing, FootOnElementLine(second, secondPick));
  // Makes the sweep from first to second counter-clockwise: 3/2 pi and pi/2 become -pi/2 and pi/2,
  // with the bisector at 0.
  if (a1 > a2) a1 -= jv::kTwoPi;
  b.angle = a1 + (a2 - a1) / 2;
  return b;
}

std::vector<Segment> CrossLines(DPoint p, double length) {
  const double h = length / 2;
  return {{{p.x - h, p.y}, {p.x + h, p.y}}, {{p.x, p.y + h}, {p.x, p.y - h}}};
}

}  // namespace jv
