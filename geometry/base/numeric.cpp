/*
 * Small numeric helpers: polynomial roots, a 3x3 system, binomials, the arithmetic of bulge arcs,
 * and ranges and arrays of doubles. The root solvers share one convention: they return the number
 * of distinct roots, or -1 when the coefficients all vanish and any value solves the equation. The
 * Bernstein solver handles roots at 0 and 1 itself and hands the rest to SolveQuadratic, which
 * falls back to SolveLinear.
 */
#include "geometry/base/numeric.h"

#include <cmath>
#include <numbers>

#include "geometry/base/tolerances.h"

int SolveLinear(double a, double b, double* root, int* multiplicity) {
  if (multiplicity) *multiplicity = 0;
  if (std::fabs(a) > PointTolerance) {
    *root = -b / a;
    if (multiplicity) *multiplicity = 1;
    return 1;
  }
  // A constant that is not zero has no root; in both cases *root is left unwritten.
  return std::fabs(b) > PointTolerance ? 0 : -1;
}

int SolveQuadratic(double a, double b, double c, double roots[2], int multiplicities[2]) {
  multiplicities[0] = multiplicities[1] = 0;
  const double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (s <= PointTolerance) return -1;
  // Normalised so that the tests below are relative to the coefficients.
  a /= s;
  b /= s;
  c /= s;
  if (std::fabs(a) <= ParamResolution) return SolveLinear(b, c, &roots[0], &multiplicities[0]);
  if (std::fabs(b) <= ParamResolution) {
    if (std::fabs(c) <= ParamResolution) {
      roots[0] = 0;
      multiplicities[0] = 2;
      return 1;
    }
    if ((c > 0) == (a > 0)) return 0;
    const double r = std::sqrt(-c / a);
    roots[0] = -r;
    roots[1] = r;
    multiplicities[0] = multiplicities[1] = 1;
    return 2;
  }
  const double h = b / 2;
  const double d = h * h - a * c;
  // Roots this close count as one double root. For x^2 - 2x + 1 the scaled coefficients are 0.25,
  // -0.5, 0.25, so d = 0 and the root is 0.25 / 0.25 = 1.
  if (std::fabs(d) < 0.5 * std::fabs(a) * ParamResolution) {
    roots[0] = -h / a;
    multiplicities[0] = 2;
    return 1;
  }
  if (d < 0) return 0;
  const double q = std::sqrt(d);
  const double r1 = (-h - q) / a;
  const double r2 = (-h + q) / a;
  // Dividing by a negative a reverses the order, so the swap keeps the roots ascending.
  if (a > 0) {
    roots[0] = r1;
    roots[1] = r2;
  } else {
    roots[0] = r2;
    roots[1] = r1;
  }
  multiplicities[0] = multiplicities[1] = 1;
  return 2;
}

int SolveBernsteinQuadratic(double a, double b, double c, double roots[2], int multiplicities[2]) {
  const double e = 10 * ParamResolution;
  multiplicities[0] = multiplicities[1] = 0;
  const double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (s <= PointTolerance) return -1;
  a /= s;
  b /= s;
  c /= s;
  if (std::fabs(a) <= e) {  // a root at t = 0
    if (std::fabs(b) <= e) {
      roots[0] = 0;
      multiplicities[0] = 2;
      return 1;
    }
    // With a = 0 a factor t comes out and 2b(1 - t) + ct = 0 remains. For b = 1, c = -2 the other
    // root is 2 / 4 = 0.5. When w vanishes there is no other root.
    const double w = 2 * b - c;
    if (std::fabs(w) <= e) {
      roots[0] = 0;
      multiplicities[0] = 1;
      return 1;
    }
    const double r = 2 * b / w;
    roots[0] = r > 0 ? 0 : r;
    roots[1] = r > 0 ? r : 0;
    multiplicities[0] = multiplicities[1] = 1;
    return 2;
  }
  if (std::fabs(c) <= e) {  // a root at t = 1
    if (std::fabs(b) <= e) {
      roots[0] = 1;
      multiplicities[0] = 2;
      return 1;
    }
    const double w = a - 2 * b;
    if (std::fabs(w) <= e) {
      roots[0] = 1;
      multiplicities[0] = 1;
      return 1;
    }
    const double r = a / w;
    roots[0] = r > 1 ? 1 : r;
    roots[1] = r > 1 ? r : 1;
    multiplicities[0] = multiplicities[1] = 1;
    return 2;
  }
  // The power form of a(1 - t)^2 + 2bt(1 - t) + ct^2. Roots outside 0 to 1 are returned too, so
  // callers must select.
  return SolveQuadratic(a - 2 * b + c, 2 * (b - a), a, roots, multiplicities);
}

bool Solve3x3(const double m[9], const double rhs[3], double x[3]) {
  auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h,
                 double i) { return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g); };
  const double det = det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
  // Cramer's rule on a matrix stored row by row. The limit is absolute, not relative to the
  // entries, and x is unwritten on false.
  if (std::fabs(det) <= PointTolerance) return false;
  x[0] = det3(rhs[0], m[1], m[2], rhs[1], m[4], m[5], rhs[2], m[7], m[8]) / det;
  x[1] = det3(m[0], rhs[0], m[2], m[3], rhs[1], m[5], m[6], rhs[2], m[8]) / det;
  x[2] = det3(m[0], m[1], rhs[0], m[3], m[4], rhs[1], m[6], m[7], rhs[2]) / det;
  return true;
}

void BuildBinomialTable(int n, double* table) {
  // Pascal's triangle with a stride of n: for n = 4, table[13] = table[8] + table[9] = 1 + 2 = 3.
  // Entries right of the diagonal are not written.
  for (int i = 0; i < n; ++i) {
    double* row = table + i * n;
    row[0] = 1;
    row[i] = 1;
    for (int j = 1; j < i; ++j) row[j] = table[(i - 1) * n + j - 1] + table[(i - 1) * n + j];
  }
}

double AngleOfVector(double y, double x) {
  if (std::fabs(x) <= PointTolerance) {
    if (std::fabs(y) <= PointTolerance) return 0;
    return y > 0 ? 1.570796326794897 : 4.7123889803846915;
  }
  if (std::fabs(y) <= PointTolerance) return x > 0 ? 0 : std::numbers::pi;
  double a = std::atan2(y, x);
  // Brings the angle into one turn from 0: (-1, -1) gives 5 pi / 4. A negative angle within
  // ParamResolution of 0 stays as it is instead of jumping to nearly 2 pi.
  if (a < -ParamResolution) a += 2 * std::numbers::pi;
  return a;
}

double SweepOfBulge(double b) { return 4 * std::atan(b); }

// The tangent half-angle formula, since a bulge is the tangent of a quarter of the sweep: 1 gives
// 0.414. This form has no division by b, so 0 gives 0.
double HalfArcBulge(double b) { return b / (std::sqrt(b * b + 1) + 1); }

double SubArcBulge(double b, double t1, double t2) {
  const double d = 2 * t1 - 1;
  const double g = 2 * t2 - 1;
  const double b2 = b * b;
  // The whole range 0 to 1 has d = -1 and g = 1 and gives b back; swapping t1 and t2 changes the
  // sign.
  return b * (g - d) / (std::sqrt((d * d * b2 + 1) * (g * g * b2 + 1)) + d * g * b2 + 1);
}

double ArcAngleAtParam(double t, double b) {
  const double f = b * b;
  const double d = 1 - 2 * t;
  const double g = (f * d * d + 1) * (1 + f);
  // For b = 1 and t = 0.5 the sine is 1 and the cosine 0, a quarter turn. A negative b yields no
  // negative angle: -1 gives 3 pi / 2 there.
  return AngleOfVector(4 * b * t * (f * d + 1) / g, 1 - 8 * f * t * t / g);
}

double ArcParamAtAngle(double theta, double b) {
  const double s = std::sin(theta / 2);
  const double c = std::cos(theta / 2);
  // Inverse of ArcAngleAtParam; b must not be 0, as it divides.
  return (b * b + 1) * 0.5 * s / (b * (b * s + c));
}

bool RangesOverlap(double a1, double b1, double a2, double b2) {
  // Ranges that merely touch, or miss by up to PointTolerance, overlap; each must be given low end
  // first.
  return !(a2 - PointTolerance > b1 || a1 - PointTolerance > b2);
}

void OrderPair(double a, double b, double* lo, double* hi) {
  if (a >= b) {
    *lo = b;
    *hi = a;
  } else {
    *lo = a;
    *hi = b;
  }
}

double* CopyDoubles(const double* src, int n, double* dst) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
  return dst;
}

void SwapDoubles(double* a, double* b, int n) {
  for (int i = 0; i < n; ++i) {
    const double t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

double MaxAbs(const double* values, int n) {
  // No array counts as 1, but an empty one gives 0; fmax passes over NaN entries.
  if (!values) return 1.0;
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::fmax(m, std::fabs(values[i]));
  return m;
}
