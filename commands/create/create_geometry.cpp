/*
 * Works out the points and segments the create commands need from element records and clicks:
 * crossings, division points, line ends, rectangle sides and cleaned chains. The functions keep no
 * state and draw nothing. Lines are treated as infinite and arcs as full circles when crossed, so
 * a result may lie off the drawn part; where two crossings exist, a reference point picks the
 * nearer. An empty optional means that no point was found.
 */
#include "commands/create/create_geometry.h"

#include <cmath>

#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"
#include "core/model/element_constructors.h"
#include "geometry/base/file_angles.h"

namespace jv {

namespace {

using jv::tgDrawBase;

bool IsLine(const tgDrawBase& e) { return e.Type == jv::kLine; }
bool IsRound(const tgDrawBase& e) { return e.Type == jv::kCircle || e.Type == jv::kArc; }
bool HasBasePoint(const tgDrawBase& e) {
  return e.Type == jv::kPoint || e.Type == jv::kSymbol || e.Type == jv::kEllipse;
}

DPoint NearerOfTwo(DPoint a, DPoint b, DPoint ref) {
  DPoint o;
  jv::NearerPoint(a.x, a.y, b.x, b.y, ref.x, ref.y, o.x, o.y);
  return o;
}

// The crossings of the infinite line a-b with a full circle: none, the one
// touching point, or the one nearer to `ref`.
std::optional<DPoint> LineCircle(DPoint a, DPoint b, const tgDrawBase& c, DPoint ref) {
  DPoint p, q;
  const int n = jv::IntersectLineCircle(a.x, a.y, b.x, b.y, c.R(0), c.R(1), c.R(2), p.x, p.y, q.x, q.y);
  if (n == 0) return std::nullopt;
  if (n == 1) return p;
  return NearerOfTwo(p, q, ref);
}

std::optional<DPoint> LineLine(DPoint a, DPoint b, const tgDrawBase& l) {
  DPoint o;
  if (jv::IntersectLines(a.x, a.y, b.x, b.y, l.R(0), l.R(1), l.R(2), l.R(3), o.x, o.y) == 0)
    return std::nullopt;
  return o;
}

// The span of an arc counter-clockwise from its start, in (0, 2pi].
double ArcSpan(const tgDrawBase& arc) {
  const double span = arc.R(4) - arc.R(3);
  // Written as a negation so that a span that is not a number also returns here instead of going
  // into the turn reduction.
  if (!(span <= 0)) return span;
  // Whole turns added in one step: a drawing read from a file may hold any angle.
  const double within = AngleInTurn(span, jv::kTwoPi);
  // Equal start and end angles leave 0, which stands for a whole turn; a start of 3pi/2 and an end
  // of pi/2 give -pi, hence pi.
  return within > 0 ? within : jv::kTwoPi;
}

DPoint OnCircle(const tgDrawBase& c, double angle) {
  return {c.R(0) + c.R(2) * std::cos(angle), c.R(1) + c.R(2) * std::sin(angle)};
}

}  // namespace

int LineRefusalText(DPoint a, DPoint b) {
  // Tested first so that coinciding points get their own text rather than the general one for
  // short lines.
  if (PointDistance(a.x, a.y, b.x, b.y) < kLinePointLimit) return kTextLineOfNoLength;
  if (IsRefusedLine(a.x, a.y, b.x, b.y)) return kTextLineTooShort;
  return 0;
}

std::vector<DPoint> StoredChainPoints(const std::vector<DPoint>& points) {
  std::vector<DPoint> kept;
  const auto tooNear = [](DPoint a, DPoint b) { return IsRefusedLine(a.x, a.y, b.x, b.y); };
  for (const DPoint& p : points)
    if (kept.empty() || !tooNear(kept.back(), p)) kept.push_back(p);
  // The chain must end on the last point given. If that point was dropped as too near, kept points
  // too near to it are removed instead and it takes their place: with 0, 10 and a last point just
  // past 10, the 10 goes. The first point is never removed.
  if (points.size() < 2 || kept.size() < 2 || (kept.back().x == points.back().x && kept.back().y == points.back().y))
    return kept;
  while (kept.size() > 1 && tooNear(kept.back(), points.back())) kept.pop_back();
  // If even the first point is too near the last, the result is that one point, so callers must
  // expect a list too short for a line.
  if (!tooNear(kept.back(), points.back())) kept.push_back(points.back());
  return kept;
}

// Whatever is not a line is read as a circle from R(0) to R(2), so pass only lines, circles and
// arcs. The number returned depends on the kinds alone and comes with a found crossing too.
CrossingResult ElementIntersection(const tgDrawBase& first, const tgDrawBase& second, DPoint near) {
  if (IsLine(first) && IsLine(second)) {
    return {LineLine({first.R(0), first.R(1)}, {first.R(2), first.R(3)}, second), 0x1023};
  }
  if (IsLine(first) != IsLine(second)) {
    const tgDrawBase& line = IsLine(first) ? first : second;
    const tgDrawBase& round = IsLine(first) ? second : first;
    return {LineCircle({line.R(0), line.R(1)}, {line.R(2), line.R(3)}, round, near), 0x1024};
  }
  DPoint p, q;
  const int n = jv::IntersectCircles(first.R(0), first.R(1), first.R(2), second.R(0), second.R(1), second.R(2),
                                         p.x, p.y, q.x, q.y);
  if (n == 0) return {std::nullopt, 0x1025};
  return {n == 1 ? p : NearerOfTwo(p, q, near), 0x1025};
}

std::vector<DPoint> DefinitionPoints(const tgDrawBase& e) {
  switch (e.Type) {
    case jv::kLine: return {{e.R(0), e.R(1)}, {e.R(2), e.R(3)}};
    case jv::kCircle: return {{e.R(0), e.R(1)}};
    case jv::kArc: return {{e.R(0), e.R(1)}, OnCircle(e, e.R(3)), OnCircle(e, e.R(4))};
    default: return {};
  }
}

std::optional<int> DivisionCount(double typed) {
  const double v = std::fabs(typed);
  // The sign is ignored and fractions are cut after the test: -5 gives 5, 2.9 gives 2, 1.9 and
  // 100.5 are refused. Not-a-number fails too, so the cast stays in range.
  if (!(v >= 2 && v <= 100)) return std::nullopt;
  return static_cast<int>(v);
}

// A line gets its n - 1 inner points: length 8 in 4 parts gives 2, 4 and 6. A circle or arc gets n
// points, the last at the full turn or the arc's end; an arc's start is not included.
std::vector<DPoint> DivisionPoints(const tgDrawBase& e, int n) {
  std::vector<DPoint> points;
  if (n < 1) return points;
  if (IsLine(e)) {
    DPoint u;
    const double len = jv::UnitVector(e.R(0), e.R(1), e.R(2), e.R(3), u.x, u.y);
    for (int i = 1; i < n; ++i) points.push_back({e.R(0) + i * (len / n) * u.x, e.R(1) + i * (len / n) * u.y});
  } else if (e.Type == jv::kCircle) {
    for (int i = 1; i <= n; ++i) points.push_back(OnCircle(e, i * jv::kTwoPi / n));
  } else if (e.Type == jv::kArc) {
    const double span = ArcSpan(e);
    for (int i = 1; i <= n; ++i) points.push_back(OnCircle(e, e.R(3) + i * span / n));
  }
  return points;
}

std::optional<DPoint> OrthoEndOnElement(const tgDrawBase& e, DPoint first, DPoint cursor) {
  const DPoint q = OrthoLineEnd(first, cursor);
  // The axis through the first point that the cursor chose.
  const bool horizontal = std::fabs(first.x - cursor.x) > std::fabs(first.y - cursor.y);
  // The 100 only sets a direction, as the line is infinite. A parallel line falls back to the
  // first point and a missed circle to its centre, so only unsupported types give nothing.
  const DPoint along = horizontal ? DPoint{first.x + 100, first.y} : DPoint{first.x, first.y + 100};
  if (HasBasePoint(e)) return DPoint{e.R(0), e.R(1)};
  if (IsLine(e)) return LineLine(first, along, e).value_or(first);
  if (IsRound(e)) return LineCircle(first, along, e, q).value_or(DPoint{e.R(0), e.R(1)});
  return std::nullopt;
}

DPoint AngleLineEndAtPoint(DPoint start, double angle, DPoint p) { return AngleLineFoot(start, angle, p); }

// The angle is in radians. Unlike the orthogonal case there is no fallback: a parallel line or a
// missed circle gives nothing.
std::optional<DPoint> AngleLineEndOnElement(const tgDrawBase& e, DPoint start, double angle, DPoint cursor) {
  const DPoint along{start.x + 100 * std::cos(angle), start.y + 100 * std::sin(angle)};
  if (HasBasePoint(e)) return AngleLineEndAtPoint(start, angle, {e.R(0), e.R(1)});
  if (IsLine(e)) return LineLine(start, along, e);
  if (IsRound(e)) return LineCircle(start, along, e, cursor);
  return std::nullopt;
}

double LineDirection(const tgDrawBase& line) {
  return jv::PseudoAngleToRad(jv::PseudoAngle(line.R(0), line.R(1), line.R(2), line.R(3)));
}

// Each side starts where the one before ends and the last returns to c1. Corners sharing an x or y
// give sides of no length, which are not filtered here.
std::vector<Segment> RectangleSides(DPoint c1, DPoint c2) {
  return {{{c1.x, c1.y}, {c2.x, c1.y}},
          {{c2.x, c1.y}, {c2.x, c2.y}},
          {{c2.x, c2.y}, {c1.x, c2.y}},
          {{c1.x, c2.y}, {c1.x, c1.y}}};
}

}  // namespace jv
