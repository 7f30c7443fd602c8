#include "geometry/base/file_angles.h"

#include <cmath>
#include <limits>

bool IsFileAngle(double angle, double turn) {
  return std::isfinite(angle) && std::fabs(angle) <= kMaxFileAngleTurns * turn;
}

bool IsFileScale(double scale) { return std::isfinite(scale) && std::fabs(scale) <= kMaxFileScale; }

bool IsFileDirection(double x, double y, double z) {
  const double squared = x * x + y * y + z * z;
  return std::isfinite(squared) && squared >= std::numeric_limits<double>::min();
}

double AngleInTurn(double angle, double turn) {
  if (!std::isfinite(angle)) return std::nan("");
  double a = std::fmod(angle, turn);
  if (a < 0) a += turn;
  // A tiny negative remainder rounds up to a whole turn.
  return a >= turn ? 0.0 : a;
}

double TurnsAbove(double value, double limit, double turn) {
  if (!(value > limit)) return 0;
  return std::ceil((value - limit) / turn);
}
