/*
 * Builds arcs stored as two end points and a bulge, the tangent of a quarter of the signed sweep,
 * then offsets, moves, turns and mirrors them. The geometry is worked out on ArcGeom records, and
 * the BulgeArc functions wrap that and look after the degenerate flag, which the geometry
 * functions leave alone. A degenerate arc stands for a point: it keeps a carrier arc whose centre
 * is that point, so that a later offset can grow a real arc from it. A full circle is stored as a
 * half circle with a parameter range up to 2.
 */
#include "geometry/curves/arc_construction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/base/tolerances.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The points and the bulge come in by value, so they are all read before the first write. That is
// what lets callers pass a destination that is also the source.
void SetArc(ArcGeom* dst, Point2 p, double b, Point2 q) {
  dst->x0 = p.x;
  dst->y0 = p.y;
  dst->b = b;
  dst->x1 = q.x;
  dst->y1 = q.y;
}

// Tests each axis by itself, so the tolerance region is a square and not a disc.
bool WithinPointTolerance(const Point2* p, const Point2* q) {
  return std::fabs(p->x - q->x) <= PointTolerance && std::fabs(p->y - q->y) <= PointTolerance;
}

Point2 RightNormal(Point2 u) { return {u.y, -u.x}; }

// A new record holding the geometry; null when memory is exhausted.
BulgeArc* NewFrom(const ArcGeom& g, bool degenerate) {
  BulgeArc* arc = AllocBulgeArc();
  if (!arc) return nullptr;
  SetArc(arc, {g.x0, g.y0}, g.b, {g.x1, g.y1});
  arc->degenerate = degenerate ? 1 : 0;
  return arc;
}

// The half-angle bulge of the turn from the unit direction u to the unit
// direction v: the arc that leaves along u and arrives along v.
double TurnBulge(Point2 u, Point2 v) {
  // With f = 1 + cos of the turn, sin / (f + sqrt(2f)) is the tangent of a quarter of the turn,
  // found without calling any angle function. From (1,0) to (0,1) f is 1 and the bulge is 1 /
  // 2.4142 = 0.4142, a left quarter turn; a right turn gives a negative value.
  const double f = u.x * v.x + u.y * v.y + 1.0;
  const double denom = std::sqrt(2.0 * f) + f;
  // A U-turn has no turning sense of its own; take the half circle
  // counter-clockwise, as the corner arc does, rather than 0/0.
  if (denom <= ParamResolution) return 1.0;
  return (u.x * v.y - u.y * v.x) / denom;
}

}  // namespace

// -------------------------------------------------------- ArcGeom constructors

ArcGeom* SetArcGeomFromCentre(const Point2* c, double radius, double startAngle, double sweep,
                              int direction, ArcGeom* dst) {
  // The sweep is a magnitude and the direction alone picks the sense. Around the origin with
  // radius 2, start angle 0, sweep π/2 and direction 1, the arc runs from (2,0) to (0,2) with
  // bulge tan(π/8) = 0.4142; any other direction ends it at (0,-2) with the bulge negated.
  const double endAngle = direction == 1 ? startAngle + sweep : startAngle - sweep;
  // The tangent grows without bound as the sweep nears a full turn, so a full circle must be cut
  // down before it gets here, as SetArcFromCentre does.
  const double b = std::tan(sweep / 4.0);
  SetArc(dst, {c->x + radius * std::cos(startAngle), c->y + radius * std::sin(startAngle)},
         direction == 1 ? b : -b,
         {c->x + radius * std::cos(endAngle), c->y + radius * std::sin(endAngle)});
  return dst;
}

ArcGeom* SetArcGeomFromEnds(const Point2* p0, const Point2* p1, double bulge, ArcGeom* dst) {
  SetArc(dst, *p0, bulge, *p1);
  return dst;
}

ArcGeom* SetStraightArcGeom(const Point2* p0, const Point2* p1, ArcGeom* dst) {
  SetArc(dst, *p0, 0.0, *p1);
  return dst;
}

// Bulge 1 is the counter-clockwise half from the rightmost to the leftmost point. The other half
// has no storage of its own: it is the complement, reached by the parameters from 1 to 2.
ArcGeom* SetCircleGeom(const Point2* c, double radius, ArcGeom* dst) {
  SetArc(dst, {c->x + radius, c->y}, 1.0, {c->x - radius, c->y});
  return dst;
}

// The stored half ends at the reflection of p through the centre, so p itself is parameter 0 of
// the circle.
ArcGeom* SetCircleGeomThroughPoint(const Point2* c, const Point2* p, ArcGeom* dst) {
  SetArc(dst, *p, 1.0, {2.0 * c->x - p->x, 2.0 * c->y - p->y});
  return dst;
}

ArcGeom* ArcGeomThrough(const Point2* s, const Point2* m, const Point2* e, ArcGeom* dst) {
  const Point2 start = *s, end = *e;
  // Stays 0, a straight piece, when the ends coincide or the middle point lies on the line of the
  // chord, even if it lies beyond one of the ends.
  double b = 0.0;
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double dd = dx * dx + dy * dy;
  if (dd > 0.0) {
    // Chord coordinates of the middle point, in chord lengths.
    const double px = m->x - start.x, py = m->y - start.y;
    const double u = (px * dx + py * dy) / dd;
    const double v = (dx * py - dy * px) / dd;
    if (std::fabs(v) > ParamResolution) {
      // |v| and q are in the ratio of the sine and cosine of half the sweep, and the next line
      // takes the tangent of half that angle. A middle point left of the chord means a clockwise
      // arc, hence the minus sign. For (0,0), (1,-1), (2,0): u = 0.5, v = -0.5, q = 0 and b = 0.5
      // / 0.5 = 1, the lower half circle run counter-clockwise.
      const double q = u * (1.0 - u) - v * v;
      b = -v / (std::sqrt(v * v + q * q) + q);
    }
  }
  SetArc(dst, start, b, end);
  return dst;
}

ArcGeom* TangentArcGeom(const Point2* s, const Point2* t, const Point2* e, ArcGeom* dst) {
  const Point2 start = *s, end = *e, tan = *t;
  // The straight join is written before any test, so a null return still leaves dst with the right
  // ends and bulge 0. ArcGeomAroundCentre relies on this.
  SetArc(dst, start, 0.0, end);
  if (WithinPointTolerance(&start, &end)) return nullptr;
  if (std::fabs(tan.x) <= PointTolerance && std::fabs(tan.y) <= PointTolerance) return nullptr;
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double cross = tan.x * dy - tan.y * dx;
  const double lengths = std::hypot(dx, dy) * std::hypot(tan.x, tan.y);
  const double denom = lengths + tan.x * dx + tan.y * dy;
  // A tangent pointing straight back at the start asks for a whole circle,
  // which no bulge can tell.
  if (denom <= ParamResolution * lengths) return nullptr;
  // The angle between tangent and chord is half the sweep, and sin / (1 + cos) is the tangent of
  // half of it. From (0,0) along (1,0) to (1,1): cross = 1, denom = 1.4142 + 1, bulge 0.4142, a
  // quarter circle. The length of the tangent cancels out.
  dst->b = cross / denom;
  return dst;
}

ArcGeom* ArcGeomAroundCentre(const Point2* s, const Point2* e, const Point2* c, int direction,
                             ArcGeom* dst) {
  const Point2 start = *s, end = *e, centre = *c;
  const Point2 p{start.x - centre.x, start.y - centre.y};
  const Point2 q{end.x - centre.x, end.y - centre.y};
  const double pp = p.x * p.x + p.y * p.y, qq = q.x * q.x + q.y * q.y;
  const bool ccw = direction == 1;
  if (std::fabs(pp - qq) > PointTolerance) {
    // The ends are not equally far from the centre: leave the start square
    // to its radius and end wherever the end point is.
    Point2 t = ccw ? Point2{-p.y, p.x} : Point2{p.y, -p.x};
    ScaleByManhattanLength(&t, &t);
    // A null result is dropped on purpose here: dst then already holds the straight join of the
    // two ends.
    TangentArcGeom(&start, &t, &end, dst);
    return dst;
  }
  const double g = p.x * q.x + p.y * q.y;
  Point2 middle;
  // For opposite ends p + q vanishes and gives no direction to the middle, so the start radius is
  // turned by a right angle instead, to the left for counter-clockwise. With p = (1,0) around the
  // origin the middle becomes (0,1).
  if (std::fabs(pp + g) <= ParamResolution * pp) {
    middle = ccw ? Point2{centre.x - p.y, centre.y + p.x} : Point2{centre.x + p.y, centre.y - p.x};
  } else {
    // (p + q)·k has the length of the radius and points at the middle of the
    // shorter way round; the other way is on the opposite side.
    double k = std::sqrt(pp / (2.0 * (pp + g)));
    // A positive cross product means the shorter way round is counter-clockwise. For p = (1,0), q
    // = (0,1) k is 0.7071 and the middle (0.7071, 0.7071); asked for clockwise, the sign flips and
    // the arc takes the long way through (-0.7071, -0.7071).
    if ((p.x * q.y - p.y * q.x > 0.0) != ccw) k = -k;
    middle = {centre.x + (p.x + q.x) * k, centre.y + (p.y + q.y) * k};
  }
  // If start and end are the very same point the chord is zero and ArcGeomThrough leaves bulge 0,
  // so this does not produce a full circle.
  return ArcGeomThrough(&start, &middle, &end, dst);
}

ArcGeom* ArcGeomAroundCorner(const Point2* c, double radius, const Point2* tin, const Point2* tout,
                             ArcGeom* dst) {
  Point2 u = *tin, w = *tout;
  NormalizeVector(&u, &u);
  NormalizeVector(&w, &w);
  const Point2 centre = *c;
  // Both ends lie on the right normals of their directions, at the given radius from the corner.
  const Point2 start{centre.x + radius * u.y, centre.y - radius * u.x};
  const Point2 end{centre.x + radius * w.y, centre.y - radius * w.x};
  const double d = u.x * w.x + u.y * w.y;
  const double k = u.x * w.y - u.y * w.x;
  double b;
  if (d >= 0.0) {
    b = TurnBulge(u, w);
  } else {
    // Beyond a right angle the arc is always taken counter-clockwise.
    const double f = 1.0 - d;
    // This is tan of a quarter of the turn counted from 0 to 2π, and f is above 1 here, so the
    // division holds. A U-turn gives (2 - 0) / 2 = 1. A right turn of 120 degrees gives (1.7321 +
    // 0.8660) / 1.5 = 1.7321, the 240 degree arc the other way round.
    b = (std::sqrt(2.0 * f) - k) / f;
  }
  SetArc(dst, start, b, end);
  return dst;
}

// ------------------------------------------------------- BulgeArc constructors

double SetArcFromCentre(const Point2* c, double radius, double startAngle, double sweep, int direction,
                        BulgeArc* dst) {
  const bool degenerate = std::fabs(radius) <= PointTolerance;
  if (degenerate) {
    // A carrier radius that keeps the carrier's chord well conditioned.
    radius = 0.05 * GetToleranceRatio() / std::max(std::fabs(std::sin(sweep / 2.0)), 0.01);
  }
  double rangeEnd = 1.0;
  // A full turn or more is stored as a half circle, bulge 1, and told apart by the range end 2. A
  // sweep of 3π/2 still fits in one stored arc, with bulge 2.4142 and range end 1.
  if (sweep >= kTwoPi - ParamResolution) {
    rangeEnd = 2.0;
    sweep = std::numbers::pi;
  }
  SetArcGeomFromCentre(c, radius, startAngle, sweep, direction, dst);
  dst->degenerate = degenerate ? 1 : 0;
  return rangeEnd;
}

BulgeArc* NewArcFromCentre(const Point2* c, double radius, double startAngle, double sweep,
                           int direction, double* rangeEnd) {
  BulgeArc* arc = AllocBulgeArc();
  if (!arc) return nullptr;
  const double end = SetArcFromCentre(c, radius, startAngle, sweep, direction, arc);
  // Without this value a caller cannot tell a full circle from a half one, since both are stored
  // with bulge 1.
  if (rangeEnd) *rangeEnd = end;
  return arc;
}

BulgeArc* SetArcFromEnds(const Point2* p0, const Point2* p1, double bulge, BulgeArc* dst) {
  SetArcGeomFromEnds(p0, p1, bulge, dst);
  dst->degenerate = 0;
  return dst;
}

BulgeArc* SetCircle(const Point2* c, double radius, BulgeArc* dst) {
  const bool degenerate = std::fabs(radius) <= PointTolerance;
  // The substitute radius gives a degenerate circle a chord and a centre to compute with; the flag
  // set below tells readers to treat it as a point.
  SetCircleGeom(c, degenerate ? 0.1 * GetToleranceRatio() : radius, dst);
  dst->degenerate = degenerate ? 1 : 0;
  return dst;
}

BulgeArc* NewCircle(const Point2* c, double radius) {
  BulgeArc* arc = AllocBulgeArc();
  return arc ? SetCircle(c, radius, arc) : nullptr;
}

BulgeArc* SetCircleThroughPoint(const Point2* c, const Point2* p, BulgeArc* dst) {
  if (WithinPointTolerance(c, p)) return SetCircle(c, 0.0, dst);
  SetCircleGeomThroughPoint(c, p, dst);
  dst->degenerate = 0;
  return dst;
}

BulgeArc* NewCircleThroughPoint(const Point2* c, const Point2* p) {
  BulgeArc* arc = AllocBulgeArc();
  return arc ? SetCircleThroughPoint(c, p, arc) : nullptr;
}

BulgeArc* NewArcThrough(const Point2* s, const Point2* m, const Point2* e) {
  ArcGeom g;
  return NewFrom(*ArcGeomThrough(s, m, e, &g), false);
}

BulgeArc* NewTangentArc(const Point2* s, const Point2* t, const Point2* e) {
  ArcGeom g;
  if (!TangentArcGeom(s, t, e, &g)) return nullptr;
  return NewFrom(g, false);
}

BulgeArc* NewTangentArcToEnd(const Point2* s, const Point2* e, const Point2* t) {
  // Builds the arc backwards, from the end along the reversed tangent, and then turns it round in
  // place. For (0,0) to (1,1) arriving along (0,1) the backward arc has bulge -0.4142 and the
  // reversed one 0.4142.
  const Point2 back{-t->x, -t->y};
  BulgeArc* arc = NewTangentArc(e, &back, s);
  if (arc) ReverseArc(arc, arc);
  return arc;
}

BulgeArc* NewArcAroundCentre(const Point2* c, const Point2* s, const Point2* e, int direction) {
  ArcGeom g;
  return NewFrom(*ArcGeomAroundCentre(s, e, c, direction, &g), false);
}

BulgeArc* NewArcAroundCorner(const Point2* c, double radius, const Point2* tin, const Point2* tout) {
  const bool degenerate = std::fabs(radius) <= ParamResolution;
  if (degenerate) radius = 0.1 * GetToleranceRatio();
  ArcGeom g;
  return NewFrom(*ArcGeomAroundCorner(c, radius, tin, tout, &g), degenerate);
}

BulgeArc* NewArcFromTangentPoints(const Point2* p, const Point2* q, const Point2* tp,
                                  const Point2* tq, double dist) {
  Point2 u = *tp, v = *tq;
  NormalizeVector(&u, &u);
  NormalizeVector(&v, &v);
  // With p and q at the same corner, the ends lie dist away from it on the two normals and the
  // carrier's centre is the corner. For directions (1,0) and (0,1) at the origin and dist 1 it
  // runs from (0,-1) to (1,0).
  const Point2 nu = RightNormal(u), nv = RightNormal(v);
  const ArcGeom g{p->x + dist * nu.x, p->y + dist * nu.y, TurnBulge(u, v), q->x + dist * nv.x,
                  q->y + dist * nv.y};
  return NewFrom(g, true);
}

BulgeArc* NewArcFromTwoTangents(const Point2* s, const Point2* ts, const Point2* e, const Point2* te) {
  if (WithinPointTolerance(s, e)) return nullptr;
  const Point2 d{e->x - s->x, e->y - s->y};
  Point2 a, b;
  if (!ScaleByManhattanLength(ts, &a) || !ScaleByManhattanLength(te, &b)) return nullptr;
  // tan of half the angle between a tangent and the chord: the bulge that
  // tangent alone asks for. (n - x)/y has no cancellation for x <= 0 and is
  // the same value as y/(n + x) elsewhere.
  const auto halfAngle = [](double x, double y) {
    // A tangent along the chord, forwards or straight back, counts as angle 0, and the test after
    // the two calls then refuses to build an arc.
    if (std::fabs(y) <= PointTolerance) return 0.0;
    const double n = std::hypot(x, y);
    return x > 0.0 ? y / (n + x) : (n - x) / y;
  };
  const double h1 = halfAngle(a.x * d.x + a.y * d.y, a.x * d.y - a.y * d.x);
  const double h2 = halfAngle(b.x * d.x + b.y * d.y, d.x * b.y - d.y * b.x);
  if (std::fabs(h1) <= ParamResolution || std::fabs(h2) <= ParamResolution) return nullptr;
  // When both tangents fit one circle h1 and h2 are equal; otherwise the mean shares the misfit
  // between the two ends.
  const ArcGeom g{s->x, s->y, (h1 + h2) / 2.0, e->x, e->y};
  return NewFrom(g, false);
}

// ------------------------------------------------------------------- offsets

bool OffsetArc(const ArcGeom* src, double dist, ArcGeom* dst) {
  const double dx = src->x1 - src->x0, dy = src->y1 - src->y0;
  // Without a chord there is no length to scale by, and this exit leaves dst unwritten.
  if (std::fabs(dx) <= PointTolerance && std::fabs(dy) <= PointTolerance) return false;
  const double b = src->b;
  // Sine and cosine of half the sweep, which turn the chord into the end tangents. The bulge is
  // kept because the sweep is. The half circle from (1,0) to (-1,0) offset by 0.5 has s = 1, w =
  // 0, k = 0.25 and goes to (1.5,0) and (-1.5,0).
  const double s = 2.0 * b / (1.0 + b * b), w = 1.0 - b * s;
  const double k = dist / std::hypot(dx, dy);
  // Each end moves along the right normal of its own tangent.
  const Point2 start{src->x0 + k * (w * dy - s * dx), src->y0 + k * (-w * dx - s * dy)};
  const Point2 end{src->x1 + k * (w * dy + s * dx), src->y1 + k * (-w * dx + s * dy)};
  SetArc(dst, start, b, end);
  // s·k = dist/(2·radius) with the sign of the side: -1/2 is the centre.
  return s * k > ParamResolution - 0.5;
}

ArcGeom* ScaleArcAboutCentre(const ArcGeom* src, double k, ArcGeom* dst) {
  // Centre and radius are those of src; dst only takes the result, so any
  // destination works, not just src itself.
  Point2 c;
  ArcCentre(src, &c);
  // k is the new radius, not a factor, and a negative one puts the ends on the opposite side of
  // the centre. src must be curved, as ArcRadius returns -1 for a straight arc.
  const double f = k / ArcRadius(src);
  const double b = src->b;
  SetArc(dst, {(1.0 - f) * c.x + f * src->x0, (1.0 - f) * c.y + f * src->y0}, b,
         {(1.0 - f) * c.x + f * src->x1, (1.0 - f) * c.y + f * src->y1});
  return dst;
}

bool OffsetDegenerateArc(const BulgeArc* src, double dist, BulgeArc* dst) {
  // The distance counts from the centre, so it is the new radius itself. To the right is outwards
  // for a counter-clockwise arc and inwards for a clockwise one; an inward offset returns false,
  // with dst written all the same.
  const double k = src->b > 0.0 ? dist : -dist;
  ScaleArcAboutCentre(src, k, dst);
  return k > 0.0;
}

bool OffsetBulgeArc(const BulgeArc* src, double dist, BulgeArc* dst) {
  if (src->degenerate) {
    dst->degenerate = 0;
    return OffsetDegenerateArc(src, dist, dst);
  }
  const BulgeArc before = *src;  // dst may be src
  if (OffsetArc(&before, dist, dst) && ArcRadius(dst) > PointTolerance) {
    dst->degenerate = 0;
    return true;
  }
  *dst = before;
  // The arc from before the offset stays as the carrier, since its centre is the point that is
  // left.
  dst->degenerate = 1;
  return true;
}

// ---------------------------------------------------------------- transforms

ArcGeom* TranslateArc(const ArcGeom* src, const Point2* v, ArcGeom* dst) {
  SetArc(dst, {src->x0 + v->x, src->y0 + v->y}, src->b, {src->x1 + v->x, src->y1 + v->y});
  return dst;
}

ArcGeom* ScaleArc(const ArcGeom* src, const Point2* v, double s, ArcGeom* dst) {
  // A uniform scale keeps the bulge, also for a negative factor (a half turn).
  SetArc(dst, {s * src->x0 + v->x, s * src->y0 + v->y}, src->b,
         {s * src->x1 + v->x, s * src->y1 + v->y});
  return dst;
}

ArcGeom* RotateArc(const ArcGeom* src, const Point2* c, double cosA, double sinA, ArcGeom* dst) {
  Point2 p{src->x0, src->y0}, q{src->x1, src->y1};
  RotatePoint2CS(&p, c, cosA, sinA, &p);
  RotatePoint2CS(&q, c, cosA, sinA, &q);
  SetArc(dst, p, src->b, q);
  return dst;
}

ArcGeom* MirrorArc(const ArcGeom* src, const Point2* q, const Point2* n, ArcGeom* dst) {
  Point2 a{src->x0, src->y0}, b{src->x1, src->y1};
  MirrorPoint(&a, q, n, &a);
  MirrorPoint(&b, q, n, &b);
  // Mirroring swaps left and right, so the turn changes sense while the ends keep their order.
  SetArc(dst, a, -src->b, b);
  return dst;
}

bool TransformArc(const ArcGeom* src, const AffineTransform* m, ArcGeom* dst) {
  if (!IsConformal(m)) return false;
  Point2 a{src->x0, src->y0}, b{src->x1, src->y1};
  AffineMapPoint(m, &a, &a);
  AffineMapPoint(m, &b, &b);
  SetArc(dst, a, IsOrientationPreserving(m) ? src->b : -src->b, b);
  return true;
}

BulgeArc* TranslateBulgeArc(const BulgeArc* src, const Point2* v, BulgeArc* dst) {
  TranslateArc(src, v, dst);
  // The carrier moves along with its centre, so a degenerate arc still stands for the moved point.
  // TranslateArc does not write the flag, hence the copy.
  dst->degenerate = src->degenerate;
  return dst;
}

BulgeArc* ScaleBulgeArc(const BulgeArc* src, const Point2* v, double s, BulgeArc* dst) {
  ScaleArc(src, v, s, dst);
  dst->degenerate = src->degenerate;
  return dst;
}

BulgeArc* RotateBulgeArc(const BulgeArc* src, const Point2* c, double cosA, double sinA,
                         BulgeArc* dst) {
  RotateArc(src, c, cosA, sinA, dst);
  dst->degenerate = src->degenerate;
  return dst;
}

BulgeArc* MirrorBulgeArc(const BulgeArc* src, const Point2* q, const Point2* n, BulgeArc* dst) {
  MirrorArc(src, q, n, dst);
  dst->degenerate = src->degenerate;
  return dst;
}

bool TransformBulgeArc(const BulgeArc* src, const AffineTransform* m, BulgeArc* dst) {
  // On a refusal neither the geometry nor the flag of dst has been touched.
  if (!TransformArc(src, m, dst)) return false;
  dst->degenerate = src->degenerate;
  return true;
}
