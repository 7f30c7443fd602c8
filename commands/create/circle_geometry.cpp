/*
 * Finds centres of circles of a given radius that pass through points or touch lines and circles,
 * and works out radii and arc angles. TangentCentersForPair reads two element records and picks a
 * solver; the solver appends centres to a TangentSolutions, and ChooseTangentSolution sorts that
 * list by distance from a click. A tangent circle's centre lies a known distance from each input,
 * so the solvers cross offset lines or circles. The list is not cleared here, so the caller hands
 * in an empty one.
 */
#include "commands/create/circle_geometry.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"

namespace jv {

namespace {

using ext = long double;
using jv::kGeomEps;

// Two circles meet where a circle of radius rho1 about a and one of radius
// rho2 about b cross: m and the discriminant decide none, one (the base
// point) or two (left of a -> b first).
void AppendCrossings(ext ax, ext ay, ext bx, ext by, ext rho1, ext rho2, TangentSolutions& out) {
  // m / (2 * d2) is the fraction of a -> b where the common chord cuts it. For a = (0, 0), b = (6,
  // 0) and both radii 5: d2 = 36, m = 36, disc = 3600 - 1296 = 2304, so the base is (3, 0), k = 48
  // / 72 and the crossings are (3, 4), then (3, -4). The callers reject coincident centres first,
  // as d2 is a divisor.
  const ext dx = bx - ax, dy = by - ay;
  const ext d2 = dx * dx + dy * dy;
  const ext m = d2 + rho1 * rho1 - rho2 * rho2;
  const ext disc = 4 * rho1 * rho1 * d2 - m * m;
  if (disc < -kGeomEps) return;
  const ext bxp = ax + dx * m / (2 * d2), byp = ay + dy * m / (2 * d2);
  if (disc < kGeomEps) {
    out.Append(bxp, byp);
    return;
  }
  const ext k = std::sqrt(disc) / (2 * d2);
  out.Append(bxp - dy * k, byp + dx * k);
  out.Append(bxp + dy * k, byp - dx * k);
}

}  // namespace

void TangentSolutions::Append(long double x, long double y) {
  if (count >= int(items.size())) return;
  // The radius stays 0 here; it must be set before using the choice that reads each solution's own
  // radius.
  items[count++] = TangentSolution{double(x), double(y), 0, 0};
}

void TangentCentersLineLine(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                            double by2, double r, TangentSolutions& out) {
  double a1, b1, c1, a2, b2, c2;
  jv::LineEquation(ax1, ay1, ax2, ay2, a1, b1, c1);
  jv::LineEquation(bx1, by1, bx2, by2, a2, b2, c2);
  // With unit normals this is, up to sign, the sine of the angle between the lines; near zero they
  // are parallel and det cannot be divided by.
  const ext d = ext(a2) * b1 - ext(a1) * b2;
  if (std::fabs(d) < kGeomEps) return;
  const ext det = -d;  // a1*b2 - a2*b1
  const ext s[4][2] = {{r, r}, {-r, -r}, {r, -r}, {-r, r}};
  // Each pass solves a1*x + b1*y + c1 = -p[0] and a2*x + b2*y + c2 = -p[1] by Cramer's rule, so a
  // positive entry puts the centre right of that line.
  for (const auto& p : s) {
    const ext e1 = -(c1 + p[0]), e2 = -(c2 + p[1]);
    out.Append((e1 * b2 - e2 * b1) / det, (ext(a1) * e2 - ext(a2) * e1) / det);
  }
}

void TangentCentersLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double R, double r,
                              TangentSolutions& out) {
  double a, b, c;
  jv::LineEquation(x1, y1, x2, y2, a, b, c);
  const ext s = ext(a) * cx + ext(b) * cy + c;
  const ext ux = b, uy = -a;  // forward along the line
  struct Family {
    int side;  // +1 left parallel, -1 right
    ext rho;
  };
  const Family families[4] = {{1, ext(r) + R}, {-1, ext(r) + R}, {1, std::fabs(ext(r) - R)}, {-1, std::fabs(ext(r) - R)}};
  // The centre is r from the line and rho from the circle's centre: r + R touching from outside,
  // |r - R| with one circle inside the other. For the x axis, a circle at (0, 3) with R = 2, and r
  // = 1, the left parallel has offset -2 and q = 9 - 4 = 5, giving (sqrt(5), 1) and (-sqrt(5), 1).
  for (const Family& f : families) {
    const ext offset = f.side * ext(r) - s;  // from the centre to its foot on the parallel
    const ext q = f.rho * f.rho - offset * offset;
    // A parallel that merely touches adds nothing, so centres come in pairs.
    if (q <= kGeomEps) continue;
    const ext fx = cx + offset * a, fy = cy + offset * b;
    const ext k = std::sqrt(q) * f.side;  // left: forward first; right: backward first
    out.Append(fx + k * ux, fy + k * uy);
    out.Append(fx - k * ux, fy - k * uy);
  }
}

void TangentCentersCircleCircle(double cx1, double cy1, double R1, double cx2, double cy2, double R2, double r,
                                TangentSolutions& out) {
  const ext dx = ext(cx2) - cx1, dy = ext(cy2) - cy1;
  if (dx * dx + dy * dy < kGeomEps) return;
  const ext rr = r;
  // Rows are contact from outside with both, from inside with both, inside with the first only,
  // then with the second only. Four rows of at most two crossings just fit the eight places.
  const ext families[4][2] = {{rr + R1, rr + R2},
                              {std::fabs(R1 - rr), std::fabs(R2 - rr)},
                              {std::fabs(rr - R1), rr + R2},
                              {rr + R1, std::fabs(rr - R2)}};
  for (const auto& f : families) AppendCrossings(cx1, cy1, cx2, cy2, f[0], f[1], out);
}

void TangentCentersPointToLine(double px, double py, double x1, double y1, double x2, double y2, double r,
                               TangentSolutions& out) {
  double a, b, c;
  jv::LineEquation(x1, y1, x2, y2, a, b, c);
  const ext s = ext(a) * px + ext(b) * py + c;
  if (std::fabs(s) < kGeomEps) return;
  const int side = s > 0 ? 1 : -1;
  // The squared half chord, negative once the point is more than 2r from the line. For the point
  // (0, 2) above the x axis and r = 5, t = 25 - 9 = 16, so the centres are (4, 5) and (-4, 5).
  const ext t = ext(r) * r - (std::fabs(s) - r) * (std::fabs(s) - r);
  if (t < -kGeomEps) return;
  const ext offset = side * ext(r) - s;
  const ext fx = px + offset * a, fy = py + offset * b;
  if (t < kGeomEps) {
    out.Append(fx, fy);
    return;
  }
  const ext k = std::sqrt(t) * side;
  out.Append(fx + k * b, fy - k * a);
  out.Append(fx - k * b, fy + k * a);
}

int TangentCentersPointToCircle(double px, double py, double cx, double cy, double R, double r,
                                TangentSolutions& out) {
  const ext dx = ext(cx) - px, dy = ext(cy) - py;
  const ext e = dx * dx + dy * dy;
  if (e < kGeomEps) return kTextPointAtCentre;
  const ext o = std::sqrt(e);
  if (std::fabs(o - R) < kGeomEps) return 0;
  const ext rr = std::fabs(ext(r));
  const bool outside = o >= R;
  // The circle of radius r about P crossed with the circle of radius rho
  // about K; a touching pair (discriminant within the tolerance, also the
  // round-off of the enclosing pair when 2r = o + R) gives its one centre.
  auto pair = [&](ext rho) { AppendCrossings(px, py, cx, cy, rr, rho, out); };
  // A circle through P that encloses the given one has a diameter of at least o + R. With o = 10,
  // R = 2, r = 6 both sides are 12: rho = 4 gives one centre, 6 from P towards K, then rho = 8
  // gives two more. The test also makes rr exceed R, so rr - R is positive.
  if (outside && 2 * rr >= o + R) {
    pair(rr - R);
    pair(rr + R);
  } else {
    pair(outside ? rr + R : std::fabs(rr - R));
  }
  return 0;
}

void TangentCentersPointToPoint(double px1, double py1, double px2, double py2, double r, TangentSolutions& out) {
  double x1, y1, x2, y2;
  if (jv::IntersectCircles(px1, py1, r, px2, py2, r, x1, y1, x2, y2) != 2) return;
  out.Append(x1, y1);
  out.Append(x2, y2);
}

namespace {

enum class InputKind { kPoint, kLine, kCircle, kNone };

InputKind KindOf(const jv::tgDrawBase& e) {
  switch (e.Type) {
    case jv::kPoint:
    case jv::kSymbol: return InputKind::kPoint;
    case jv::kLine: return InputKind::kLine;
    case jv::kCircle:
    case jv::kArc: return InputKind::kCircle;
    default: return InputKind::kNone;
  }
}

}  // namespace

int TangentCentersForPair(const jv::tgDrawBase& first, const jv::tgDrawBase& second, double r,
                          TangentSolutions& out) {
  // Mixed pairs are passed in the solver's own argument order, so the order of picking does not
  // change the result. Two lines or two circles keep the picked order, which affects the order of
  // centres and so how ties fall. An unsupported kind matches no branch and leaves out untouched.
  const InputKind k1 = KindOf(first), k2 = KindOf(second);
  const jv::tgDrawBase& a = first;
  const jv::tgDrawBase& b = second;
  using K = InputKind;
  if (k1 == K::kPoint && k2 == K::kPoint) {
    TangentCentersPointToPoint(a.R(0), a.R(1), b.R(0), b.R(1), r, out);
  } else if (k1 == K::kPoint && k2 == K::kLine) {
    TangentCentersPointToLine(a.R(0), a.R(1), b.R(0), b.R(1), b.R(2), b.R(3), r, out);
  } else if (k1 == K::kLine && k2 == K::kPoint) {
    TangentCentersPointToLine(b.R(0), b.R(1), a.R(0), a.R(1), a.R(2), a.R(3), r, out);
  } else if (k1 == K::kPoint && k2 == K::kCircle) {
    return TangentCentersPointToCircle(a.R(0), a.R(1), b.R(0), b.R(1), b.R(2), r, out);
  } else if (k1 == K::kCircle && k2 == K::kPoint) {
    return TangentCentersPointToCircle(b.R(0), b.R(1), a.R(0), a.R(1), a.R(2), r, out);
  } else if (k1 == K::kLine && k2 == K::kLine) {
    TangentCentersLineLine(a.R(0), a.R(1), a.R(2), a.R(3), b.R(0), b.R(1), b.R(2), b.R(3), r, out);
  } else if (k1 == K::kLine && k2 == K::kCircle) {
    TangentCentersLineCircle(a.R(0), a.R(1), a.R(2), a.R(3), b.R(0), b.R(1), b.R(2), r, out);
  } else if (k1 == K::kCircle && k2 == K::kLine) {
    TangentCentersLineCircle(b.R(0), b.R(1), b.R(2), b.R(3), a.R(0), a.R(1), a.R(2), r, out);
  } else if (k1 == K::kCircle && k2 == K::kCircle) {
    TangentCentersCircleCircle(a.R(0), a.R(1), a.R(2), b.R(0), b.R(1), b.R(2), r, out);
  }
  return 0;
}

namespace {

// Each solution's distance from q to its circle, of the radius given or
// else of the solution's own.
const TangentSolution& ChooseByDistance(TangentSolutions& list, std::optional<double> r, DPoint q) {
  const int n = list.count;
  for (int i = 0; i < n; ++i) {
    TangentSolution& s = list.items[i];
    s.distance = jv::DistanceToCircle(s.x, s.y, r.value_or(s.radius), q.x, q.y);
  }
  // Neighbours swap only when the earlier is strictly farther, so equal
  // distances keep the order the solvers found them in.
  for (int pass = 0; pass + 1 < n; ++pass)
    for (int i = 0; i + 1 < n; ++i)
      if (list.items[i].distance > list.items[i + 1].distance) std::swap(list.items[i], list.items[i + 1]);
  // The reference points into list and means something only when count is above 0, so test the
  // count before calling.
  return list.items[0];
}

}  // namespace

const TangentSolution& ChooseTangentSolution(TangentSolutions& list, double r, DPoint q) {
  return ChooseByDistance(list, r, q);
}

const TangentSolution& ChooseTangentSolution(TangentSolutions& list, DPoint q) {
  return ChooseByDistance(list, std::nullopt, q);
}

double CircleRadiusFromElement(DPoint o, const jv::tgDrawBase& e, DPoint click) {
  switch (e.Type) {
    case jv::kLine:
      return std::fabs(jv::SignedLineDistance(e.R(0), e.R(1), e.R(2), e.R(3), o.x, o.y));
    case jv::kCircle:
    case jv::kArc: {
      const double R = e.R(2);
      const double d = jv::PointDistance(o.x, o.y, e.R(0), e.R(1));
      // From inside, the gap to the nearest side is the only radius offered. From outside, R = 2
      // and d = 5 offer 3 and 7: a click 4 from o takes 3, one 6 away takes 7, and a tie takes the
      // near one.
      if (R >= d) return R - d;
      const double toClick = jv::PointDistance(o.x, o.y, click.x, click.y);
      const double far = d + R, near = d - R;
      return std::fabs(far - toClick) < std::fabs(near - toClick) ? far : near;
    }
    default:  // a point, a symbol's insertion point, an ellipse's centre
      return jv::PointDistance(o.x, o.y, e.R(0), e.R(1));
  }
}

bool ArcCentersThrough2Points(DPoint p1, DPoint p2, double r, DPoint& left, DPoint& right) {
  return jv::IntersectCircles(p1.x, p1.y, r, p2.x, p2.y, r, left.x, left.y, right.x, right.y) == 2;
}

namespace {

double DirectionFrom(double cx, double cy, DPoint p) {
  return jv::PseudoAngleToRad(jv::PseudoAngle(cx, cy, p.x, p.y));
}

}  // namespace

// The click chooses twice: first the nearer circle, a tie going to the right one, then the nearer
// of its two arcs, a tie going to the one that starts at p1.
ArcGeometry ChooseArcThrough2Points(DPoint p1, DPoint p2, double r, DPoint left, DPoint right, DPoint q) {
  const bool takeLeft = jv::DistanceToCircle(left.x, left.y, r, q.x, q.y) <
                        jv::DistanceToCircle(right.x, right.y, r, q.x, q.y);
  const DPoint o = takeLeft ? left : right;
  double a1 = DirectionFrom(o.x, o.y, p1), a2 = DirectionFrom(o.x, o.y, p2);
  jv::NormalizeArcAngles(a1, a2);
  const double span = a2 - a1;
  ArcGeometry first{o.x, o.y, r, a1, a2};
  // The rest of the circle, from p2 round to p1: for a1 = 0 and a2 = pi/2 it runs from pi/2 to
  // pi/2 + 2pi - pi/2 = 2pi.
  ArcGeometry second{o.x, o.y, r, a2, a2 + jv::kTwoPi - span};
  jv::NormalizeArcAngles(second.start, second.end);
  const double d1 = jv::DistanceToArc(o.x, o.y, r, first.start, first.end, q.x, q.y);
  const double d2 = jv::DistanceToArc(o.x, o.y, r, second.start, second.end, q.x, q.y);
  return d2 < d1 ? second : first;
}

bool ArcThrough3Points(DPoint p1, DPoint p2, DPoint p3, ArcGeometry& arc) {
  const std::optional<CircleThrough> c = CircleFrom3Points(p1, p2, p3);
  if (!c) return false;
  // Arcs run counter-clockwise, so for points given clockwise the ends trade places and p2 still
  // lies on the arc: (1, 0), (0, 1), (-1, 0) and the reverse both give 0 to pi.
  const bool counterClockwise = jv::PointSideOfLine(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  double start = DirectionFrom(c->cx, c->cy, counterClockwise ? p1 : p3);
  double end = DirectionFrom(c->cx, c->cy, counterClockwise ? p3 : p1);
  jv::NormalizeArcAngles(start, end);
  arc = ArcGeometry{c->cx, c->cy, c->r, start, end};
  return true;
}

}  // namespace jv
