/*
 * Plain 2-D vector arithmetic, from sums and products up to angles, rotations, mirroring and
 * position relative to a line. Results are written through MakePoint2, whose coordinates arrive by
 * value; both are therefore computed before the destination changes, which is why it may be one of
 * the sources. Where several steps are needed, the intermediate vectors are locals.
 */
#include "geometry/base/point2.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/numeric.h"
#include "geometry/base/tolerances.h"

Point2* MakePoint2(double x, double y, Point2* out) {
  out->x = x;
  out->y = y;
  return out;
}

Point2* NewPoint2(double x, double y) {
  auto* p = static_cast<Point2*>(KernelAlloc(sizeof(Point2)));
  if (p) MakePoint2(x, y, p);
  return p;
}

void FreePoint2(Point2* p) { KernelFree(p); }

Point2* CopyPoint2(const Point2* p, Point2* out) { return MakePoint2(p->x, p->y, out); }

Point2* ZeroPoint2(Point2* out) { return MakePoint2(0, 0, out); }

Point2* AddVectors(const Point2* u, const Point2* v, Point2* out) {
  return MakePoint2(u->x + v->x, u->y + v->y, out);
}

Point2* SubVectors(const Point2* p, const Point2* q, Point2* out) {
  return MakePoint2(p->x - q->x, p->y - q->y, out);
}

Point2* NegateVector(const Point2* u, Point2* out) { return MakePoint2(-u->x, -u->y, out); }

Point2* ScaleVector(double s, const Point2* u, Point2* out) {
  return MakePoint2(s * u->x, s * u->y, out);
}

Point2* AddScaledVector(const Point2* p, double s, const Point2* u, Point2* out) {
  return MakePoint2(p->x + s * u->x, p->y + s * u->y, out);
}

Point2* CombineVectors(double s, const Point2* u, double t, const Point2* v, Point2* out) {
  return MakePoint2(s * u->x + t * v->x, s * u->y + t * v->y, out);
}

Point2* AddTwoScaledVectors(const Point2* p, double s, const Point2* u, double t, const Point2* v,
                            Point2* out) {
  return MakePoint2(p->x + s * u->x + t * v->x, p->y + s * u->y + t * v->y, out);
}

Point2* LerpPoints(const Point2* p, const Point2* q, double t, Point2* out) {
  return MakePoint2((1 - t) * p->x + t * q->x, (1 - t) * p->y + t * q->y, out);
}

Point2* MidPoint(const Point2* p, const Point2* q, Point2* out) {
  return MakePoint2((p->x + q->x) / 2, (p->y + q->y) / 2, out);
}

Point2* PerpRight(const Point2* u, Point2* out) { return MakePoint2(u->y, -u->x, out); }

// Positive s moves to the right of u, by s times u's length: from (0, 0) with s = 2 and u = (1, 0)
// the result is (0, -2).
Point2* OffsetAlongPerp(const Point2* p, double s, const Point2* u, Point2* out) {
  return MakePoint2(p->x + s * u->y, p->y - s * u->x, out);
}

double DotProduct(const Point2* u, const Point2* v) { return u->x * v->x + u->y * v->y; }

// Positive when v lies counter-clockwise of u: (1, 0) and (0, 1) give 1.
double CrossProduct(const Point2* u, const Point2* v) { return u->x * v->y - u->y * v->x; }

double VectorLength(const Point2* u) { return std::hypot(u->x, u->y); }

double VectorLength2(const Point2* u) { return u->x * u->x + u->y * u->y; }

double ManhattanLength(const Point2* u) { return std::fabs(u->x) + std::fabs(u->y); }

double Point2Distance(const Point2* p, const Point2* q) { return std::hypot(p->x - q->x, p->y - q->y); }

double Point2DistanceSquared(const Point2* p, const Point2* q) {
  const double dx = q->x - p->x;
  const double dy = q->y - p->y;
  return dx * dx + dy * dy;
}

double ManhattanDistance(const Point2* p, const Point2* q) {
  return std::fabs(p->x - q->x) + std::fabs(p->y - q->y);
}

// Each axis is tested by itself, so points may differ by the full tolerance in both x and y.
bool PointsEqual(const Point2* p, const Point2* q) {
  return std::fabs(p->x - q->x) <= PointTolerance && std::fabs(p->y - q->y) <= PointTolerance;
}

bool IsZeroVector(const Point2* u) {
  return std::fabs(u->x) <= PointTolerance && std::fabs(u->y) <= PointTolerance;
}

bool NormalizeVector(const Point2* u, Point2* out) {
  const double m = std::fabs(u->x) + std::fabs(u->y);
  if (m <= ParamResolution) return false;
  // After this division the larger component is between 0.5 and 1, so the length is well scaled.
  // (3, 4) becomes (3/7, 4/7) with length 5/7, then (0.6, 0.8).
  const double x = u->x / m;
  const double y = u->y / m;
  const double len = std::hypot(x, y);
  MakePoint2(x / len, y / len, out);
  return true;
}

bool ScaleByManhattanLength(const Point2* u, Point2* out) {
  const double m = std::fabs(u->x) + std::fabs(u->y);
  if (m <= PointTolerance) return false;
  MakePoint2(u->x / m, u->y / m, out);
  return true;
}

bool AreParallel(const Point2* u, const Point2* v) {
  // The bound grows with both vectors, so the test measures direction and not size. Opposite
  // directions count as parallel, and so does a zero vector with anything.
  return std::fabs(CrossProduct(u, v)) <= ManhattanLength(u) * ParamResolution * ManhattanLength(v);
}

double SinBetween(const Point2* u, const Point2* v) {
  // Both vectors must be non-zero, here and in CosBetween.
  return CrossProduct(u, v) / (VectorLength(u) * VectorLength(v));
}

double CosBetween(const Point2* u, const Point2* v) {
  return DotProduct(u, v) / (VectorLength(u) * VectorLength(v));
}

double AngleBetween(const Point2* u, const Point2* v) {
  // Cross and dot product are the sine and cosine times the same factor, so no division is needed.
  // From (1, 0) to (0, -1) they are -1 and 0, giving 3pi/2.
  return AngleOfVector(CrossProduct(u, v), DotProduct(u, v));
}

double DirectionAngle(const Point2* u) {
  Point2 n;
  // Normalizing first keeps a short vector's components from being counted as zero by
  // AngleOfVector. A vector too short to normalize gets angle 0.
  if (!NormalizeVector(u, &n)) return 0;
  return AngleOfVector(n.y, n.x);
}

bool IsInsideAngle(const Point2* u, const Point2* v, const Point2* p) {
  // The sign of uv tells which way the angle below pi opens, and p must lie strictly inside it.
  // For u = (1, 0) and v = (0, 1), (1, 1) is inside and (1, -1) is not. Parallel u and v accept
  // every p.
  const double uv = CrossProduct(u, v);
  if (uv > 0) return CrossProduct(u, p) > 0 && CrossProduct(p, v) > 0;
  if (uv < 0) return CrossProduct(u, p) < 0 && CrossProduct(p, v) < 0;
  return true;
}

Point2* RotateVector(const Point2* u, double angle, Point2* out) {
  return RotateVectorCS(u, std::cos(angle), std::sin(angle), out);
}

Point2* RotateVectorCS(const Point2* u, double c, double s, Point2* out) {
  return MakePoint2(u->x * c - u->y * s, u->x * s + u->y * c, out);
}

Point2* RotatePoint2(const Point2* p, const Point2* centre, double angle, Point2* out) {
  return RotatePoint2CS(p, centre, std::cos(angle), std::sin(angle), out);
}

Point2* RotatePoint2CS(const Point2* p, const Point2* centre, double c, double s, Point2* out) {
  Point2 d;
  SubVectors(p, centre, &d);
  RotateVectorCS(&d, c, s, &d);
  return AddVectors(centre, &d, out);
}

Point2* MirrorPoint(const Point2* p, const Point2* q, const Point2* n, Point2* out) {
  Point2 d;
  SubVectors(p, q, &d);
  // The dot product is p's signed distance from the line; going back twice that far lands on the
  // mirror image. With q = (0, 0) and n = (0, 1), (3, 5) becomes (3, -5).
  return AddScaledVector(p, -2 * DotProduct(&d, n), n, out);
}

double ProjectionParam(const Point2* p, const Point2* q, const Point2* r, Point2* foot) {
  Point2 e, w;
  SubVectors(q, p, &e);
  SubVectors(r, p, &w);
  // p and q must differ. For p = (0, 0), q = (4, 0), r = (1, 3) this is 4 / 16 = 0.25, with the
  // foot at (1, 0).
  const double t = DotProduct(&e, &w) / VectorLength2(&e);
  if (foot) AddScaledVector(p, t, &e, foot);
  return t;
}

int SideOfLine(const Point2* p, const Point2* q, const Point2* u) {
  Point2 d;
  SubVectors(p, q, &d);
  // Positive means p is to the right of direction u through q. The value grows with u's length, so
  // the tolerance is a distance only for a unit u.
  const double c = CrossProduct(&d, u);
  if (c > PointTolerance) return 1;
  if (c < -PointTolerance) return -1;
  return 0;
}

void LocalCoords(const Point2* o, const Point2* p, const Point2* r, double* along, double* across) {
  Point2 e, w;
  SubVectors(p, o, &e);
  SubVectors(r, o, &w);
  // Dividing by the squared length makes o to p the unit of both results. With o = (0, 0), p = (2,
  // 0), r = (1, 1), along and across are both 0.5; across is positive to the left.
  const double ee = DotProduct(&e, &e);
  *along = DotProduct(&e, &w) / ee;
  *across = CrossProduct(&e, &w) / ee;
}
