#pragma once

#include "geometry/base/point2.h"

// Newton solver for a circle tangent to three lines or circular arcs. It is
// self-contained: it uses its own constants and none of the kernel
// tolerances, and it allocates nothing.

struct TangentSolverCurve {
  int kind;  // 0 line, 1 circular arc, 2 line (evaluated as 0)
  double p[3];  // a line's point at t = 0; an arc's centre
  double u[3];  // a line's direction (p + u at t = 1); an arc's first axis
  double v[3];  // an arc's second axis
  double radius;
  double angle0;  // an arc's angle at t = 0
  double angle1;  // an arc's angle at t = 1
};

// Result codes of SolveTangentCircle.
inline constexpr int kTangentConverged = 0;
inline constexpr int kTangentOutsideRange = 1;    // converged, a parameter outside 0..1
inline constexpr int kTangentNotConverged = -1;   // not within 20 corrections
inline constexpr int kTangentSingular = -2;       // no usable Newton step
inline constexpr int kTangentNonPositive = -3;    // converged with r <= 0

// radius, centre and t1..t3 are the start point on entry and the last
// iterate on return, whatever the code. tol bounds the residuals
// r^2 - |P - M|^2; the tangency residuals use the fixed bound 0.001.
int SolveTangentCircle(const TangentSolverCurve* curve1, const TangentSolverCurve* curve2,
                       const TangentSolverCurve* curve3, double* radius, Point2* centre, double* t1,
                       double* t2, double* t3, double tol, int* code);

// Solves the n equations whose augmented n-by-m matrix (m = n + 1, row-major)
// is a, with partial pivoting; the solution replaces the last column.
// Returns 0, 1 when the determinant overflowed (det then 0), or -1 when a
// pivot is below eps (det not written).
int GaussJordanSolve(double* a, int n, int m, double* det, double eps);

// Circle through three points; with collinear or coinciding points the
// centre falls back to a midpoint or the centroid of points closer than g.
int CircleThrough3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                         double* cx, double* cy, double* r, double g);

// a x + b y + c = 0 and d x + e y + f = 0; 0 when |a e - b d| < eps.
int Solve2x2(double a, double b, double c, double d, double e, double f, double* x, double* y,
             double eps);
