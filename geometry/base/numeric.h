#pragma once

// Small numeric routines of the geometry kernel: polynomial roots (also in
// Bernstein form), a 3-by-3 solver, binomial coefficients, the angle of a
// vector and the closed formulas that relate a bulge arc's parameter, angle
// and bulge. All tests against zero use the kernel tolerances.

// Roots of a*t + b = 0. Result 1 (root written), 0 (no root, root left
// untouched) or -1 (every t solves). multiplicity is optional.
int SolveLinear(double a, double b, double* root, int* multiplicity);

// Real roots of a*t^2 + b*t + c = 0 in increasing order. Result 0, 1 or 2
// roots; -1 when all coefficients vanish.
int SolveQuadratic(double a, double b, double c, double roots[2], int multiplicities[2]);

// Roots of a(1-t)^2 + 2b t(1-t) + c t^2 = 0; result codes as SolveQuadratic.
int SolveBernsteinQuadratic(double a, double b, double c, double roots[2], int multiplicities[2]);

// x := m^-1 * rhs by Cramer's rule (m row-major); false when |det m| is at
// most PointTolerance.
bool Solve3x3(const double m[9], const double rhs[3], double x[3]);

// Row i (0 <= i < n) of the n-by-n table gets binom(i, 0) .. binom(i, i);
// entries beyond the diagonal are left unwritten.
void BuildBinomialTable(int n, double* table);

// Direction angle of (x, y) in [0, 2pi); the y component comes first. Near
// zero components count as zero, and an angle just below zero (within
// ParamResolution) is returned unchanged rather than wrapped.
double AngleOfVector(double y, double x);

double SweepOfBulge(double b);
double HalfArcBulge(double b);
double SubArcBulge(double b, double t1, double t2);
double ArcAngleAtParam(double t, double b);
double ArcParamAtAngle(double theta, double b);

bool RangesOverlap(double a1, double b1, double a2, double b2);
void OrderPair(double a, double b, double* lo, double* hi);
double* CopyDoubles(const double* src, int n, double* dst);
void SwapDoubles(double* a, double* b, int n);
double MaxAbs(const double* values, int n);
