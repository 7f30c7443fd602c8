#include "commands/create/ellipse_geometry.h"

#include <cmath>

namespace jv {

namespace {

// The last step may overshoot the end parameter by this much from sums.
constexpr double kStepSlack = 0.00005;

}  // namespace

DPoint EllipsePoint(const jv::tgDrawBase& e, double t) {
  const double a = e.R(3) / 2, b = e.R(4) / 2;
  const double c = std::cos(e.R(2)), s = std::sin(e.R(2));
  const double u = a * std::cos(t), v = b * std::sin(t);
  return {e.R(0) + u * c - v * s, e.R(1) + u * s + v * c};
}

std::vector<DPoint> EllipseChainPoints(const jv::tgDrawBase& e, int n) {
  const double t0 = e.R(5), t1 = e.R(6);
  const double d = std::fabs(t1 - t0) / n;
  const double limit = t1 + kStepSlack;
  std::vector<DPoint> points{EllipsePoint(e, t0)};
  // The n-th step is the last also where the sums never pass the limit
  // (no span, or steps lost in rounding).
  double t = t0 + d;
  for (int k = 1;; ++k, t += d) {
    const bool last = t + d > limit || k >= n;
    points.push_back(EllipsePoint(e, last ? t1 : t));
    if (last) break;
  }
  return points;
}

int ArcCutRefusal(double start, double end) {
  if (!(std::fabs(end) <= 360)) return 0x3105;
  if (start > end) return 0x3106;
  if (end - start >= 360) return 0x3107;
  if (end - start < 0.0001) return 0x3108;
  return 0;
}

}  // namespace jv
