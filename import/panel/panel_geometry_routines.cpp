/*
 * Provides distances, line equations and pseudo-angles without keeping any state. CadPseudoAngle
 * and RadToPseudo produce pseudo-angles, and PseudoToRad and PointAtPseudo take them back to
 * radians or to a point. PseudoInArc compares them directly, which works because they grow with
 * the angle.
 */
#include "import/panel/panel_geometry_routines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/geometry/geometry_helpers.h"
#include "geometry/base/file_angles.h"

namespace {

constexpr double kOnAxisTolerance = 0.00005;

// tan of half the angle whose tangent is x.
double HalfTangent(double x) { return (std::sqrt(x * x + 1) - 1) / x; }

}  // namespace

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundHalfAway(double x) {
  // Far-off points saturate instead of wrapping; NaN counts as 0.
  const double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
  if (!(r == r)) return 0;
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

void SwapByte(uint8_t& a, uint8_t& b) { std::swap(a, b); }
void SwapDouble(double& a, double& b) { std::swap(a, b); }

double Dist2D(double x1, double y1, double x2, double y2) {
  const double d2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
  return d2 > 0 ? std::sqrt(d2) : 0;
}

double UnitVector(double& ux, double& uy, double x1, double y1, double x2, double y2) {
  double d = Dist2D(x1, y1, x2, y2);
  if (d == 0) d = 0.00001;
  ux = (x2 - x1) / d;
  uy = (y2 - y1) / d;
  return d;
}

int SegmentSide(double x1, double y1, double x2, double y2, double px, double py) {
  const double bx = x2 - x1, by = y2 - y1;
  const double len2 = bx * bx + by * by;
  // The test is on the squared length, so a segment shorter than about 0.007 counts as having
  // none.
  if (len2 < 0.00005) return 0;
  const double t = ((px - x1) * bx + (py - y1) * by) / len2;
  if (t < 0) return -1;
  return t > 1 ? 1 : 0;
}

void LineCoefficients(double& a, double& b, double& k, double x1, double y1, double x2, double y2) {
  const double d = Dist2D(x1, y1, x2, y2);
  a = -(y2 - y1) / d;
  b = (x2 - x1) / d;
  k = (x1 * y2 - x2 * y1) / d;
}

// The sign is positive to the left of the direction from the first point to the second: for (0, 0)
// to (1, 0), P = (0, 2) gives 2.
double LineDistance(double x1, double y1, double x2, double y2, double px, double py) {
  double a, b, k;
  LineCoefficients(a, b, k, x1, y1, x2, y2);
  return a * px + b * py + k;
}

bool CadIntersectLines(double& x, double& y, double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4) {
  double a1, b1, k1, a2, b2, k2;
  LineCoefficients(a1, b1, k1, x1, y1, x2, y2);
  LineCoefficients(a2, b2, k2, x3, y3, x4, y4);
  const double d = a1 * b2 - a2 * b1;
  // Written as a negated >= so that NaN also returns false; coinciding points give NaN
  // coefficients through a division by zero.
  if (!(std::fabs(d) >= 0.00005)) return false;
  x = (b1 * k2 - b2 * k1) / d;
  y = (a2 * k1 - a1 * k2) / d;
  return true;
}

double CadPseudoAngle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx >= 0 && dy >= 0) {
    if (dx <= kOnAxisTolerance) return 1;
    const double f = dy / dx;
    // HalfTangent(0) would be 0 / 0, so a flat direction is answered here.
    return f == 0 ? 0 : HalfTangent(f);
  }
  if (dy >= 0) {  // dx < 0
    if (dy <= kOnAxisTolerance) return 2;
    return 1 + HalfTangent(-dx / dy);
  }
  if (dx > 0) {  // dy < 0
    // A direction a hair below +X gives 4, while +X itself gives 0; PointAtPseudo places both at
    // the same point.
    if (dy >= -kOnAxisTolerance) return 4;
    return 3 + HalfTangent(-dx / dy);
  }
  if (dx >= -kOnAxisTolerance) return 3;
  return 2 + HalfTangent(dy / dx);
}

double RadToPseudo(double a) {
  // Rounding noise such as -1e-13 would otherwise be turned up to nearly a whole turn and give
  // almost 4 instead of 0.
  if (a != 0 && std::fabs(a) < 1e-12) a = 0;
  if (a < -jv::kTwoPi) a += jv::kTwoPi;
  if (a > jv::kTwoPi) a -= jv::kTwoPi;
  if (a < 0) {  // one remainder instead of a loop that a huge angle never leaves
    a = std::fmod(a, jv::kTwoPi);
    if (a < 0) a += jv::kTwoPi;
  }
  const int q = a < std::numbers::pi / 2 ? 0 : a < std::numbers::pi ? 1 : a < 1.5 * std::numbers::pi ? 2 : 3;
  // For 3π/4, q is 1 and the result is 1 + tan(π/8), about 1.414, as CadPseudoAngle gives for the
  // direction (-1, 1).
  return q + std::tan((a - q * std::numbers::pi / 2) / 2);
}

double PseudoToRad(double p) {
  const double q = std::trunc(p);
  // A whole turn, 4, ends here and gives 0 like +X; NaN does too.
  if (!(q >= 0 && q <= 3)) return 0;
  return 2 * std::atan(p - q) + q * std::numbers::pi / 2;
}

double AngleOfLine(double x1, double y1, double x2, double y2) {
  return PseudoToRad(CadPseudoAngle(x1, y1, x2, y2));
}

void PointAtPseudo(double& x, double& y, double cx, double cy, double r, double p) {
  const double f = p - std::trunc(p);
  // With f the tangent of half the angle, (1 - f²) / (1 + f²) is its cosine and 2f / (1 + f²) its
  // sine, so no trigonometric call is needed. The branches below turn that point by whole
  // quadrants.
  const double c = r * (1 - f * f) / (1 + f * f);
  const double s = r * 2 * f / (1 + f * f);
  if (p < 1 || p == 4) {
    x = cx + c, y = cy + s;
  } else if (p < 2) {
    x = cx - s, y = cy + c;
  } else if (p < 3) {
    x = cx - c, y = cy - s;
  } else {
    x = cx + s, y = cy - c;
  }
}

bool PseudoInArc(double cx, double cy, double a1, double a2, double px, double py) {
  const double pt = CadPseudoAngle(cx, cy, px, py);
  const double ps = RadToPseudo(a1), pe = RadToPseudo(a2);
  if (pe >= ps) return ps < pt && pt < pe;
  // The arc runs across +X here, so a direction past the start or before the end is inside.
  return ps < pt || pt < pe;
}

void CadNormalizeArcAngles(double& a1, double& a2) {
  if (a1 > a2) {
    a1 -= jv::kTwoPi;
    // Both angles move up a turn together, which keeps the span: -1° and -5° first become -361°
    // and -5°, then -1° and 355°.
    if (a1 < -jv::kTwoPi) {
      a1 += jv::kTwoPi;
      a2 += jv::kTwoPi;
    }
  }
  // As the drawing's arcs: a span a whole turn to rounding stays whole.
  if (std::fabs(a1 - a2) > jv::kTwoPi) {
    // Adding a turn to the start of such a span would shrink a full circle to almost nothing.
    if (a2 > a1 && WholeTurnsApart(a2 - a1, jv::kTwoPi))
      a1 = a2 - jv::kTwoPi;
    else
      a1 += jv::kTwoPi;
  }
}
