#include "cam/commands/approach_clearance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

// Angles this close to an arc's ends count as on it.
constexpr double kAngleSlack = 1e-12;

struct ClearancePoint {
  double x = 0, y = 0;
};

double Dist(ClearancePoint a, ClearancePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
double Angle(ClearancePoint c, ClearancePoint p) { return std::atan2(p.y - c.y, p.x - c.x); }
double Orient(ClearancePoint o, ClearancePoint a, ClearancePoint b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// How far a lies counter-clockwise from `from`, 0 to 2 pi.
double Ccw(double from, double a) {
  const double t = std::fmod(a - from, kTwoPi);
  return t < 0 ? t + kTwoPi : t;
}

// A line from s to e, or an arc counter-clockwise from angle `from` by
// `sweep`, whose ends are then s and e in that order.
struct LineOrArc {
  bool arc = false;
  ClearancePoint s, e, c;
  double r = 0, from = 0, sweep = 0;

  bool Holds(double angle) const {
    const double t = Ccw(from, angle);
    return t <= sweep + kAngleSlack || t >= kTwoPi - kAngleSlack;
  }
  ClearancePoint At(double angle) const { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }
};

LineOrArc LineCurve(ClearancePoint s, ClearancePoint e) { return {false, s, e, {}, 0, 0, 0}; }

LineOrArc ArcCurve(ClearancePoint c, double r, double from, double sweep) {
  LineOrArc k{true, {}, {}, c, r, from, std::clamp(sweep, 0.0, kTwoPi)};
  k.s = k.At(from);
  k.e = k.At(from + k.sweep);
  return k;
}

LineOrArc OfPiece(const PathPiece& p) {
  const ClearancePoint a{p.x1, p.y1}, b{p.x2, p.y2};
  if (!p.arc) return LineCurve(a, b);
  const ClearancePoint c{p.cx, p.cy};
  // Counter-clockwise from the end a clockwise move reaches.
  const ClearancePoint first = p.clockwise ? b : a, last = p.clockwise ? a : b;
  return ArcCurve(c, Dist(a, c), Angle(c, first), Ccw(Angle(c, first), Angle(c, last)));
}

LineOrArc OfWall(const tgContour& w) {
  if (w.IsLine()) return LineCurve({w.X1(), w.Y1()}, {w.X2(), w.Y2()});
  return ArcCurve({w.CX(), w.CY()}, w.R(), w.StartAngle(), w.EndAngle() - w.StartAngle());
}

// The parameter (0 to 1 on the segment) of the foot of p on the line s-e.
double FootParameter(const LineOrArc& k, ClearancePoint p) {
  const double dx = k.e.x - k.s.x, dy = k.e.y - k.s.y, len2 = dx * dx + dy * dy;
  return len2 > 0 ? ((p.x - k.s.x) * dx + (p.y - k.s.y) * dy) / len2 : 0;
}

ClearancePoint OnSegment(const LineOrArc& k, double t) {
  return {k.s.x + t * (k.e.x - k.s.x), k.s.y + t * (k.e.y - k.s.y)};
}

double PointDistance(ClearancePoint p, const LineOrArc& k) {
  if (!k.arc) return Dist(p, OnSegment(k, std::clamp(FootParameter(k, p), 0.0, 1.0)));
  const double d = Dist(p, k.c);
  if (d > 0 && k.Holds(Angle(k.c, p))) return std::fabs(d - k.r);
  return std::min(Dist(p, k.s), Dist(p, k.e));
}

bool SegmentsCross(const LineOrArc& a, const LineOrArc& b) {
  const double d1 = Orient(a.s, a.e, b.s), d2 = Orient(a.s, a.e, b.e);
  const double d3 = Orient(b.s, b.e, a.s), d4 = Orient(b.s, b.e, a.e);
  // Touching or overlapping shows as a distance of 0 at an end.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SegmentCrossesArc(const LineOrArc& seg, const LineOrArc& arc) {
  const double dx = seg.e.x - seg.s.x, dy = seg.e.y - seg.s.y;
  const double fx = seg.s.x - arc.c.x, fy = seg.s.y - arc.c.y;
  const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - arc.r * arc.r;
  const double disc = b * b - 4 * a * c;
  if (a == 0 || disc < 0) return false;
  for (double t : {(-b - std::sqrt(disc)) / (2 * a), (-b + std::sqrt(disc)) / (2 * a)})
    if (t >= 0 && t <= 1 && arc.Holds(Angle(arc.c, OnSegment(seg, t)))) return true;
  return false;
}

bool ArcsCross(const LineOrArc& a, const LineOrArc& b) {
  const double d = Dist(a.c, b.c);
  if (d == 0 || d > a.r + b.r || d < std::fabs(a.r - b.r)) return false;
  const double along = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
  const double h = std::sqrt(std::max(0.0, a.r * a.r - along * along));
  const ClearancePoint u{(b.c.x - a.c.x) / d, (b.c.y - a.c.y) / d}, m{a.c.x + along * u.x, a.c.y + along * u.y};
  for (double side : {-1.0, 1.0}) {
    const ClearancePoint p{m.x - side * h * u.y, m.y + side * h * u.x};
    if (a.Holds(Angle(a.c, p)) && b.Holds(Angle(b.c, p))) return true;
  }
  return false;
}

bool Cross(const LineOrArc& a, const LineOrArc& b) {
  if (!a.arc && !b.arc) return SegmentsCross(a, b);
  if (a.arc && b.arc) return ArcsCross(a, b);
  return a.arc ? SegmentCrossesArc(b, a) : SegmentCrossesArc(a, b);
}

// The least distance at a point inside both curves, where the line
// between them is square to each: none for two lines; the segment's foot
// from the arc's centre; the points of two arcs on their centres' line.
double InnerDistance(const LineOrArc& a, const LineOrArc& b) {
  double least = INFINITY;
  if (!a.arc && !b.arc) return least;
  if (!a.arc || !b.arc) {
    const LineOrArc& seg = a.arc ? b : a;
    const LineOrArc& arc = a.arc ? a : b;
    const double t = FootParameter(seg, arc.c);
    const ClearancePoint f = OnSegment(seg, t);
    if (t >= 0 && t <= 1 && Dist(f, arc.c) > 0 && arc.Holds(Angle(arc.c, f))) least = std::fabs(Dist(f, arc.c) - arc.r);
    return least;
  }
  const double d = Dist(a.c, b.c);
  if (d == 0) return least;  // concentric: an end of one lies within the other's angles
  const double towards = Angle(a.c, b.c);
  for (double pa : {towards, towards + std::numbers::pi})
    for (double pb : {towards, towards + std::numbers::pi})
      if (a.Holds(pa) && b.Holds(pb)) least = std::min(least, Dist(a.At(pa), b.At(pb)));
  return least;
}

double CurveDistance(const LineOrArc& a, const LineOrArc& b) {
  if (Cross(a, b)) return 0;
  return std::min({PointDistance(a.s, b), PointDistance(a.e, b), PointDistance(b.s, a), PointDistance(b.e, a),
                   InnerDistance(a, b)});
}

}  // namespace

double PieceWallDistance(const PathPiece& piece, const tgContour& wall) {
  return CurveDistance(OfPiece(piece), OfWall(wall));
}

bool PathClearsWalls(std::span<const PathPiece> path, std::span<const tgContour> walls, double clearance) {
  for (const PathPiece& piece : path) {
    const LineOrArc k = OfPiece(piece);
    for (const tgContour& w : walls)
      if ((w.IsLine() || w.IsArc()) && CurveDistance(k, OfWall(w)) < clearance - kClearanceTolerance) return false;
  }
  return true;
}

}  // namespace jv
