#pragma once

#include "geometry/base/point2.h"

// Derivative calculus for rational curves and offset curves.

// H holds n + 1 homogeneous derivatives as (x, y, w) triples; Q[0..n] gets
// the derivatives of (x/w, y/w). False when |w0| <= ParamResolution or the
// scratch table cannot be allocated.
bool RationalCurveDerivs(const double* H, int n, Point2* Q);

// Derivatives of c0 + c1 t + c2 t^2 for each of x, y, w into out[(k * 3) + i].
// Orders 0 to 2 are always written (out must hold at least three orders);
// orders 3..n are zero.
void QuadraticDerivs3(const double c0[3], const double c1[3], const double c2[3], double t, int n,
                      double* out);

// Derivatives s[0..n] of the speed |P'| from V[k] = P^(k+1); binomial is a
// table of BuildBinomialTable(n + 1). False when |V[0]| <= ParamResolution.
bool SpeedDerivs(const Point2* V, const double* binomial, int n, double* s);

// Derivatives N[0..n] of the unit right normal (y', -x') / |P'| from the
// curve derivatives D[0..n+1].
bool UnitNormalDerivs(const Point2* D, int n, Point2* N);

// Derivatives of P + d N from the curve derivatives D[0..n+1].
bool OffsetCurveDerivs(const Point2* D, double d, int n, Point2* out);
