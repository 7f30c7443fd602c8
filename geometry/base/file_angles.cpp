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
  // A tiny negative remainder rounds up to a whole turn; -0 is 0.
  return a >= turn ? 0.0 : a + 0.0;
}

ArcAngles ArcInOneTurn(double start, double end, double turn) {
  if (!std::isfinite(start) || !std::isfinite(end)) return {std::nan(""), std::nan("")};
  if (start <= end && end <= turn && start >= -turn && end - start <= turn) return {start, end};
  if (start == end) {
    const double at = AngleInTurn(start, turn);
    return {at, at};
  }
  const double s = AngleInTurn(start, turn), e = AngleInTurn(end, turn);
  if (WholeTurnsApart(e - s, turn)) return {0, turn};
  if (e > s) return {s, e};
  return {s - turn, e};
}

bool WholeTurnsApart(double apart, double turn) {
  // Ends this close lie at one place of the turn: what parts them is
  // rounding, far below any angle a drawing means.
  constexpr double kSamePlace = 1e-9;
  const double rest = std::fmod(std::fabs(apart), turn);
  return rest <= kSamePlace * turn || rest >= (1 - kSamePlace) * turn;
}

double TurnsAbove(double value, double limit, double turn) {
  if (!(value > limit)) return 0;
  return std::ceil((value - limit) / turn);
}
