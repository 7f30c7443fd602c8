/*
 * Straight segments as plain pairs of end points, read as P(t) running linearly from the first end
 * at t = 0 to the second at t = 1. Records come from a pool private to this code, and creating or
 * duplicating passes on a null from it. Editing operations take a source and a destination, work
 * out both new ends, then store them through one helper and return the destination. Evaluation,
 * projection and the point test do not clamp t themselves, so ranges beyond 0..1 address the
 * carrier line.
 */
#include "geometry/curves/line_seg.h"

#include <cmath>

#include "geometry/base/record_pool.h"
#include "geometry/base/tolerances.h"

namespace {

// Nothing sets a cache size, so every record goes straight to the allocator;
// the pool is kept for the live count and for callers that want reuse.
RecordPool g_segPool{nullptr, 0, 0, sizeof(LineSeg)};

Point2 SegStartOf(const LineSeg* s) { return {s->x1, s->y1}; }
Point2 SegEndOf(const LineSeg* s) { return {s->x2, s->y2}; }

// Takes the points by value, so both are complete before the first field of dst is written; this
// lets dst be the source segment itself.
void SetEnds(LineSeg* dst, Point2 a, Point2 b) {
  dst->x1 = a.x;
  dst->y1 = a.y;
  dst->x2 = b.x;
  dst->y2 = b.y;
}

// Tested per axis, so a diagonal segment of up to about 1.41 times PointTolerance still counts as
// a point.
bool IsPointLike(const LineSeg* s) {
  return std::fabs(s->x2 - s->x1) <= PointTolerance && std::fabs(s->y2 - s->y1) <= PointTolerance;
}

}  // namespace

LineSeg* AllocLineSeg() {
  return static_cast<LineSeg*>(PoolTake(g_segPool));
}

void FreeLineSeg(LineSeg* seg) { PoolGive(g_segPool, seg, nullptr); }

void SetLineSegCacheSize(int n) { g_segPool.cacheSize = n; }

// Null when the pool yields no record; the caller hands the result back through FreeLineSeg.
LineSeg* NewLineSeg(const Point2* start, const Point2* end) {
  LineSeg* seg = AllocLineSeg();
  return seg ? SetLineSegPoints(start, end, seg) : nullptr;
}

LineSeg* SetLineSegPoints(const Point2* start, const Point2* end, LineSeg* dst) {
  SetEnds(dst, *start, *end);
  return dst;
}

LineSeg* DuplicateLineSeg(const LineSeg* seg) {
  LineSeg* copy = AllocLineSeg();
  return copy ? CopyLineSeg(seg, copy) : nullptr;
}

LineSeg* CopyLineSeg(const LineSeg* src, LineSeg* dst) {
  *dst = *src;
  return dst;
}

// The vector is the derivative by t, not a unit vector: from (0, 0) to (4, 2), t = 0.25 gives the
// point (1, 0.5) and the vector (4, 2). Either output may be null.
bool EvalLineSeg(const LineSeg* seg, double t, Point2* point, Point2* vector) {
  const double dx = seg->x2 - seg->x1, dy = seg->y2 - seg->y1;
  if (point) *point = {seg->x1 + t * dx, seg->y1 + t * dy};
  if (vector) *vector = {dx, dy};
  return true;
}

// Needs room for n + 1 entries: the point, the constant first derivative, then zeros. A negative n
// writes nothing.
bool EvalLineSegDerivs(const LineSeg* seg, double t, int n, Point2* out) {
  if (n < 0) return true;
  EvalLineSeg(seg, t, &out[0], n >= 1 ? &out[1] : nullptr);
  for (int k = 2; k <= n; ++k) out[k] = {0.0, 0.0};
  return true;
}

double LineSegParamOfPoint(const LineSeg* seg, const Point2* p, Point2* foot) {
  if (IsPointLike(seg)) {
    if (foot) *foot = SegStartOf(seg);
    return 0.0;
  }
  const double dx = seg->x2 - seg->x1, dy = seg->y2 - seg->y1;
  // Dot product with the direction over its squared length: for (0, 0) to (4, 0) and p = (1, 3)
  // this is 4 / 16 = 0.25. The point-like test above keeps the divisor away from zero.
  const double t = ((p->x - seg->x1) * dx + (p->y - seg->y1) * dy) / (dx * dx + dy * dy);
  if (foot) *foot = {seg->x1 + t * dx, seg->y1 + t * dy};
  return t;
}

// Signed: the result is negative when b is less than a.
double LineSegLength(const LineSeg* seg, double a, double b) {
  return std::hypot(seg->x2 - seg->x1, seg->y2 - seg->y1) * (b - a);
}

LineSeg* ReverseLineSeg(const LineSeg* src, LineSeg* dst) {
  const Point2 a = SegStartOf(src), b = SegEndOf(src);
  SetEnds(dst, b, a);
  return dst;
}

LineSeg* OffsetLineSeg(const LineSeg* src, double dist, LineSeg* dst) {
  // A segment too short to normalise keeps its raw difference vector, which
  // moves it by a negligible amount instead of dividing by almost nothing.
  Point2 u{src->x2 - src->x1, src->y2 - src->y1};
  NormalizeVector(&u, &u);
  // (u.y, -u.x) is the direction turned a quarter to the right: for u = (1, 0) and dist = 2 the
  // shift is (0, -2).
  const double mx = dist * u.y, my = -dist * u.x;
  SetEnds(dst, {src->x1 + mx, src->y1 + my}, {src->x2 + mx, src->y2 + my});
  return dst;
}

void LineSegChord(const LineSeg* seg, double a, double b, Point2* p, Point2* q, double* bulge) {
  EvalLineSeg(seg, a, p, nullptr);
  EvalLineSeg(seg, b, q, nullptr);
  *bulge = 0.0;
}

// A straight piece has its extremes at its ends, so two points are enough, and a and b may come in
// either order.
Box2* LineSegBox(const LineSeg* seg, double a, double b, Box2* box) {
  Point2 p;
  EvalLineSeg(seg, a, &p, nullptr);
  SetBoxToPoint(box, &p);
  EvalLineSeg(seg, b, &p, nullptr);
  ExtendBoxByPoint(box, &p);
  return box;
}

bool TestPointOnLineSeg(const LineSeg* seg, double a, double b, const Point2* p, double tol,
                        double* param, double* dist) {
  const double dx = seg->x2 - seg->x1, dy = seg->y2 - seg->y1;
  const double dd = dx * dx + dy * dy;
  if (dd == 0.0) {
    // A segment of no length is its start point; the parameter test has
    // nothing to divide by, so only the distance decides.
    const double h = std::hypot(p->x - seg->x1, p->y - seg->y1);
    // Written before the distance test, here and in the general case below, so param can change
    // although the result is false; dist is written on success only.
    if (param) *param = a;
    if (h > tol) return false;
    if (dist) *dist = h;
    return true;
  }
  const double t = ((p->x - seg->x1) * dx + (p->y - seg->y1) * dy) / dd;
  // The distance tolerance becomes a parameter tolerance through the
  // dominant component of the direction.
  const double dk = std::fabs(dy) < std::fabs(dx) ? dx : dy;
  // For a direction (10, 1) and tol = 0.01 the slack is 0.001. The dominant component never
  // exceeds the length, so the slack covers at least tol along the line; the distance test then
  // decides.
  const double g = tol / std::fabs(dk);
  if (t < a - g || t > b + g) return false;
  if (param) *param = t;
  const double h = std::hypot(p->x - (seg->x1 + t * dx), p->y - (seg->y1 + t * dy));
  if (h > tol) return false;
  if (dist) *dist = h;
  return true;
}

LineSeg* TranslateLineSeg(const LineSeg* src, const Point2* v, LineSeg* dst) {
  SetEnds(dst, {src->x1 + v->x, src->y1 + v->y}, {src->x2 + v->x, src->y2 + v->y});
  return dst;
}

// Scales about the origin first and adds v afterwards, so v itself is not scaled.
LineSeg* ScaleLineSeg(const LineSeg* src, const Point2* v, double s, LineSeg* dst) {
  SetEnds(dst, {s * src->x1 + v->x, s * src->y1 + v->y}, {s * src->x2 + v->x, s * src->y2 + v->y});
  return dst;
}

LineSeg* MirrorLineSeg(const LineSeg* src, const Point2* q, const Point2* n, LineSeg* dst) {
  Point2 a = SegStartOf(src), b = SegEndOf(src);
  MirrorPoint(&a, q, n, &a);
  MirrorPoint(&b, q, n, &b);
  SetEnds(dst, a, b);
  return dst;
}

LineSeg* RotateLineSeg(const LineSeg* src, const Point2* c, double cosA, double sinA, LineSeg* dst) {
  Point2 a = SegStartOf(src), b = SegEndOf(src);
  RotatePoint2CS(&a, c, cosA, sinA, &a);
  RotatePoint2CS(&b, c, cosA, sinA, &b);
  SetEnds(dst, a, b);
  return dst;
}

LineSeg* TransformLineSeg(const LineSeg* src, const AffineTransform* m, LineSeg* dst) {
  Point2 a = SegStartOf(src), b = SegEndOf(src);
  AffineMapPoint(m, &a, &a);
  AffineMapPoint(m, &b, &b);
  SetEnds(dst, a, b);
  return dst;
}
