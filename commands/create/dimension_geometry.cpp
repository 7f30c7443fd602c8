#include "commands/create/dimension_geometry.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "commands/create/dimension_text.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {

namespace {

using jv::tgDrawBase;
constexpr double kPi = std::numbers::pi;

enum class Kind { Point, Line, Circle };

// An input as the measurement reads it.
struct Reduced {
  Kind kind = Kind::Point;
  DPoint p;      // the point; a line's first end; a circle's centre
  DPoint q;      // a line's second end
  double r = 0;  // a circle's radius
  DPoint pick;
};

DPoint Add(DPoint a, DPoint b) { return {a.x + b.x, a.y + b.y}; }
DPoint Sub(DPoint a, DPoint b) { return {a.x - b.x, a.y - b.y}; }
DPoint Scale(DPoint a, double s) { return {a.x * s, a.y * s}; }
double Dist(DPoint a, DPoint b) { return jv::PointDistance(a.x, a.y, b.x, b.y); }

// Of two points the one nearer `ref`; the second at a tie.
DPoint Nearer(DPoint first, DPoint second, DPoint ref) {
  DPoint out;
  jv::NearerPoint(first.x, first.y, second.x, second.y, ref.x, ref.y, out.x, out.y);
  return out;
}

DPoint FootOnLine(DPoint a, DPoint b, DPoint p) {
  const DPoint d = Sub(b, a);
  const double lenSq = d.x * d.x + d.y * d.y;
  if (lenSq == 0) return a;
  const double s = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / lenSq;
  return Add(a, Scale(d, s));
}

bool InsideSegment(DPoint a, DPoint b, DPoint p) { return jv::ProjectsInsideSegment(a.x, a.y, b.x, b.y, p.x, p.y); }

// Where a measured point on a line ends up: under the text point when that
// lies alongside the segment, else at the end nearer it.
DPoint SlideOnLine(const Reduced& line, DPoint t) {
  return InsideSegment(line.p, line.q, t) ? FootOnLine(line.p, line.q, t) : Nearer(line.p, line.q, t);
}

DPoint Unit(DPoint v) {
  const double len = std::hypot(v.x, v.y);
  return len == 0 ? DPoint{0, 0} : Scale(v, 1 / len);
}

double Direction(DPoint v) {
  double a = std::atan2(v.y, v.x);
  if (a < 0) a += 2 * kPi;
  return a;
}

Reduced Reduce(const DimensionInput& in) {
  const tgDrawBase& e = in.element;
  Reduced r;
  r.pick = in.pick;
  r.p = {e.R(0), e.R(1)};
  switch (e.Type) {
    case jv::kLine:
      r.kind = Kind::Line;
      r.q = {e.R(2), e.R(3)};
      break;
    case jv::kCircle:
    case jv::kArc:
      // With Shift the circle stands for its centre.
      if (!in.shift) {
        r.kind = Kind::Circle;
        r.r = e.R(2);
      }
      break;
    default: break;  // point, symbol, ellipse: their first two reals
  }
  return r;
}

DPoint Swapped(DPoint p, bool swap) { return swap ? DPoint{p.y, p.x} : p; }

Reduced SwapAxes(Reduced r, bool swap) {
  r.p = Swapped(r.p, swap);
  r.q = Swapped(r.q, swap);
  r.pick = Swapped(r.pick, swap);
  return r;
}

}  // namespace

DimensionInput SnappedInput(DPoint p) {
  DimensionInput in;
  in.element.Type = jv::kPoint;
  in.element.SetR(0, p.x);
  in.element.SetR(1, p.y);
  in.pick = p;
  return in;
}

bool MeasuredWhole(const tgDrawBase& line, bool vertical) {
  if (line.Type != jv::kLine) return false;
  const double across = vertical ? line.R(0) - line.R(2) : line.R(1) - line.R(3);
  return std::fabs(across) < kDimensionCoincide;
}

// Worked in a frame whose x is the measured axis: the vertical dimension is
// the horizontal one with x and y exchanged.
LinearMeasure MeasureAlongAxis(const DimensionInput& a, const DimensionInput& b, DPoint t, bool vertical) {
  const DPoint tt = Swapped(t, vertical);
  const auto measuredPoint = [&](Reduced r) {
    r = SwapAxes(r, vertical);
    if (r.kind == Kind::Line && std::fabs(r.p.x - r.q.x) > kDimensionCoincide) {
      r.kind = Kind::Point;  // a line across the axis: its end nearer the pick
      r.p = Nearer(r.p, r.q, r.pick);
    }
    struct Out {
      Kind kind;
      DPoint at;
    } out{r.kind, r.p};
    if (r.kind == Kind::Line)
      out.at.y = InsideSegment(r.p, r.q, tt) ? tt.y : jv::NearerValue(tt.y, r.p.y, r.q.y);
    else if (r.kind == Kind::Circle)
      out.at.x = jv::NearerValue(r.pick.x, r.p.x - r.r, r.p.x + r.r);
    return out;
  };
  auto first = measuredPoint(Reduce(a));
  auto second = measuredPoint(Reduce(b));
  // A line along the axis and a point: the point gives the first measured point.
  if (first.kind == Kind::Line && second.kind == Kind::Point) std::swap(first, second);
  LinearMeasure m;
  m.value = std::fabs(second.at.x - first.at.x);
  if (m.value <= kDimensionCoincide) {
    m.errorText = vertical ? 0x5015 : 0x5005;
    return m;
  }
  m.first = Swapped(first.at, vertical);
  m.second = Swapped(second.at, vertical);
  m.angle = vertical ? 0 : kPi / 2;
  return m;
}

namespace {

// The measured points before and after sliding along lines; the direction
// of the dimension is taken before.
struct DistanceResult {
  DPoint from, to;  // before sliding
  DPoint first, second;
  double d = 0;
  int errorText = 0;
};

DistanceResult PointToPoint(const Reduced& p1, const Reduced& p2) {
  return {p1.p, p2.p, p1.p, p2.p, Dist(p1.p, p2.p)};
}

DistanceResult PointToLine(const Reduced& pt, const Reduced& line, DPoint t) {
  const DPoint f = FootOnLine(line.p, line.q, pt.p);
  return {pt.p, f, pt.p, SlideOnLine(line, t), Dist(pt.p, f)};
}

DistanceResult PointToCircle(const Reduced& pt, const Reduced& c, DPoint t) {
  const double e = Dist(pt.p, c.p);
  DistanceResult out;
  if (std::fabs(e - c.r) < kDimensionMinDistance) {
    out.errorText = 0x5027;  // the point lies on the circle
    return out;
  }
  DPoint q;
  if (e >= kDimensionCoincide) {
    const DPoint u = Unit(Sub(pt.p, c.p));
    q = Nearer(Add(c.p, Scale(u, c.r)), Sub(c.p, Scale(u, c.r)), c.pick);
  } else {
    // The point is the centre: the circle point toward the text.
    const DPoint v = Sub(t, pt.p);
    const DPoint u = std::hypot(v.x, v.y) < kDimensionCoincide ? DPoint{1, 0} : Unit(v);
    q = Add(c.p, Scale(u, c.r));
  }
  return {pt.p, q, pt.p, q, Dist(pt.p, q)};
}

DistanceResult LineToLine(const Reduced& l1, const Reduced& l2, DPoint t) {
  double a1, b1, c1, a2, b2, c2;
  jv::LineEquation(l1.p.x, l1.p.y, l1.q.x, l1.q.y, a1, b1, c1);
  jv::LineEquation(l2.p.x, l2.p.y, l2.q.x, l2.q.y, a2, b2, c2);
  DistanceResult out;
  if (std::fabs(a1 * b2 - a2 * b1) > kDimensionMinDistance) {
    out.errorText = 0x5025;  // not parallel
    return out;
  }
  // The feet of the origin tell one line drawn twice.
  if (Dist({-a1 * c1, -b1 * c1}, {-a2 * c2, -b2 * c2}) < kDimensionMinDistance) {
    out.errorText = 0x5027;
    return out;
  }
  // The perpendicular of the first line through its middle, cut with the
  // second line.
  const DPoint f1 = Scale(Add(l1.p, l1.q), 0.5);
  const double s = -(a2 * f1.x + b2 * f1.y + c2) / (a2 * a1 + b2 * b1);
  const DPoint f2 = Add(f1, Scale({a1, b1}, s));
  return {f1, f2, SlideOnLine(l1, t), SlideOnLine(l2, t), Dist(f1, f2)};
}

DistanceResult LineToCircle(const Reduced& line, const Reduced& c, DPoint t) {
  const DPoint u = Unit(Sub(line.q, line.p));
  const DPoint n{u.y, -u.x};
  const DPoint q = Nearer(Add(c.p, Scale(n, c.r)), Sub(c.p, Scale(n, c.r)), c.pick);
  // The line through q and the centre stands on the line at the centre's foot.
  const DPoint f = FootOnLine(line.p, line.q, c.p);
  return {f, q, SlideOnLine(line, t), q, Dist(f, q)};
}

DistanceResult CircleToCircle(const Reduced& c1, const Reduced& c2, DPoint t) {
  DistanceResult out;
  if (std::fabs(c1.p.x - c2.p.x) >= kDimensionCoincide || std::fabs(c1.p.y - c2.p.y) >= kDimensionCoincide) {
    const DPoint u = Unit(Sub(c2.p, c1.p));
    const DPoint p1 = Nearer(Add(c1.p, Scale(u, c1.r)), Sub(c1.p, Scale(u, c1.r)), c1.pick);
    const DPoint p2 = Nearer(Add(c2.p, Scale(u, c2.r)), Sub(c2.p, Scale(u, c2.r)), c2.pick);
    return {p1, p2, p1, p2, Dist(p1, p2)};
  }
  if (std::fabs(c1.r - c2.r) < kDimensionCoincide) {
    out.errorText = 0x5026;  // the same circle twice
    return out;
  }
  // Concentric: measured on the ray toward the text point; a text point on
  // the centre takes the ray along +x, so that the points stay apart.
  const DPoint v = Sub(t, c1.p);
  const DPoint u = std::hypot(v.x, v.y) < kDimensionCoincide ? DPoint{1, 0} : Unit(v);
  const DPoint p1 = Add(c1.p, Scale(u, c1.r)), p2 = Add(c2.p, Scale(u, c2.r));
  return {p1, p2, p1, p2, std::fabs(c1.r - c2.r)};
}

}  // namespace

LinearMeasure MeasureDistance(const DimensionInput& a, const DimensionInput& b, DPoint t) {
  Reduced r1 = Reduce(a), r2 = Reduce(b);
  // The pairs are worked in the order point, line, circle.
  if (r1.kind > r2.kind) std::swap(r1, r2);
  DistanceResult d;
  if (r1.kind == Kind::Point && r2.kind == Kind::Point) d = PointToPoint(r1, r2);
  else if (r1.kind == Kind::Point && r2.kind == Kind::Line) d = PointToLine(r1, r2, t);
  else if (r1.kind == Kind::Point) d = PointToCircle(r1, r2, t);
  else if (r2.kind == Kind::Line) d = LineToLine(r1, r2, t);
  else if (r1.kind == Kind::Line) d = LineToCircle(r1, r2, t);
  else d = CircleToCircle(r1, r2, t);

  LinearMeasure m;
  if (d.errorText == 0 && d.d < kDimensionMinDistance) d.errorText = 0x5027;
  m.errorText = d.errorText;
  if (m.errorText) return m;
  const DPoint u = Unit(Sub(d.to, d.from));
  const double w = jv::SignedLineDistance(d.from.x, d.from.y, d.to.x, d.to.y, t.x, t.y);
  m.angle = w > 0 ? Direction({-u.y, u.x}) : Direction({u.y, -u.x});
  m.first = d.first;
  m.second = d.second;
  m.value = d.d;
  return m;
}

double ChamferLeg(const tgDrawBase& line) {
  return jv::PointDistance(line.R(0), line.R(1), line.R(2), line.R(3)) * std::cos(kPi / 4);
}

AngleMeasure MeasureAngle(const tgDrawBase& first, DPoint firstPick, const tgDrawBase& second, DPoint secondPick,
                          DPoint vertex, DPoint t) {
  const auto side = [&](const tgDrawBase& line, DPoint pick) {
    return Direction(Sub(FootOnLine({line.R(0), line.R(1)}, {line.R(2), line.R(3)}, pick), vertex));
  };
  AngleMeasure m;
  m.start = side(first, firstPick);
  m.end = side(second, secondPick);
  if (m.start > m.end) m.start -= 2 * kPi;
  m.degrees = (m.end - m.start) * 180 / kPi;
  const double radius = Dist(vertex, t);
  // No extension line is needed where the arc meets the segment itself;
  // otherwise it starts at the end of the line nearer its pick.
  const auto extension = [&](const tgDrawBase& line, DPoint pick, double angle) {
    const DPoint a{line.R(0), line.R(1)}, b{line.R(2), line.R(3)};
    const DPoint onArc = Add(vertex, Scale({std::cos(angle), std::sin(angle)}, radius));
    return InsideSegment(a, b, onArc) ? radius : Dist(vertex, Nearer(a, b, pick));
  };
  m.firstExtension = extension(first, firstPick, m.start);
  m.secondExtension = extension(second, secondPick, m.end);
  return m;
}

void PadToSameLength(std::string& x, std::string& y) {
  if (x.size() < y.size()) x.insert(0, y.size() - x.size(), ' ');
  if (y.size() < x.size()) y.insert(0, x.size() - y.size(), ' ');
}

}  // namespace jv
