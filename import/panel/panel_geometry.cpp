/*
 * Turns a vector into an angle and puts an arc's start at or before its end; the axis tests run
 * before atan2, so even (0, 0) gets an angle, 0.
 */
#include "import/panel/panel_geometry.h"

#include <cmath>
#include <numbers>

#include "core/geometry/geometry_helpers.h"

namespace {
constexpr double kAxisTolerance = 0.00005;
}  // namespace

double PanelDirectionAngle(double dx, double dy) {
  if (std::fabs(dy) < kAxisTolerance) return dx >= 0 ? 0.0 : std::numbers::pi;
  if (std::fabs(dx) < kAxisTolerance) return dy > 0 ? std::numbers::pi / 2 : 1.5 * std::numbers::pi;
  double a = std::atan2(dy, dx);
  if (a < 0) a += jv::kTwoPi;
  return a >= jv::kTwoPi ? 0.0 : a;
}

void PanelNormalizeArc(double& start, double end) {
  if (start > end) start -= jv::kTwoPi;
}
