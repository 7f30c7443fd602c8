#include "core/display/bezier.h"

#include <algorithm>
#include <cmath>

namespace jv {

namespace {

// Unit vector of `to - from`, or of the fallback when that has no length.
DPoint ChordDirection(DPoint from, DPoint to, DPoint fallbackFrom, DPoint fallbackTo) {
  double dx = to.x - from.x, dy = to.y - from.y;
  double len = std::hypot(dx, dy);
  if (len == 0) {
    // A neighbour chord of zero length (a closed two-point curve, a point
    // given twice) gives no tangent; the span's own chord does.
    dx = fallbackTo.x - fallbackFrom.x;
    dy = fallbackTo.y - fallbackFrom.y;
    len = std::hypot(dx, dy);
    if (len == 0) return {0, 0};
  }
  return {dx / len, dy / len};
}

}  // namespace

BezierSpan BezierControlPoints(DPoint p0, DPoint p1, DPoint p2, DPoint p3) {
  const double l = kBezierTension * std::hypot(p2.x - p1.x, p2.y - p1.y);
  const DPoint d1 = ChordDirection(p0, p2, p1, p2);
  const DPoint d2 = ChordDirection(p3, p1, p2, p1);
  return {p1, {p1.x + l * d1.x, p1.y + l * d1.y}, {p2.x + l * d2.x, p2.y + l * d2.y}, p2};
}

DPoint BezierPoint(const BezierSpan& s, double t) {
  const double u = 1 - t;
  const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
  return {b0 * s.P1.x + b1 * s.C1.x + b2 * s.C2.x + b3 * s.P2.x, b0 * s.P1.y + b1 * s.C1.y + b2 * s.C2.y + b3 * s.P2.y};
}

std::vector<DPoint> CurveStepPoints(std::span<const DPoint> points, bool closed, int steps) {
  const int n = int(points.size());
  std::vector<DPoint> out;
  if (n == 0) return out;
  auto at = [&](int i) {
    if (closed) return points[((i % n) + n) % n];
    return points[std::clamp(i, 0, n - 1)];
  };
  const int spans = closed ? n : n - 1;
  out.reserve(1 + std::size_t(std::max(spans, 0)) * std::size_t(std::max(steps, 0)));
  out.push_back(points[0]);
  for (int i = 0; i < spans; ++i) {
    const BezierSpan span = BezierControlPoints(at(i - 1), at(i), at(i + 1), at(i + 2));
    for (int s = 1; s <= steps; ++s) out.push_back(BezierPoint(span, double(s) / steps));
  }
  return out;
}

}  // namespace jv
