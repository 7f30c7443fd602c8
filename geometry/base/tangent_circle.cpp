/*
 * Finds a circle tangent to three curves by Newton iteration, and the circle through three points
 * directly. Each Newton pass evaluates the point and first two derivatives of the three curves
 * through tables indexed by kind, fills a 6 by 7 matrix, and lets GaussJordanSolve replace its
 * last column by the correction to the six unknowns. CircleThrough3Points instead sets up two
 * linear equations for Solve2x2 and falls back to simple centres when they have no unique
 * solution.
 */
#include "geometry/base/tangent_circle.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr int kMaxCorrections = 20;
constexpr double kTangencyBound = 0.001;
constexpr double kPivotEps = 1e-14;
constexpr int kUnsetCode = -999;

struct Vec3 {
  double x, y, z;
};

using Evaluator = Vec3 (*)(const TangentSolverCurve&, double t);

Vec3 LinePoint(const TangentSolverCurve& c, double t) {
  return {c.p[0] + t * c.u[0], c.p[1] + t * c.u[1], c.p[2] + t * c.u[2]};
}
Vec3 LineFirst(const TangentSolverCurve& c, double) { return {c.u[0], c.u[1], c.u[2]}; }
Vec3 LineSecond(const TangentSolverCurve&, double) { return {0, 0, 0}; }

double ArcAngle(const TangentSolverCurve& c, double t) { return c.angle0 + (c.angle1 - c.angle0) * t; }

Vec3 ArcPoint(const TangentSolverCurve& c, double t) {
  const double th = ArcAngle(c, t), co = std::cos(th), si = std::sin(th), R = c.radius;
  return {c.p[0] + R * (co * c.u[0] + si * c.v[0]), c.p[1] + R * (co * c.u[1] + si * c.v[1]),
          c.p[2] + R * (co * c.u[2] + si * c.v[2])};
}

// Derivative by t, not by angle, so the chain rule adds the factor angle1 - angle0; ArcSecond has
// it squared.
Vec3 ArcFirst(const TangentSolverCurve& c, double t) {
  const double th = ArcAngle(c, t), co = std::cos(th), si = std::sin(th);
  const double k = c.radius * (c.angle1 - c.angle0);
  return {k * (-si * c.u[0] + co * c.v[0]), k * (-si * c.u[1] + co * c.v[1]),
          k * (-si * c.u[2] + co * c.v[2])};
}

Vec3 ArcSecond(const TangentSolverCurve& c, double t) {
  const double th = ArcAngle(c, t), co = std::cos(th), si = std::sin(th);
  const double d = c.angle1 - c.angle0;
  const double k = c.radius * d * d;
  return {k * (-co * c.u[0] - si * c.v[0]), k * (-co * c.u[1] - si * c.v[1]),
          k * (-co * c.u[2] - si * c.v[2])};
}

// Indexed by kind: 0 line, 1 arc, 2 line.
constexpr Evaluator kPoint[3] = {LinePoint, ArcPoint, LinePoint};
constexpr Evaluator kFirst[3] = {LineFirst, ArcFirst, LineFirst};
constexpr Evaluator kSecond[3] = {LineSecond, ArcSecond, LineSecond};

bool KnownKind(const TangentSolverCurve* c) { return c->kind >= 0 && c->kind <= 2; }

}  // namespace

int SolveTangentCircle(const TangentSolverCurve* curve1, const TangentSolverCurve* curve2,
                       const TangentSolverCurve* curve3, double* radius, Point2* centre, double* t1,
                       double* t2, double* t3, double tol, int* code) {
  const TangentSolverCurve* curves[3] = {curve1, curve2, curve3};
  // The order of the unknowns is also the column order of J: r, centre x, centre y, then one
  // parameter per curve.
  double X[6] = {*radius, centre->x, centre->y, *t1, *t2, *t3};
  int result = kTangentNotConverged;
  // A kind outside the evaluator tables has no geometry to solve against.
  if (!KnownKind(curve1) || !KnownKind(curve2) || !KnownKind(curve3)) result = kTangentSingular;

  for (int pass = 0; pass < kMaxCorrections && result == kTangentNotConverged; ++pass) {
    const double r = X[0], cx = X[1], cy = X[2];
    double F[3], G[3];
    double J[6][7] = {};
    for (int k = 0; k < 3; ++k) {
      const TangentSolverCurve& c = *curves[k];
      const double t = X[3 + k];
      const Vec3 P = kPoint[c.kind](c, t), D = kFirst[c.kind](c, t), S = kSecond[c.kind](c, t);
      const double ex = P.x - cx, ey = P.y - cy;
      const double along = ex * D.x + ey * D.y;
      // F is zero when the curve point lies on the circle, G when the radius to it is
      // perpendicular to the curve.
      F[k] = r * r - (ex * ex + ey * ey);
      G[k] = along;
      double* rowF = J[k];
      rowF[0] = 2 * r;
      rowF[1] = 2 * ex;
      rowF[2] = 2 * ey;
      rowF[3 + k] = -2 * along;
      rowF[6] = -F[k];
      double* rowG = J[3 + k];
      rowG[1] = -D.x;
      rowG[2] = -D.y;
      rowG[3 + k] = ex * S.x + ey * S.y + D.x * D.x + D.y * D.y;
      rowG[6] = -G[k];
    }
    bool converged = true;
    // The negated test makes a NaN residual count as not converged.
    for (int k = 0; k < 3; ++k)
      if (!(std::fabs(F[k]) < tol && std::fabs(G[k]) < kTangencyBound)) converged = false;
    if (converged) {
      result = kTangentOutsideRange;
      if (X[3] >= 0 && X[3] <= 1 && X[4] >= 0 && X[4] <= 1 && X[5] >= 0 && X[5] <= 1)
        result = kTangentConverged;
      // F contains r only squared, so -5 fits as well as 5; the sign is therefore checked
      // separately and overrides the range result.
      if (r <= 0) result = kTangentNonPositive;
      break;
    }
    double det;
    if (GaussJordanSolve(&J[0][0], 6, 7, &det, kPivotEps) != 0) {
      result = kTangentSingular;
      break;
    }
    for (int i = 0; i < 6; ++i) X[i] += J[i][6];
  }

  *radius = X[0];
  centre->x = X[1];
  centre->y = X[2];
  *t1 = X[3];
  *t2 = X[4];
  *t3 = X[5];
  if (code) *code = result;
  return result;
}

// Each pivot column is cleared above and below the pivot, so no back substitution follows. The
// matrix is overwritten, and after a return of -1 it is left partly reduced.
int GaussJordanSolve(double* a, int n, int m, double* det, double eps) {
  int code = kUnsetCode;
  eps = std::fabs(eps);
  double d = 1;
  auto at = [&](int row, int col) -> double& { return a[row * m + col]; };
  auto overflowed = [](double v) { return std::fabs(v) > DBL_MAX; };
  for (int i = 0; i < n; ++i) {
    int h = i;
    for (int k = i + 1; k < n; ++k)
      if (std::fabs(at(k, i)) > std::fabs(at(h, i))) h = k;
    if (std::fabs(at(h, i)) < eps) return -1;
    if (h != i) {
      d = -d;
      for (int j = 0; j < m; ++j) std::swap(at(i, j), at(h, j));
    }
    d *= at(i, i);
    // d stays 0 from here on, while the elimination continues and still delivers the solution
    // column.
    if (overflowed(d)) {
      code = 1;
      d = 0;
    }
    // Copied first, since the loop overwrites at(i, i); f below is copied for the same reason.
    const double pivot = at(i, i);
    for (int j = 0; j < m; ++j) at(i, j) /= pivot;
    for (int k = 0; k < n; ++k) {
      if (k == i) continue;
      const double f = at(k, i);
      for (int j = 0; j < m; ++j) at(k, j) -= f * at(i, j);
    }
  }
  if (code == kUnsetCode) code = 0;
  if (overflowed(d)) {
    code = 1;
    d = 0;
  }
  *det = d;
  return code;
}

// Cramer's rule. For x + y - 3 = 0 and x - y - 1 = 0, det is -2 and the result is x = 2, y = 1.
// When 0 is returned, x and y are not written.
int Solve2x2(double a, double b, double c, double d, double e, double f, double* x, double* y,
             double eps) {
  const double det = a * e - b * d;
  if (std::fabs(det) < eps) return 0;
  *x = -(e * c - b * f) / det;
  *y = -(a * f - d * c) / det;
  return 1;
}

int CircleThrough3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                         double* cx, double* cy, double* r, double g) {
  const double s1 = x1 * x1 + y1 * y1;
  // Subtracting the circle equations of points 1 and 2, and of 1 and 3, removes the squares of the
  // centre. For (0,0), (2,0), (0,2) this leaves 4 cx - 4 = 0 and 4 cy - 4 = 0, so the centre is
  // (1,1).
  if (!Solve2x2(2 * (x2 - x1), 2 * (y2 - y1), s1 - (x2 * x2 + y2 * y2), 2 * (x3 - x1),
                2 * (y3 - y1), s1 - (x3 * x3 + y3 * y3), cx, cy, 1e-15)) {
    auto sq = [](double dx, double dy) { return dx * dx + dy * dy; };
    const double d12 = sq(x2 - x1, y2 - y1), d13 = sq(x3 - x1, y3 - y1), d23 = sq(x3 - x2, y3 - y2);
    const double w = g * g;
    if (d12 <= w && d13 <= w && d23 <= w) {
      *cx = (x1 + x2 + x3) / 3;
      *cy = (y1 + y2 + y3) / 3;
    } else if (d12 <= w) {
      *cx = (x1 + x3) / 2;
      *cy = (y1 + y3) / 2;
    } else if (d13 <= w) {
      *cx = (x1 + x2) / 2;
      *cy = (y1 + y2) / 2;
    } else if (d23 <= w) {
      *cx = (x1 + x3) / 2;
      *cy = (y1 + y3) / 2;
    } else {
      // Three separate points practically on a line: there is no circle, and no output is written.
      return 0;
    }
  }
  *r = std::hypot(x1 - *cx, y1 - *cy);
  return 1;
}
