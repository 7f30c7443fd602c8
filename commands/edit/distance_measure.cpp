/*
 * Measures the distance between two picks, or the angle if both are lines that cross. Each pick is
 * first reduced to a point, a line or a circle, and the pair of shapes selects the calculation.
 * Where a circle offers two possible points, or crossing lines several angles, the click positions
 * decide. Results too small to count as a distance are reported through the status.
 */
#include "commands/edit/distance_measure.h"

#include <cmath>
#include <utility>

#include "core/geometry/geometry_helpers.h"

namespace jv::edit {
namespace {

constexpr double kTiny = 0.00005;

// The order matters: mixed pairs are sorted by it, so the branches in Measure need to handle just
// one order of each pair.
enum Shape { kPointShape, kLineShape, kCircleShape };

// What a pick is measured as.
struct Geo {
  Shape shape = kPointShape;
  double x = 0, y = 0;            // point
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line
  double cx = 0, cy = 0, r = 0;   // circle
  double clickX = 0, clickY = 0;
};

Geo Shaped(const MeasurePick& p) {
  Geo g;
  g.clickX = p.clickX;
  g.clickY = p.clickY;
  const jv::tgDrawBase& e = p.record;
  if (!p.isElement) {
    g.x = p.x;
    g.y = p.y;
    return g;
  }
  switch (e.Type) {
    case jv::kLine:
      g.shape = kLineShape;
      g.x1 = e.R(0), g.y1 = e.R(1), g.x2 = e.R(2), g.y2 = e.R(3);
      break;
    case jv::kCircle:
    // An arc is measured as its full circle; its angles are not used.
    case jv::kArc:
      g.shape = kCircleShape;
      g.cx = e.R(0), g.cy = e.R(1), g.r = e.R(2);
      break;
    default:  // point, symbol insertion point, ellipse centre
      g.x = e.R(0), g.y = e.R(1);
      break;
  }
  return g;
}

// The foot of the perpendicular from (px, py) on the line's equation.
void Foot(const Geo& l, double px, double py, double& fx, double& fy) {
  double a, b, c;
  jv::LineEquation(l.x1, l.y1, l.x2, l.y2, a, b, c);
  // The signed distance from the line, provided the equation's normal has length 1. For y = 2 and
  // the point (5,7) it is 5 along the normal, and stepping back gives (5,2).
  const double t = a * px + b * py + c;
  fx = px - a * t;
  fy = py - b * t;
}

double Direction(double fromX, double fromY, double toX, double toY) {
  return jv::PseudoAngleToRad(jv::PseudoAngle(fromX, fromY, toX, toY));
}

// A line's direction from the crossing towards the clicked side; its own
// direction when the click's foot is the crossing itself.
double SideDirection(const Geo& l, double ix, double iy) {
  double fx, fy;
  Foot(l, l.clickX, l.clickY, fx, fy);
  // A click whose foot falls on the crossing gives no direction to measure.
  if (jv::PointDistance(ix, iy, fx, fy) < 1e-12) return Direction(l.x1, l.y1, l.x2, l.y2);
  return Direction(ix, iy, fx, fy);
}

Measurement MeasureLineLine(const Geo& a, const Geo& b) {
  Measurement m;
  double ix, iy;
  if (jv::IntersectLines(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, ix, iy) == 1) {
    double a1 = SideDirection(a, ix, iy);
    const double a2 = SideDirection(b, ix, iy);
    // Makes the angle run counter-clockwise from the first line to the second: 350 and 20 degrees
    // become -10 and 20, giving 30, while the opposite order gives 330.
    if (a1 > a2) a1 -= kTwoPi;
    m.status = Measurement::kAngle;
    m.d = std::abs(jv::RadToDeg(a2 - a1));
    return m;
  }
  // Without a crossing the lines are parallel, so one end of the second line is enough to get the
  // distance.
  m.d = std::abs(jv::SignedLineDistance(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1));
  return m;
}

Measurement LineCircle(const Geo& l, const Geo& c) {
  double ux, uy;
  jv::UnitVector(l.x1, l.y1, l.x2, l.y2, ux, uy);
  double p1x, p1y, p2x, p2y;
  // Cuts the circle with its diameter at right angles to the line; the end nearer the click is
  // used. For the line y = 0 and a circle of radius 3 about (0,10), a click near the bottom
  // measures 7 and one near the top 13.
  const int n = jv::IntersectLineCircle(c.cx + c.r * uy, c.cy - c.r * ux, c.cx - c.r * uy, c.cy + c.r * ux, c.cx,
                                            c.cy, c.r, p1x, p1y, p2x, p2y);
  double bx = p1x, by = p1y;
  if (n == 2) jv::NearerPoint(p1x, p1y, p2x, p2y, c.clickX, c.clickY, bx, by);
  double ax, ay;
  Measurement m;
  if (jv::IntersectLines(bx, by, c.cx, c.cy, l.x1, l.y1, l.x2, l.y2, ax, ay) != 1) return m;
  m.d = jv::PointDistance(ax, ay, bx, by);
  return m;
}

Measurement PointCircle(const Geo& p, const Geo& c) {
  Measurement m;
  m.form = Measurement::kWithCentreDistance;
  m.centreDistance = jv::PointDistance(p.x, p.y, c.cx, c.cy);
  if (std::abs(m.centreDistance - c.r) < kTiny) {
    m.status = Measurement::kZero;
  } else {
    // A point at the centre is one radius away from the circle. Otherwise the absolute value
    // serves both sides: with radius 5, points 2 and 8 from the centre both give 3.
    m.d = m.centreDistance < kTiny ? c.r : std::abs(m.centreDistance - c.r);
  }
  return m;
}

// The point of the circle on the centre line nearer to its click.
void OnCentreLine(const Geo& c, const Geo& other, double& ox, double& oy) {
  double p1x, p1y, p2x, p2y;
  // The line through both centres cuts this circle at two opposite points, and the click selects
  // one.
  const int n = jv::IntersectLineCircle(c.cx, c.cy, other.cx, other.cy, c.cx, c.cy, c.r, p1x, p1y, p2x, p2y);
  ox = p1x, oy = p1y;
  if (n == 2) jv::NearerPoint(p1x, p1y, p2x, p2y, c.clickX, c.clickY, ox, oy);
}

Measurement CircleCircle(const Geo& a, const Geo& b) {
  Measurement m;
  m.form = Measurement::kWithCentreDistance;
  m.centreDistance = jv::PointDistance(a.cx, a.cy, b.cx, b.cy);
  // Coincident centres define no line between them, so the gap is the difference of the radii: 8
  // and 5 give 3.
  if (m.centreDistance == 0) {
    m.d = std::abs(a.r - b.r);
  } else if (std::abs(a.cx - b.cx) < kTiny && std::abs(a.cy - b.cy) < kTiny && std::abs(a.r - b.r) < kTiny) {
    m.status = Measurement::kSameCircle;
    return m;
  } else {
    double ax, ay, bx, by;
    OnCentreLine(a, b, ax, ay);
    OnCentreLine(b, a, bx, by);
    // Depends on the clicks: radii 2 at (0,0) and 3 at (10,0) give 5 when the facing sides are
    // clicked and 15 for the outer sides.
    m.d = jv::PointDistance(ax, ay, bx, by);
  }
  return m;
}

}  // namespace

Measurement Measure(const MeasurePick& first, const MeasurePick& second) {
  Geo a = Shaped(first), b = Shaped(second);
  // Mixed pairs are measured with the simpler shape first.
  if (a.shape > b.shape) std::swap(a, b);
  Measurement m;
  if (a.shape == kPointShape && b.shape == kPointShape) {
    m.form = Measurement::kWithParts;
    m.d = jv::PointDistance(a.x, a.y, b.x, b.y);
    m.partX = std::abs(b.x - a.x);
    m.partY = std::abs(b.y - a.y);
  } else if (a.shape == kPointShape && b.shape == kLineShape) {
    m.d = std::abs(jv::SignedLineDistance(b.x1, b.y1, b.x2, b.y2, a.x, a.y));
  } else if (a.shape == kPointShape) {
    return PointCircle(a, b);
  } else if (a.shape == kLineShape && b.shape == kLineShape) {
    // Line and line keep the picked order: the angle runs from the first.
    m = MeasureLineLine(Shaped(first), Shaped(second));
    // Returned before the zero test, because d holds degrees here and a small angle is not a zero
    // distance.
    if (m.status == Measurement::kAngle) return m;
  } else if (a.shape == kLineShape) {
    m = LineCircle(a, b);
  } else {
    m = CircleCircle(Shaped(first), Shaped(second));
    if (m.status == Measurement::kSameCircle) return m;
  }
  if (m.d < kTiny) m.status = Measurement::kZero;
  return m;
}

}  // namespace jv::edit
