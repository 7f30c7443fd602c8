#include "geometry/base/dimension_definition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/base/file_numbers.h"

namespace jv {

namespace {

bool Finite(DimensionPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }
double Dot(DimensionPoint a, DimensionPoint b) { return a.x * b.x + a.y * b.y; }
DimensionPoint Minus(DimensionPoint a, DimensionPoint b) { return {a.x - b.x, a.y - b.y}; }

// The foot of `p` on the line through `on` along the unit `along`.
DimensionPoint Foot(DimensionPoint p, DimensionPoint on, DimensionPoint along) {
  const double t = Dot(Minus(p, on), along);
  return {on.x + t * along.x, on.y + t * along.y};
}

}  // namespace

LinearDimensionDefinition LinearDimensionOf(int type, double degrees, DimensionPoint p10, DimensionPoint p13,
                                            DimensionPoint p14) {
  LinearDimensionDefinition d;
  const int kind = type & 7;
  if ((kind != 0 && kind != 1) || !Finite(p10) || !Finite(p13) || !Finite(p14) || !std::isfinite(degrees)) return d;
  DimensionPoint along;
  if (kind == 0) {
    const double a = std::fmod(degrees, 360.0) * std::numbers::pi / 180;
    along = {std::cos(a), std::sin(a)};
  } else {
    const DimensionPoint v = Minus(p14, p13);
    const double l = std::hypot(v.x, v.y);
    if (!(l > 0) || !std::isfinite(l)) return d;
    along = {v.x / l, v.y / l};
  }
  // P10 lies where one of the extension lines meets the dimension line:
  // P14's, as most programs write it, or P13's. Points that agree with
  // neither (a rotated dimension whose writer left its angle out) keep P10
  // as the end of P14's extension line, the line square to it there.
  const DimensionPoint to10 = Minus(p10, p14);
  const double reach = std::hypot(to10.x, to10.y);
  const double tolerance = 1e-6 * (reach + std::hypot(p10.x - p13.x, p10.y - p13.y) + 1);
  if (std::fabs(Dot(to10, along)) > tolerance && std::fabs(Dot(Minus(p10, p13), along)) > tolerance && reach > 0)
    along = {to10.y / reach, -to10.x / reach};
  d.along = along;
  d.foot13 = Foot(p13, p10, along);
  d.foot14 = Foot(p14, p10, along);
  // Towards the line from the origins: the side P10 lies on; square to
  // the line, turned left, where both origins lie on it.
  DimensionPoint across{-along.y, along.x};
  const DimensionPoint from = Minus(d.foot13, p13), from14 = Minus(d.foot14, p14);
  const double side = std::fabs(Dot(from, across)) >= std::fabs(Dot(from14, across)) ? Dot(from, across)
                                                                                     : Dot(from14, across);
  if (side < 0) across = {-across.x, -across.y};
  d.across = across;
  d.measure = std::fabs(Dot(Minus(d.foot14, d.foot13), along));
  // A dimension that measures nothing has nothing to show.
  d.drawn = d.measure > 0 && std::isfinite(d.measure) && Finite(d.foot13) && Finite(d.foot14);
  return d;
}

std::string DimensionMeasureText(double measure) {
  const double a = std::fabs(measure);
  const int whole = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
  return FixedDecimals(measure, std::clamp(7 - whole, 0, 4));
}

std::string DimensionShownText(std::string_view given, std::string_view measure) {
  if (given.empty() || given == "<>") return std::string(measure);
  if (given == " ") return {};
  std::string shown(given);
  if (const size_t at = shown.find("<>"); at != std::string::npos) shown.replace(at, 2, measure);
  return shown;
}

}  // namespace jv
