#include "import/panel/panel_circle_solid.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/geometry_helpers.h"

namespace {

constexpr double kStep = 0.08726646259971647;  // 5°, as the panel steps its ellipses

// The curve from parameter a to b (either way) at that scale, both ends
// included.
void AddCurve(TArrayDPoint& out, const TCircleSolid& s, double a, double b, double scale) {
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(b - a) / kStep)));
  for (int i = 0; i <= steps; ++i) out.push_back(CircleSolidPoint(s, a + (b - a) * i / steps, scale));
}

}  // namespace

TDPoint CircleSolidPoint(const TCircleSolid& s, double t, double scale) {
  const double u = scale * s.RadiusX * std::cos(t), v = scale * s.RadiusY * std::sin(t);
  const double c = std::cos(s.Rotation), n = std::sin(s.Rotation);
  return {s.Centre.X + u * c - v * n, s.Centre.Y + u * n + v * c};
}

bool CircleSolidAllRound(const TCircleSolid& s) {
  return s.Fill == TSolidFill::Whole || s.EndAngle - s.StartAngle >= jv::kTwoPi;
}

TArrayDPoint CircleSolidBoundary(const TCircleSolid& s) {
  TArrayDPoint out;
  switch (s.Fill) {
    case TSolidFill::Whole:
      AddCurve(out, s, 0, jv::kTwoPi, 1);
      out.pop_back();  // the start again
      break;
    case TSolidFill::Sector:
      out.push_back(s.Centre);
      AddCurve(out, s, s.StartAngle, s.EndAngle, 1);
      break;
    case TSolidFill::Segment:
      AddCurve(out, s, s.StartAngle, s.EndAngle, 1);
      break;
    case TSolidFill::Ring:
      // Out along the arc and back along the inner one; round a whole
      // ring the line between them is passed twice and fills nothing.
      AddCurve(out, s, s.StartAngle, s.EndAngle, 1);
      AddCurve(out, s, s.EndAngle, s.StartAngle, s.Inner);
      break;
  }
  return out;
}

CircleSolidEdges CircleSolidOutline(const TCircleSolid& s) {
  CircleSolidEdges e;
  e.curves.push_back(1);
  if (s.Fill == TSolidFill::Ring) e.curves.push_back(s.Inner);
  if (CircleSolidAllRound(s)) return e;
  const TDPoint from = CircleSolidPoint(s, s.StartAngle), to = CircleSolidPoint(s, s.EndAngle);
  const auto line = [&e](const TDPoint& a, const TDPoint& b) { e.lines.push_back({a, b}); };
  switch (s.Fill) {
    case TSolidFill::Whole: break;
    case TSolidFill::Sector:
      line(s.Centre, from);
      line(s.Centre, to);
      break;
    case TSolidFill::Segment: line(from, to); break;
    case TSolidFill::Ring:
      line(CircleSolidPoint(s, s.StartAngle, s.Inner), from);
      line(CircleSolidPoint(s, s.EndAngle, s.Inner), to);
      break;
  }
  return e;
}
