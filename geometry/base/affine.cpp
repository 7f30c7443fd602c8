/*
 * Builds, applies, composes and fits plane maps of the form x' = a*x + b*y + tx, y' = c*x + d*y +
 * ty. Initialiser lists give the fields row by row: a, b, tx, c, d, ty. Functions that produce a
 * transform fill the caller's struct and return it, so calls can be nested.
 */
#include "geometry/base/affine.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/numeric.h"
#include "geometry/base/tolerances.h"

AffineTransform* NewAffineTransform() {
  auto* m = static_cast<AffineTransform*>(KernelAlloc(sizeof(AffineTransform)));
  // A new transform starts as the identity; a failed allocation is returned as null.
  if (m) SetAffineIdentity(m);
  return m;
}

void FreeAffineTransform(AffineTransform* m) { KernelFree(m); }

AffineTransform* SetAffineIdentity(AffineTransform* m) {
  *m = {1, 0, 0, 0, 1, 0};
  return m;
}

AffineTransform* CopyAffineTransform(const AffineTransform* src, AffineTransform* dst) {
  *dst = *src;
  return dst;
}

Point2* AffineMapPoint(const AffineTransform* m, const Point2* p, Point2* out) {
  return MakePoint2(m->a * p->x + m->b * p->y + m->tx, m->c * p->x + m->d * p->y + m->ty, out);
}

// Leaves out tx and ty, so a pure translation does not change a vector.
Point2* AffineMapVector(const AffineTransform* m, const Point2* u, Point2* out) {
  return MakePoint2(m->a * u->x + m->b * u->y, m->c * u->x + m->d * u->y, out);
}

Point2* AffineTranslation(const AffineTransform* m, Point2* out) { return MakePoint2(m->tx, m->ty, out); }

double AffineDeterminant(const AffineTransform* m) { return m->a * m->d - m->b * m->c; }

bool IsOrientationPreserving(const AffineTransform* m) { return AffineDeterminant(m) > 0; }

// Compares the columns (a, c) and (b, d): equal squared lengths and a zero dot product, within a
// limit that scales with the matrix. Mirror images pass as well.
bool IsConformal(const AffineTransform* m) {
  const double f = m->a * m->a + m->c * m->c;
  const double g = m->b * m->b + m->d * m->d;
  const double limit = (f + g) * ParamResolution;
  return std::fabs(f - g) <= limit && std::fabs(m->a * m->b + m->c * m->d) <= limit;
}

AffineTransform* ComposeAffine(const AffineTransform* s, const AffineTransform* m,
                               AffineTransform* out) {
  // The result applies s first, then m. It is built in a local because out may be s or m, as in
  // the two functions below.
  const AffineTransform r = {m->a * s->a + m->b * s->c,         m->a * s->b + m->b * s->d,
                             m->a * s->tx + m->b * s->ty + m->tx, m->c * s->a + m->d * s->c,
                             m->c * s->b + m->d * s->d,         m->c * s->tx + m->d * s->ty + m->ty};
  *out = r;
  return out;
}

// A point goes through the old m first, then s.
AffineTransform* PreApplyAffine(AffineTransform* m, const AffineTransform* s) {
  return ComposeAffine(m, s, m);
}

// A point goes through s first, then the old m.
AffineTransform* PostApplyAffine(const AffineTransform* s, AffineTransform* m) {
  return ComposeAffine(s, m, m);
}

AffineTransform* AffineFromTranslation(const Point2* v, AffineTransform* out) {
  *out = {1, 0, v->x, 0, 1, v->y};
  return out;
}

// The translation keeps centre fixed: a quarter turn about (1, 0) gives tx = 1, ty = -1, taking
// (2, 0) to (1, 1).
AffineTransform* AffineFromRotation(const Point2* centre, double angle, AffineTransform* out) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  *out = {c, -s, centre->x - c * centre->x + s * centre->y,
          s, c,  centre->y - s * centre->x - c * centre->y};
  return out;
}

AffineTransform* AffineFromScale(const Point2* centre, double sx, double sy, AffineTransform* out) {
  *out = {sx, 0, (1 - sx) * centre->x, 0, sy, (1 - sy) * centre->y};
  return out;
}

// Least-squares fit taking each P[i] to Q[i + k], with Q's index wrapping round.
bool FitAffine(const Point2* P, const Point2* Q, int n, int k, AffineTransform* m) {
  double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0;
  double rx[3] = {0, 0, 0};
  double ry[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const Point2& p = P[i];
    // The second modulo handles negative k: with i = 0, k = -1, n = 4 the index is 3.
    const Point2& q = Q[((i + k) % n + n) % n];
    sxx += p.x * p.x;
    sxy += p.x * p.y;
    syy += p.y * p.y;
    sx += p.x;
    sy += p.y;
    rx[0] += p.x * q.x;
    rx[1] += p.y * q.x;
    rx[2] += q.x;
    ry[0] += p.x * q.y;
    ry[1] += p.y * q.y;
    ry[2] += q.y;
  }
  // Both rows share this matrix; it is singular when the points of P are collinear.
  const double normal[9] = {sxx, sxy, sx, sxy, syy, sy, sx, sy, static_cast<double>(n)};
  double first[3], second[3];
  // m is written only after both solves succeed.
  if (!Solve3x3(normal, rx, first) || !Solve3x3(normal, ry, second)) return false;
  *m = {first[0], first[1], first[2], second[0], second[1], second[2]};
  return true;
}
