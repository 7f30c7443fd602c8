/*
 * Reduces a picked element to one point, using the click position to choose between two possible
 * ones. PickedTangentPoint works out circles and arcs itself and hands lines and unsupported types
 * to PickedEndPoint.
 */
#include "core/interaction/picked_points.h"

#include "core/geometry/geometry_helpers.h"

#include <cmath>

namespace jv {

namespace {

using jv::tgDrawBase;

DPoint NearerToRef(DPoint a, DPoint b, DPoint ref) {
  DPoint o;
  jv::NearerPoint(a.x, a.y, b.x, b.y, ref.x, ref.y, o.x, o.y);
  return o;
}

DPoint MidPoint(const tgDrawBase& e) {
  DPoint u;
  const double len = jv::UnitVector(e.R(0), e.R(1), e.R(2), e.R(3), u.x, u.y);
  return {e.R(0) + len / 2 * u.x, e.R(1) + len / 2 * u.y};
}

}  // namespace

std::optional<DPoint> PickedEndPoint(const tgDrawBase& e, DPoint current, bool shift) {
  switch (e.Type) {
    case jv::kPoint:
    case jv::kCircle:
    case jv::kSymbol:
    case jv::kEllipse: return DPoint{e.R(0), e.R(1)};
    case jv::kLine:
      // Shift replaces the choice of an end: a line gives its middle and an arc its centre,
      // wherever the click was.
      if (shift) return MidPoint(e);
      return NearerToRef({e.R(0), e.R(1)}, {e.R(2), e.R(3)}, current);
    case jv::kArc: {
      if (shift) return DPoint{e.R(0), e.R(1)};
      DPoint s, t;
      jv::ArcEndPoints(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), s.x, s.y, t.x, t.y);
      return NearerToRef(t, s, current);  // equal distances give the start point
    }
    default: return std::nullopt;
  }
}

std::optional<DPoint> PickedTangentPoint(const tgDrawBase& e, DPoint current, bool shift, double commandAngle) {
  if (e.Type != jv::kCircle && e.Type != jv::kArc) {
    if (e.Type == jv::kEllipse || e.Type == jv::kSymbol || e.Type == jv::kPoint)
      return DPoint{e.R(0), e.R(1)};
    return PickedEndPoint(e, current, shift);
  }
  const double cx = e.R(0), cy = e.R(1), r = e.R(2);
  if (shift) return DPoint{cx, cy};
  // The line's direction is (c, s), so its normal (-s, c) times the radius leads to the two
  // touching points. Angle 0, centre (0, 0) and radius 5 give (0, 5) and (0, -5). An arc's sweep
  // is not checked.
  const double s = std::sin(commandAngle), c = std::cos(commandAngle);
  return NearerToRef({cx - r * s, cy + r * c}, {cx + r * s, cy - r * c}, current);
}

}  // namespace jv
