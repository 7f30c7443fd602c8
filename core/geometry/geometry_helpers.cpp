/*
 * Computes distances, projections, intersections and arc tests for 2-D figures. LineEquation
 * yields the unit-normal form a*x + b*y + c = 0 on which the signed distance, the perpendicular
 * foot and the line intersections build, while FootParameter places a point along a segment for
 * the segment tests. Arc tests compare directions as pseudo-angles, which RadToPseudoAngle and
 * PseudoAngle put on one scale from 0 to 4. No state survives a call, and where an intersection or
 * foot routine returns 0 its output arguments are left unwritten.
 */
#include "core/geometry/geometry_helpers.h"

#include <cmath>
#include <cstdint>

#include "geometry/base/file_angles.h"

namespace jv {
namespace {

// The routines work in extended precision and store doubles, so that chains
// of small differences (intersections of nearly parallel lines) lose less.
using ext = long double;

constexpr ext kHalfPi = 1.5707963267948966192L;

// tan(phi / 2) from m = tan(phi), without an arc tangent.
ext HalfTangent(ext m) { return (std::sqrt(m * m + 1) - 1) / m; }

// Foot parameter t of P on P1P2 and the squared length of the segment.
void FootParameter(double x1, double y1, double x2, double y2, double px, double py, ext& t, ext& lenSq) {
  const ext dx = ext(x2) - x1, dy = ext(y2) - y1;
  lenSq = dx * dx + dy * dy;
  // t runs from 0 at P1 to 1 at P2: for (0,0)-(10,0) and P (2.5,4) it is 25 / 100 = 0.25. A
  // zero-length segment gives 0, so callers check lenSq before trusting t.
  t = lenSq == 0 ? 0 : ((ext(px) - x1) * dx + (ext(py) - y1) * dy) / lenSq;
}

}  // namespace

// Adds half a unit away from zero, then cuts: 2.5 gives trunc(3.0) = 3 and -2.5 gives trunc(-3.0)
// = -3. NaN fails each comparison and comes back as NaN.
double RoundHalfAway(double x) {
  const double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
  // The value passes through a 32-bit integer; keep it inside that range.
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return r;
}

double DegToRad(double degrees) { return degrees * 0.017453292519943295; }
double RadToDeg(double radians) { return radians * 57.295779513082321845; }

// A positive angle turns +x toward +y: (1,0) about the origin by a quarter turn lands on (0,1).
void RotatePoint(double x, double y, double cx, double cy, double angle, double& ox, double& oy) {
  const ext c = std::cos(ext(angle)), s = std::sin(ext(angle));
  const ext dx = ext(x) - cx, dy = ext(y) - cy;
  ox = double(cx + c * dx - s * dy);
  oy = double(cy + s * dx + c * dy);
}

void RotatePointInPlace(double& x, double& y, double cx, double cy, double angle) {
  double ox, oy;
  RotatePoint(x, y, cx, cy, angle, ox, oy);
  x = ox;
  y = oy;
}

double PointDistance(double x1, double y1, double x2, double y2) {
  const ext dx = ext(x2) - x1, dy = ext(y2) - y1;
  const ext sq = dx * dx + dy * dy;
  // Points closer than 0.00001 report exactly 0, which lets UnitVector compare the length with 0.0
  // directly.
  if (sq < kZeroDistanceSq) return 0.0;
  return double(std::sqrt(sq));
}

void NearerPoint(double x1, double y1, double x2, double y2, double rx, double ry, double& ox, double& oy) {
  // The comparison is strict, so on a tie the second point is returned.
  if (PointDistance(x1, y1, rx, ry) < PointDistance(x2, y2, rx, ry)) {
    ox = x1;
    oy = y1;
  } else {
    ox = x2;
    oy = y2;
  }
}

// For coincident points the returned length is 0.00001 and not 0. That is still below kGeomEps,
// which is how IntersectCircles recognises concentric circles.
double UnitVector(double x1, double y1, double x2, double y2, double& ux, double& uy) {
  double len = PointDistance(x1, y1, x2, y2);
  if (len == 0.0) len = kUnitSubstitute;  // coincident points: vector (0, 0)
  ux = double((ext(x2) - x1) / len);
  uy = double((ext(y2) - y1) / len);
  return len;
}

// The ends themselves do not count as inside. A segment shorter than about 0.007 (squared length
// below 0.00005) accepts every point, the opposite of ProjectsOnSegment.
bool ProjectsInsideSegment(double x1, double y1, double x2, double y2, double px, double py) {
  ext t, lenSq;
  FootParameter(x1, y1, x2, y2, px, py, t, lenSq);
  if (lenSq < kGeomEps) return true;
  return t > 0 && t < 1;
}

// Gives -1 before P1, 1 beyond P2 and 0 between them, ends included; a degenerate segment also
// gives 0.
int SegmentParameterSide(double x1, double y1, double x2, double y2, double px, double py) {
  ext t, lenSq;
  FootParameter(x1, y1, x2, y2, px, py, t, lenSq);
  if (lenSq < kParamSideLenSq) return 0;
  if (t < 0) return -1;
  if (t > 1) return 1;
  return 0;
}

// True to the left of P1 -> P2; a point exactly on the line gives false.
bool PointSideOfLine(double x1, double y1, double x2, double y2, double px, double py) {
  return SignedLineDistance(x1, y1, x2, y2, px, py) > 0;
}

double PointSegmentDistance(double x1, double y1, double x2, double y2, double px, double py) {
  ext t, lenSq;
  FootParameter(x1, y1, x2, y2, px, py, t, lenSq);
  auto dist = [](ext ax, ext ay, ext bx, ext by) {
    return double(std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay)));
  };
  // Outside 0..1 the nearest point is an end: for (0,0)-(10,0) and P (13,4), t is 1.3 and the
  // distance to P2 is 5. A very short segment is treated as the point P1.
  if (lenSq < kGeomEps || t < 0) return dist(px, py, x1, y1);
  if (t > 1) return dist(px, py, x2, y2);
  return dist(px, py, x1 + t * (ext(x2) - x1), y1 + t * (ext(y2) - y1));
}

// The normal (a, b) points left of P1 -> P2, so (0,0)-(2,0) gives a = 0, b = 1, c = 0 and the
// point (1,3) evaluates to 3. The points must be at least 0.00001 apart, because PointDistance
// reports 0 below that and this divides by it.
void LineEquation(double x1, double y1, double x2, double y2, double& a, double& b, double& c) {
  const ext len = PointDistance(x1, y1, x2, y2);
  a = double(-(ext(y2) - y1) / len);
  b = double((ext(x2) - x1) / len);
  c = double((ext(x1) * y2 - ext(x2) * y1) / len);
}

double SignedLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
  double a, b, c;
  LineEquation(x1, y1, x2, y2, a, b, c);
  return double(ext(a) * px + ext(b) * py + c);
}

double RadToPseudoAngle(double angle) {
  // Plain doubles here: a full turn of 2 * 3.141592653589793 must give
  // exactly 4.0, which the rounding of double arithmetic does.
  constexpr double kHalf = 1.5707963267948966, kHalfTurn = 3.141592653589793, kThreeHalf = 4.71238898038469;
  double a = angle;
  // At most one turn comes off above and two are added below, so the angle must lie within two
  // turns of 0. Exactly 2 pi is not reduced and gives 4.0, which keeps the end of a full circle
  // distinct from its start at 0.0.
  if (a != 0 && std::fabs(a) < kTinyAngle) {
    a = 0;
  } else if (a < -kTwoPi) {
    a += kTwoPi;
  } else if (a > kTwoPi) {
    a -= kTwoPi;
  }
  if (a < 0) a += kTwoPi;
  int q;
  double rest;
  if (a < kHalf) {
    q = 0;
    rest = a;
  } else if (a < kHalfTurn) {
    q = 1;
    rest = a - kHalf;
  } else if (a < kThreeHalf) {
    q = 2;
    rest = a - kHalfTurn;
  } else {
    q = 3;
    rest = a - kThreeHalf;
  }
  // For 3 pi / 4 the quadrant is 1 and the rest pi / 4, giving 1 + tan(pi / 8) = 1.4142.
  return q + std::tan(rest / 2);
}

double PseudoAngleToRad(double pseudo) {
  const ext q = std::trunc(ext(pseudo));
  const ext f = pseudo - q;
  if (q < 0 || q > 3) return 0.0;  // 4.0 and values at or below -1 have no quadrant
  // Undoes RadToPseudoAngle: 1.4142 splits into q = 1 and f = 0.4142, giving pi / 4 + pi / 2. A
  // full turn, 4.0, comes back as 0.
  return double(2 * std::atan(f) + q * kHalfPi);
}

void PointAtPseudoAngle(double cx, double cy, double r, double pseudo, double& ox, double& oy) {
  const ext f = pseudo - std::trunc(ext(pseudo));
  // With f the tangent of the half angle, cosine and sine follow without trigonometric calls: r =
  // 5 and f = 0.5 give rc = 3 and rs = 4.
  const ext rc = r * (1 - f * f) / (1 + f * f);
  const ext rs = 2 * ext(r) * f / (1 + f * f);
  // Each further quadrant turns (rc, rs) by another quarter turn. 4.0 has to be caught here with f
  // = 0, or the last branch would place it straight below the centre instead of on +x.
  if (pseudo < 1 || pseudo == 4) {
    ox = double(cx + rc);
    oy = double(cy + rs);
  } else if (pseudo < 2) {
    ox = double(cx - rs);
    oy = double(cy + rc);
  } else if (pseudo < 3) {
    ox = double(cx - rc);
    oy = double(cy - rs);
  } else {
    ox = double(cx + rs);
    oy = double(cy - rc);
  }
}

double PseudoAngle(double x1, double y1, double x2, double y2) {
  const ext dx = ext(x2) - x1, dy = ext(y2) - y1;
  if (dx >= 0 && dy >= 0) {
    // Within 0.00005 of an axis the answer snaps to the exact quadrant value. Coincident points
    // also end here and give 1.0.
    if (dx <= kGeomEps) return 1.0;
    const ext m = dy / dx;
    // HalfTangent divides by m, so a zero slope must leave first.
    if (m == 0) return 0.0;
    return double(HalfTangent(m));
  }
  if (dx < 0 && dy >= 0) {
    if (dy <= kGeomEps) return 2.0;
    // The ratio is the tangent of the angle past the quadrant's start: for the offset (-3,4) it is
    // 0.75, its half tangent is 0.25 / 0.75, and the result is 1.3333.
    return double(1 + HalfTangent(-dx / dy));
  }
  if (dx <= 0 && dy < 0) {
    if (dx >= -kGeomEps) return 3.0;
    return double(2 + HalfTangent(dy / dx));
  }
  // Just below +x the answer is 4.0 and not 0.0, so values keep rising through the last quadrant.
  if (dy >= -kGeomEps) return 4.0;
  return double(3 + HalfTangent(-dx / dy));
}

void ArcEndPoints(double cx, double cy, double r, double a1, double a2,
                  double& sx, double& sy, double& ex, double& ey) {
  sx = double(cx + r * std::cos(ext(a1)));
  sy = double(cy + r * std::sin(ext(a1)));
  ex = double(cx + r * std::cos(ext(a2)));
  ey = double(cy + r * std::sin(ext(a2)));
}

// Both ends are excluded. From 270 to 90 degrees s = 3 and e = 1, so direction 0 (g = 0) is inside
// and 180 degrees (g = 2) is outside.
bool AngleInArc(double cx, double cy, double a1, double a2, double px, double py) {
  const double g = PseudoAngle(cx, cy, px, py);
  const double s = RadToPseudoAngle(a1), e = RadToPseudoAngle(a2);
  if (e >= s) return s < g && g < e;
  return g > s || g < e;  // the range passes through direction 0
}

bool AngleInArcTolerant(double cx, double cy, double a1, double a2, double px, double py) {
  const double g = PseudoAngle(cx, cy, px, py);
  const double s = RadToPseudoAngle(a1), e = RadToPseudoAngle(a2);
  if (e >= s) return s - kGeomEps <= g && g <= e + kGeomEps;
  return g >= s - kGeomEps || g <= e + kGeomEps;
}

double DistanceToCircle(double cx, double cy, double r, double px, double py) {
  return std::fabs(PointDistance(cx, cy, px, py) - r);
}

// Outside the arc's range the nearer end point decides. AngleInArc excluding the end directions
// does no harm, since there the end point lies at the same distance as the circle.
double DistanceToArc(double cx, double cy, double r, double a1, double a2, double px, double py) {
  if (AngleInArc(cx, cy, a1, a2, px, py)) return DistanceToCircle(cx, cy, r, px, py);
  double sx, sy, ex, ey;
  PointAtPseudoAngle(cx, cy, r, RadToPseudoAngle(a1), sx, sy);
  PointAtPseudoAngle(cx, cy, r, RadToPseudoAngle(a2), ex, ey);
  const double ds = PointDistance(px, py, sx, sy), de = PointDistance(px, py, ex, ey);
  return ds < de ? ds : de;
}

// The foot is the line's point nearest the origin, and a and b need not be normalised but must not
// both be 0. With values from LineEquation the direction (b, -a) runs from P1 to P2, which fixes
// the order of the two points in IntersectLineCircle.
void LineFootAndDirection(double a, double b, double c, double& fx, double& fy, double& dx, double& dy) {
  const ext k = 1 / (ext(a) * a + ext(b) * b);
  fx = double(-a * c * k);
  fy = double(-b * c * k);
  const ext rk = std::sqrt(k);
  dx = double(b * rk);
  dy = double(-a * rk);
}

int PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double& fx, double& fy) {
  double a, b, c;
  LineEquation(x1, y1, x2, y2, a, b, c);
  const ext d = -(ext(a) * a + ext(b) * b);
  if (std::fabs(d) < kGeomEps) return 0;
  // Signed distance of P along the unit normal, taken off P.
  const ext s = ext(a) * px + ext(b) * py + c;
  fx = double(px - s * a / -d);
  fy = double(py - s * b / -d);
  return 1;
}

int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& ox, double& oy) {
  double a1, b1, c1, a2, b2, c2;
  LineEquation(x1, y1, x2, y2, a1, b1, c1);
  LineEquation(x3, y3, x4, y4, a2, b2, c2);
  const ext det = ext(a1) * b2 - ext(a2) * b1;  // sine of the angle between the lines
  // Both normals have unit length, so lines within about 0.00005 radian of each other count as
  // parallel.
  if (std::fabs(det) < kGeomEps) return 0;
  ox = double((ext(b1) * c2 - ext(b2) * c1) / det);
  oy = double((ext(a2) * c1 - ext(a1) * c2) / det);
  return 1;
}

int IntersectLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                        double& ox1, double& oy1, double& ox2, double& oy2) {
  double a, b, c, fx, fy, dx, dy;
  LineEquation(x1, y1, x2, y2, a, b, c);
  LineFootAndDirection(a, b, c, fx, fy, dx, dy);
  const ext m = ext(dx) * dx + ext(dy) * dy;
  if (m < kGeomEps) return 0;
  const ext ux = ext(cx) - fx, uy = ext(cy) - fy;
  const ext w = dx * uy - dy * ux;
  const ext q = ext(r) * r * m - w * w;  // r^2 less the squared centre distance from the line
  if (q < -kGeomEps) return 0;
  // h is the centre's position along the line from the foot, and the crossings lie sqrt(q) either
  // side of it. For the line y = 3 toward +x and r = 5 about the origin, w = -3, q = 16 and h = 0
  // give (-4,3) and (4,3).
  const ext h = dx * ux + dy * uy;
  // A q within 0.00005 of zero counts as a tangent; the second point is then left unwritten.
  if (q < kGeomEps) {
    ox1 = double(fx + (h / m) * dx);
    oy1 = double(fy + (h / m) * dy);
    return 1;
  }
  const ext sq = std::sqrt(q);
  ox1 = double(fx + ((h - sq) / m) * dx);
  oy1 = double(fy + ((h - sq) / m) * dy);
  ox2 = double(fx + ((h + sq) / m) * dx);
  oy2 = double(fy + ((h + sq) / m) * dy);
  return 2;
}

int IntersectCircles(double cx1, double cy1, double r1, double cx2, double cy2, double r2,
                     double& ox1, double& oy1, double& ox2, double& oy2) {
  double ux, uy;
  const double d = UnitVector(cx1, cy1, cx2, cy2, ux, uy);
  const ext R1 = std::fabs(r1), R2 = std::fabs(r2);
  if (d < kGeomEps) return 0;  // concentric
  // The touching cases are tested on plain lengths before the discriminant D, which scales with
  // the fourth power of length, so the same tolerance would mean something else there.
  if (std::fabs(R2 + d - R1) < kGeomEps) {  // circle 2 touches circle 1 from inside
    ox1 = double(cx1 + R1 * ux);
    oy1 = double(cy1 + R1 * uy);
    return 1;
  }
  if (std::fabs(R1 + d - R2) < kGeomEps) {  // circle 1 touches circle 2 from inside
    ox1 = double(cx1 - R1 * ux);
    oy1 = double(cy1 - R1 * uy);
    return 1;
  }
  if (std::fabs(d - (R1 + R2)) < kGeomEps) {  // touching from outside
    ox1 = double(cx1 + R1 * ux);
    oy1 = double(cy1 + R1 * uy);
    return 1;
  }
  const ext dx = ext(cx2) - cx1, dy = ext(cy2) - cy1;
  const ext Q = dx * dx + dy * dy;
  if (Q < kGeomEps) return 0;
  const ext s1 = ext(r1) * r1, s2 = ext(r2) * r2;
  const ext D = 2 * (s1 + s2) * Q - Q * Q - (s2 - s1) * (s2 - s1);
  if (D < -kGeomEps) return 0;
  // k0 is the fraction of the way from M1 to M2 where the common chord crosses. For radii 5 at
  // (0,0) and (6,0), Q = 36 and D = 2304 give k0 = 0.5 and k = 48 / 72, so the points are (3,4)
  // and (3,-4).
  const ext k0 = 0.5L - (s2 - s1) / (2 * Q);
  const ext fx = cx1 + k0 * dx, fy = cy1 + k0 * dy;
  if (D < kGeomEps) {
    ox1 = double(fx);
    oy1 = double(fy);
    return 1;
  }
  const ext k = std::sqrt(D) / (2 * Q);
  ox1 = double(fx - k * dy);
  oy1 = double(fy + k * dx);
  ox2 = double(fx + k * dy);
  oy2 = double(fy - k * dx);
  return 2;
}

void NormalizeArcAngles(double& start, double& end) {
  // Whole turns off, then on, in one step each: an angle far outside a
  // few turns must not take a step per turn.
  const double down = TurnsAbove(end, kTwoPi, kTwoPi);
  // Both angles move by the same number of turns, which leaves the span unchanged.
  start -= down * kTwoPi;
  end -= down * kTwoPi;
  const double up = TurnsAbove(-start, kTwoPi, kTwoPi);
  start += up * kTwoPi;
  end += up * kTwoPi;
  if (start > end) {
    // An arc through direction 0 gets a negative start: 300 to 60 degrees becomes -60 to 60. If
    // that drops start below -2 pi, both go up a turn: -90 to -270 becomes -90 to 90.
    start -= kTwoPi;
    if (start < -kTwoPi) {
      start += kTwoPi;
      end += kTwoPi;
    }
  }
  // A span past a turn loses a turn; one past it by rounding alone (an end
  // whole turns past the start, turned through a matrix) stays the whole
  // turn it is rather than an arc of nothing.
  if (std::fabs(start - end) > kTwoPi) {
    if (end > start && WholeTurnsApart(end - start, kTwoPi))
      start = end - kTwoPi;
    else
      start += kTwoPi;
  }
}

// Both ends count, with slack measured in t: on a segment 100 long, 0.00005 allows 0.005 beyond
// either end. A degenerate segment accepts nothing.
bool ProjectsOnSegment(double x1, double y1, double x2, double y2, double px, double py) {
  ext t, lenSq;
  FootParameter(x1, y1, x2, y2, px, py, t, lenSq);
  if (lenSq < kGeomEps) return false;
  return -kGeomEps <= t && t <= kSegmentParamTop;
}

}  // namespace jv
