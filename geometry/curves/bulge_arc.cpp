/*
 * Evaluates, measures, cuts and projects onto arcs stored as two end points and a bulge. The first
 * part works on an ArcGeom as a rational quadratic over the parameters 0 to 1. The BulgeArc part
 * adds the parameters 1 to 2, which run on round the rest of the circle along the complement with
 * bulge 1/b, and a degenerate flag that makes the arc count as a point at its centre. Most of its
 * functions deal with that flag first, then choose the stored arc or its complement and hand over
 * to the first part. Records come from one shared pool.
 */
#include "geometry/curves/bulge_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/base/numeric.h"
#include "geometry/base/derivatives.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/record_pool.h"
#include "geometry/base/tolerances.h"

namespace {

constexpr double kPi = std::numbers::pi;

// AllocBulgeArc and FreeBulgeArc both work on this pool, so a record taken from the one must go
// back through the other.
RecordPool g_pool{nullptr, 0, 0, sizeof(BulgeArc)};

// The chord and the sine and cosine of half the sweep, from which every
// formula of the rational parameterisation is built.
struct ArcFrame {
  double dx, dy;
  double s;  // sin(sweep/2) = 2b/(1 + b²)
  double w;  // cos(sweep/2) = 1 - b·s
};

ArcFrame FrameOf(const ArcGeom* g) {
  ArcFrame f;
  f.dx = g->x1 - g->x0;
  f.dy = g->y1 - g->y0;
  // A quarter circle has b = 0.4142, s = w = 0.7071; a half circle b = 1, s = 1, w = 0; beyond
  // that w is negative. Since s² + w² = 1, the pair turns the chord without changing its length.
  f.s = 2.0 * g->b / (1.0 + g->b * g->b);
  f.w = 1.0 - g->b * f.s;
  return f;
}

// For a small bulge 4b is the sweep in radians, so this is a limit on the angle, whatever the
// length of the chord.
bool IsStraight(const ArcGeom* g) { return std::fabs(4.0 * g->b) <= ParamResolution; }

Point2 StartOf(const ArcGeom* g) { return {g->x0, g->y0}; }
Point2 EndOf(const ArcGeom* g) { return {g->x1, g->y1}; }

void FillArcGeom(ArcGeom* dst, Point2 p, double b, Point2 q) {
  dst->x0 = p.x;
  dst->y0 = p.y;
  dst->b = b;
  dst->x1 = q.x;
  dst->y1 = q.y;
}

bool Near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

bool SamePoint(Point2 p, Point2 q) {
  return std::fabs(p.x - q.x) <= PointTolerance && std::fabs(p.y - q.y) <= PointTolerance;
}

// The complement of an arc, for the parameters above 1 of a BulgeArc.
ArcGeom ComplementOf(const ArcGeom* g) { return {g->x1, g->y1, 1.0 / g->b, g->x0, g->y0}; }

// Cuts the piece out first, as parameter and length are not proportional on a curved arc.
double SubArcLength(const ArcGeom* g, double a, double c) {
  ArcGeom sub;
  SubArc(g, a, c, &sub);
  return ArcLength(&sub);
}

}  // namespace

// ---------------------------------------------------------------- arc kernel

bool EvalArc(const ArcGeom* g, double t, Point2* point, Point2* vector) {
  const ArcFrame f = FrameOf(g);
  const double r = (1.0 - t) * (1.0 - t), m = 2.0 * t * (1.0 - t), u = t * t;
  // The weight stays positive for every t as long as w is above -1, so parameters outside 0 to 1,
  // which ExtendArc uses, do not divide by zero.
  const double W = f.w * m + r + u;
  if (point) {
    // The middle control point is w times the meeting point of the end tangents.
    const double mx = (f.w * (g->x0 + g->x1) + f.s * f.dy) / 2.0;
    // The product with w is formed directly, so a half circle, whose end tangents are parallel and
    // have no meeting point, needs no special case. From (1,0) to (-1,0) the control values are
    // (0,1), and t = 0.5 gives weight 0.5 and the point (0,1).
    const double my = (f.w * (g->y0 + g->y1) - f.s * f.dx) / 2.0;
    *point = {(g->x0 * r + g->x1 * u + m * mx) / W, (g->y0 * r + g->y1 * u + m * my) / W};
  }
  if (vector) {
    // This is the true derivative by t, not a unit vector. At t = 0 it reduces to the value of
    // ArcStartTangent and at t = 1 to that of ArcEndTangent.
    const double K = m + f.w * (r + u);
    const double W2 = W * W;
    *vector = {(f.dx * K - f.s * f.dy * (u - r)) / W2, (f.dy * K + f.s * f.dx * (u - r)) / W2};
  }
  return true;
}

bool EvalArcDerivs(const ArcGeom* g, double t, int n, Point2* out) {
  // out takes n + 1 points, the position first; a negative n writes nothing.
  if (n < 0) return true;
  if (n <= 1) return EvalArc(g, t, &out[0], n == 1 ? &out[1] : nullptr);
  const ArcFrame f = FrameOf(g);
  const double mx = (f.w * (g->x0 + g->x1) + f.s * f.dy) / 2.0;
  const double my = (f.w * (g->y0 + g->y1) - f.s * f.dx) / 2.0;
  // Power form of the homogeneous x, y and weight polynomials.
  const double first[3] = {g->x0, g->y0, 1.0};
  // This control point already carries its weight, while the two ends have weight 1.
  const double middle[3] = {mx, my, f.w};
  const double last[3] = {g->x1, g->y1, 1.0};
  double c0[3], c1[3], c2[3];
  for (int i = 0; i < 3; ++i) {
    c0[i] = first[i];
    // Turns the Bernstein coefficients into c0 + c1·t + c2·t². The values 0, 1, 0 become 0, 2, -2,
    // which is 2t - 2t².
    c1[i] = 2.0 * (middle[i] - first[i]);
    c2[i] = last[i] - 2.0 * middle[i] + first[i];
  }
  // The quadratic always writes three orders, whatever n asks for.
  std::vector<double> h(3 * static_cast<std::size_t>(std::max(n + 1, 3)));
  QuadraticDerivs3(c0, c1, c2, t, n, h.data());
  RationalCurveDerivs(h.data(), n, out);
  return true;
}

// Turns the chord back by half the sweep, so the result is as long as the chord and is zero when
// the ends coincide.
Point2* ArcStartTangent(const ArcGeom* g, Point2* v) {
  const ArcFrame f = FrameOf(g);
  *v = {f.w * f.dx + f.s * f.dy, f.w * f.dy - f.s * f.dx};
  return v;
}

Point2* ArcEndTangent(const ArcGeom* g, Point2* v) {
  const ArcFrame f = FrameOf(g);
  *v = {f.w * f.dx - f.s * f.dy, f.w * f.dy + f.s * f.dx};
  return v;
}

Point2* ArcCentre(const ArcGeom* g, Point2* centre) {
  // A straight arc has no centre and its end point is returned in its place, so a caller to whom
  // this matters must check for a straight arc itself.
  if (IsStraight(g)) {
    *centre = EndOf(g);
    return centre;
  }
  // How far the centre lies left of the chord's middle, in chord lengths. For (1,0) to (0,1) with
  // b = 0.4142 it is 0.5, which leads from (0.5,0.5) to (0,0). Past a half circle it turns
  // negative and the centre changes sides.
  const double k = (1.0 - g->b * g->b) / (4.0 * g->b);
  const double dx = g->x1 - g->x0, dy = g->y1 - g->y0;
  *centre = {(g->x0 + g->x1) / 2.0 - k * dy, (g->y0 + g->y1) / 2.0 + k * dx};
  return centre;
}

double ArcRadius(const ArcGeom* g) {
  // The negative value marks a straight arc; BulgeArcBox and BulgeArcExtremes test its sign.
  if (IsStraight(g)) return -1.0;
  return std::hypot(g->x1 - g->x0, g->y1 - g->y0) * (g->b * g->b + 1.0) / (4.0 * std::fabs(g->b));
}

double ArcCurvature(const ArcGeom* g) {
  const double chord = std::hypot(g->x1 - g->x0, g->y1 - g->y0);
  // Ends that coincide have no chord to divide by and count as uncurved. Otherwise the sign
  // follows the bulge, positive for counter-clockwise.
  if (chord <= PointTolerance) return 0.0;
  return 4.0 * g->b / ((g->b * g->b + 1.0) * chord);
}

double ArcLength(const ArcGeom* g) {
  const double chord = std::hypot(g->x1 - g->x0, g->y1 - g->y0);
  if (IsStraight(g)) return chord;
  // Radius times sweep with the factors 4 cancelled. atan(b)/b is the same for b and -b, so the
  // sign needs no care. A half circle on a chord of 2 gives 2 · 2 · 0.7854 = 3.1416.
  return chord * (g->b * g->b + 1.0) * std::atan(g->b) / g->b;
}

double ArcSweep(const ArcGeom* g, double a, double c) {
  if (IsStraight(g)) return 0.0;
  const double b = g->b;
  // The two common ranges are answered without cutting the arc. The result is a magnitude here,
  // unlike the signed sweep from GetArcGeomInfo.
  if (Near(a, 0.0, ParamResolution) && Near(c, 1.0, ParamResolution))
    return std::fabs(SweepOfBulge(b));
  if (Near(a, 0.0, ParamResolution) && Near(c, 2.0, ParamResolution)) return 2.0 * kPi;
  // A range over the seam is added up from the two pieces. b and 1/b have the same sign, so the
  // parts cannot cancel.
  if (c > 1.0 && a < 1.0)
    return std::fabs(SweepOfBulge(SubArcBulge(b, a, 1.0)) +
                     SweepOfBulge(SubArcBulge(1.0 / b, 0.0, c - 1.0)));
  if (c > 1.0) return std::fabs(SweepOfBulge(SubArcBulge(1.0 / b, a - 1.0, c - 1.0)));
  return std::fabs(SweepOfBulge(SubArcBulge(b, a, c)));
}

double ArcGeomAngleAtParam(const ArcGeom* g, double t) {
  if (t <= 1.0 || IsStraight(g)) return ArcAngleAtParam(t, g->b);
  // On the complement the angle goes on from the end of the stored arc.
  return SweepOfBulge(g->b) + ArcAngleAtParam(t - 1.0, 1.0 / g->b);
}

double ArcGeomParamAtAngle(const ArcGeom* g, double angle) {
  // For a counter-clockwise quarter, the angle π lies past the sweep π/2 and is looked up on the
  // complement at π/2, plus 1. For a clockwise quarter the sweep is -π/2, so the stored arc covers
  // 3π/2 to 2π and the angles between 0 and 3π/2 belong to the complement.
  const double sweep = SweepOfBulge(g->b);
  if (!IsStraight(g)) {
    // Angles are counter-clockwise in [0, 2π): a clockwise arc covers the top
    // of that interval, so its complement is what lies below 2π + sweep.
    const bool onComplement = g->b > 0.0 ? angle > sweep + ParamResolution
                                         : angle > ParamResolution &&
                                               angle < 2.0 * kPi + sweep - ParamResolution;
    if (onComplement) return 1.0 + ArcParamAtAngle(angle - sweep, 1.0 / g->b);
  }
  return ArcParamAtAngle(angle, g->b);
}

// A bulge of exactly 0 comes out as -1, so a straight arc is reported as clockwise.
int ArcDirection(const ArcGeom* g) { return g->b > 0.0 ? 1 : -1; }

double ArcBulge(const ArcGeom* g) { return g->b; }

void GetArcEnds(const ArcGeom* g, Point2* start, Point2* end, double* bulge) {
  if (start) *start = StartOf(g);
  if (end) *end = EndOf(g);
  if (bulge) *bulge = g->b;
}

ArcGeom* CopyArcGeom(const ArcGeom* src, ArcGeom* dst) {
  if (!src || !dst) return nullptr;
  FillArcGeom(dst, StartOf(src), src->b, EndOf(src));
  return dst;
}

ArcGeom* ReverseArc(const ArcGeom* src, ArcGeom* dst) {
  // The ends are copied out first, so that dst may be src.
  const Point2 p = StartOf(src), q = EndOf(src);
  FillArcGeom(dst, q, -src->b, p);
  return dst;
}

ArcGeom* ComplementArc(const ArcGeom* src, ArcGeom* dst) {
  const Point2 p = StartOf(src), q = EndOf(src);
  const bool straight = IsStraight(src);
  const double b = src->b;
  dst->x0 = q.x;
  dst->y0 = q.y;
  dst->x1 = p.x;
  dst->y1 = p.y;
  // A straight arc has no complement. By now the ends in dst are swapped but its bulge is
  // untouched, so after a null return dst must not be taken for a copy of src.
  if (straight) return nullptr;
  // The rest of the circle has a quarter sweep that adds up to a right angle with this one, and
  // its tangent is the reciprocal: 0.4142, 90 degrees, becomes 2.4142, 270 degrees.
  dst->b = 1.0 / b;
  return dst;
}

// The ends stay in place and the arc flips to the other side of its chord, whereas ReverseArc
// keeps the same curve.
void NegateArcBulge(ArcGeom* g) { g->b = -g->b; }

ArcGeom* SubArc(const ArcGeom* g, double a, double c, ArcGeom* dst) {
  Point2 p, q;
  double b;
  SubArcEnds(g, a, c, &p, &q, &b);
  FillArcGeom(dst, p, b, q);
  return dst;
}

bool SubArcEnds(const ArcGeom* g, double a, double c, Point2* p, Point2* q, double* bulge) {
  // All three results are computed before any is written, so the outputs may point into g itself.
  Point2 pa, pc;
  EvalArc(g, a, &pa, nullptr);
  EvalArc(g, c, &pc, nullptr);
  const double b = SubArcBulge(g->b, a, c);
  *p = pa;
  *q = pc;
  *bulge = b;
  return true;
}

ArcGeom* ExtendArc(const ArcGeom* g, double a, double c, ArcGeom* dst) {
  const double len = c - a;
  if (std::fabs(len) <= ParamResolution) return nullptr;
  // The new arc is laid out so that g takes up the range a to c: (x - a) / len is applied to 0 and
  // 1. With a = 0.25 and c = 0.75 that gives -0.5 and 1.5, half a parameter range more at either
  // end. A range with no length cannot be inverted and returns null above.
  return SubArc(g, -a / len, (1.0 - a) / len, dst);
}

ArcGeom* SplitArcInHalves(const ArcGeom* g, ArcGeom* first, ArcGeom* second) {
  const Point2 p = StartOf(g), q = EndOf(g);
  Point2 mid;
  EvalArc(g, 0.5, &mid, nullptr);
  // The parameter 0.5 is the middle of the arc by symmetry, so both halves share one bulge. It is
  // read before first is written, as first may be g.
  const double half = HalfArcBulge(g->b);
  FillArcGeom(first, p, half, mid);
  FillArcGeom(second, mid, half, q);
  return second;
}

bool ArcParamOfPoint(const ArcGeom* g, const Point2* p, double* t, Point2* foot) {
  const ArcFrame f = FrameOf(g);
  const double dd = f.dx * f.dx + f.dy * f.dy;
  if (dd == 0.0) {
    // No chord, no frame to measure the point in.
    *t = 0.0;
    return false;
  }
  // Chord coordinates: u along the chord, v to its left, both in chord lengths.
  const double px = p->x - g->x0, py = p->y - g->y0;
  const double u = (px * f.dx + py * f.dy) / dd;
  const double v = (f.dx * py - f.dy * px) / dd;
  // A and B put the point in a frame where the parameter of its radial projection solves a
  // quadratic, and R is the root of D. For the half circle from (1,0) to (-1,0) the point (0,2)
  // has u = 0.5, v = -1, hence A = 1, B = 0, R = 1 and t = 1 / 2, whose foot is (0,1).
  const double A = f.w * u - f.s * v;
  const double B = u - 0.5;
  const double D = A * A - 2.0 * f.w * A * B + B * B;
  if (D < -ParamResolution) return false;
  const double R = D > ParamResolution ? std::sqrt(D) : 0.0;
  // Near the end of a half circle R - B cancels; R² - B² = A² - 2w·A·B gives
  // the same difference without losing the small A² term.
  const double denom = B > 0.0 && R > 0.0 ? A + (A * A - 2.0 * f.w * A * B) / (R + B) : A - B + R;
  double tt;
  if (std::fabs(denom) > ParamResolution) {
    tt = A / denom;
  } else {
    Point2 centre;
    ArcCentre(g, &centre);
    // Two cases have no single foot on the arc: the centre, and a point on the far side of it from
    // the arc's middle. Both report 0.5 together with false.
    if (std::fabs(A) > ParamResolution || SamePoint(centre, *p)) {
      *t = 0.5;
      return false;
    }
    // The end point of a half circle, where the first form has no denominator.
    tt = 1.0 / (1.0 - f.w);
  }
  *t = tt;
  // t is written even when it falls outside the arc and the result is false, but foot is not.
  if (tt < -ParamResolution || tt > 1.0 + ParamResolution) return false;
  if (foot) EvalArc(g, tt, foot, nullptr);
  return true;
}

bool TestPointOnArc(const ArcGeom* g, const Point2* p, double tol, double* param, double* dist) {
  Point2 f;
  const bool ok = ArcParamOfPoint(g, p, param, &f);
  if (!ok) return false;
  // The tolerance applies to the sum of the two axis distances, while dist is the straight
  // distance. An offset of (0.3, 0.4) fails a tolerance of 0.6 although its length is 0.5.
  if (std::fabs(f.x - p->x) + std::fabs(f.y - p->y) > tol) return false;
  if (dist) *dist = std::hypot(f.x - p->x, f.y - p->y);
  return true;
}

int ArcExtremeParams(const ArcGeom* g, int axis, double* params) {
  const ArcFrame f = FrameOf(g);
  // The numerator of the axis component of P'(t) in Bernstein form: start
  // tangent, chord and end tangent components.
  double c0, c1, c2;
  if (axis == 0) {
    c0 = f.w * f.dx + f.s * f.dy;
    c1 = f.dx;
    c2 = f.w * f.dx - f.s * f.dy;
  } else {
    c0 = f.w * f.dy - f.s * f.dx;
    c1 = f.dy;
    c2 = f.w * f.dy + f.s * f.dx;
  }
  double roots[2];
  int mult[2];
  // The denominator of P'(t) is a square and has no influence on the zeros. For the half circle
  // from (1,0) to (-1,0) and axis 1 the coefficients are 2, 0, -2, which vanish at t = 0.5, the
  // top. params needs room for two values.
  const int n = SolveBernsteinQuadratic(c0, c1, c2, roots, mult);
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (roots[i] >= -ParamResolution && roots[i] <= 1.0 + ParamResolution) params[kept++] = roots[i];
  return kept;
}

Box2* ExtendBoxByArc(const ArcGeom* g, double a, double c, Box2* box) {
  Point2 p;
  // The point at a is not added, so the box must hold it already. ArcBox sets the box to it first,
  // and a chain of joined arcs gets it from the arc before.
  EvalArc(g, c, &p, nullptr);
  ExtendBoxByPoint(box, &p);
  for (int axis = 0; axis < 2; ++axis) {
    double params[2];
    const int n = ArcExtremeParams(g, axis, params);
    for (int i = 0; i < n; ++i) {
      if (params[i] < a - ParamResolution || params[i] > c + ParamResolution) continue;
      EvalArc(g, params[i], &p, nullptr);
      ExtendBoxByPoint(box, &p);
    }
  }
  return box;
}

Box2* ArcBox(const ArcGeom* g, double a, double c, Box2* box) {
  Point2 p;
  EvalArc(g, a, &p, nullptr);
  SetBoxToPoint(box, &p);
  return ExtendBoxByArc(g, a, c, box);
}

bool GetArcGeomInfo(const ArcGeom* g, Point2* centre, Point2* end, double* radius,
                    double* startAngle, double* sweep, int* direction) {
  if (end) *end = EndOf(g);
  // For a straight arc the end is the one output written.
  if (IsStraight(g)) return false;
  Point2 c;
  ArcCentre(g, &c);
  if (centre) *centre = c;
  if (radius) *radius = ArcRadius(g);
  if (startAngle) {
    const Point2 v{g->x0 - c.x, g->y0 - c.y};
    *startAngle = DirectionAngle(&v);
  }
  if (sweep) *sweep = SweepOfBulge(g->b);
  if (direction) *direction = ArcDirection(g);
  return true;
}

bool CircleCentreFromTangent(const Point2* a, const Point2* v, const Point2* p, Point2* centre) {
  const double ex = p->x - a->x, ey = p->y - a->y;
  if (std::fabs(ex) <= PointTolerance && std::fabs(ey) <= PointTolerance) return false;
  if (std::fabs(v->x) <= PointTolerance && std::fabs(v->y) <= PointTolerance) return false;
  const double ee = ex * ex + ey * ey, vv = v->x * v->x + v->y * v->y;
  const double cross = v->x * ey - v->y * ex;
  // The quotient is twice the squared sine of the angle between tangent and chord, so the lengths
  // do not matter. Near zero the centre would run off to infinity.
  if (2.0 * cross * cross / (ee * vv) <= ParamResolution) return false;
  // The centre lies on the normal of v at a, equally far from a and p.
  const double nx = -v->y, ny = v->x;
  // For a = (0,0), v = (1,0), p = (1,1) the normal is (0,1) and lambda = 2 / 2 = 1, so the centre
  // is (0,1). A negative value puts it on the right of v.
  const double lambda = ee / (2.0 * (nx * ex + ny * ey));
  *centre = {a->x + lambda * nx, a->y + lambda * ny};
  return true;
}

// ------------------------------------------------------------ BulgeArc level

BulgeArc* AllocBulgeArc() {
  return static_cast<BulgeArc*>(PoolTake(g_pool));
}

void FreeBulgeArc(BulgeArc* arc) { PoolGive(g_pool, arc, nullptr); }

void SetBulgeArcCacheSize(int n) { g_pool.cacheSize = n; }

BulgeArc* DuplicateBulgeArc(const BulgeArc* arc) {
  BulgeArc* copy = AllocBulgeArc();
  return copy ? CopyBulgeArc(arc, copy) : nullptr;
}

// Copies the whole record with its flag, whereas CopyArcGeom copies the geometry alone.
BulgeArc* CopyBulgeArc(const BulgeArc* src, BulgeArc* dst) {
  *dst = *src;
  return dst;
}

bool IsBulgeArcDegenerate(const BulgeArc* arc) { return arc->degenerate != 0; }

namespace {

// The piece of the circle and its own parameter for t in 0..2. A straight
// arc has no complement and stops at its end.
ArcGeom PieceAt(const BulgeArc* arc, double* t) {
  *t = std::clamp(*t, 0.0, 2.0);
  // The seam itself belongs to the stored arc. A parameter of 1.25 becomes 0.25 on the complement,
  // and t is changed for the caller, who must evaluate with the new value.
  if (*t <= 1.0) return *arc;
  if (IsStraight(arc)) {
    *t = 1.0;
    return *arc;
  }
  *t -= 1.0;
  return ComplementOf(arc);
}

}  // namespace

bool EvalBulgeArc(const BulgeArc* arc, double t, Point2* point, Point2* vector) {
  if (arc->degenerate) {
    if (point) ArcCentre(arc, point);
    // The carrier still supplies a direction although the arc is a point; EvalBulgeArcDerivs
    // returns zero vectors in the same case.
    if (vector) EvalArc(arc, std::clamp(t, 0.0, 1.0), nullptr, vector);
    return true;
  }
  const ArcGeom piece = PieceAt(arc, &t);
  return EvalArc(&piece, t, point, vector);
}

bool EvalBulgeArcDerivs(const BulgeArc* arc, double t, int n, Point2* out) {
  if (n < 0) return true;
  if (arc->degenerate) {
    ArcCentre(arc, &out[0]);
    for (int k = 1; k <= n; ++k) out[k] = {0.0, 0.0};
    return true;
  }
  const ArcGeom piece = PieceAt(arc, &t);
  return EvalArcDerivs(&piece, t, n, out);
}

Point2* BulgeArcCentre(const BulgeArc* arc, Point2* centre) { return ArcCentre(arc, centre); }

double BulgeArcRadius(const BulgeArc* arc) { return arc->degenerate ? 0.0 : ArcRadius(arc); }

bool BulgeArcCurvature(const BulgeArc* arc, double* curvature) {
  if (arc->degenerate) return false;
  *curvature = ArcCurvature(arc);
  return true;
}

int BulgeArcDirection(const BulgeArc* arc) { return arc->degenerate ? 0 : ArcDirection(arc); }

double BulgeArcBulge(const BulgeArc* arc) { return arc->degenerate ? 0.0 : arc->b; }

double BulgeArcSweep(const BulgeArc* arc, double a, double c) {
  return arc->degenerate ? 0.0 : ArcSweep(arc, a, c);
}

double BulgeArcAngleAtParam(const BulgeArc* arc, double t) {
  return arc->degenerate ? 0.0 : ArcGeomAngleAtParam(arc, t);
}

double BulgeArcParamAtAngle(const BulgeArc* arc, double angle) {
  return arc->degenerate ? 0.0 : ArcGeomParamAtAngle(arc, angle);
}

bool BulgeArcRangeEnds(const BulgeArc* arc, double a, double c, Point2* p, Point2* q, double* bulge) {
  if (arc->degenerate) return false;
  // Ranges that lie wholly above 1 also take the way below. On a half circle the range 0.5 to 1.5
  // sweeps π, which gives a bulge of size tan(π/4) = 1, with the sign of the direction.
  if (c <= 1.0 + ParamResolution || IsStraight(arc)) return SubArcEnds(arc, a, c, p, q, bulge);
  // The rational form of the stored arc does not reach the complement at
  // parameters above 1, so a range over the seam is told by its sweep.
  EvalBulgeArc(arc, a, p, nullptr);
  EvalBulgeArc(arc, c, q, nullptr);
  *bulge = ArcDirection(arc) * std::tan(ArcSweep(arc, a, c) / 4.0);
  return true;
}

BulgeArc* ComplementBulgeArc(const BulgeArc* src, BulgeArc* dst) {
  const std::uint8_t flag = src->degenerate;
  // For a straight arc null comes back with the ends in dst already swapped.
  if (!ComplementArc(src, dst)) return nullptr;
  dst->degenerate = flag;
  return dst;
}

BulgeArc* ReverseBulgeArc(const BulgeArc* src, BulgeArc* dst) {
  const std::uint8_t flag = src->degenerate;
  // The curve is the same, but parameters have to be converted: t up to 1 becomes 1 - t, and t
  // above 1 becomes 3 - t.
  ReverseArc(src, dst);
  dst->degenerate = flag;
  return dst;
}

void NegateBulgeArc(BulgeArc* arc) { arc->b = -arc->b; }

double BulgeArcLength(const BulgeArc* arc, double a, double c) {
  if (arc->degenerate) return 0.0;
  // These tests use the point tolerance, as callers pass parameters that came
  // from positions.
  if (Near(a, 0.0, PointTolerance) && Near(c, 1.0, PointTolerance)) return ArcLength(arc);
  // This must come before the complement is formed, which divides by the bulge. A straight arc
  // ends at 1, so the range is cut there.
  if (IsStraight(arc)) return SubArcLength(arc, a, std::min(c, 1.0));
  const ArcGeom comp = ComplementOf(arc);
  if (Near(a, 0.0, PointTolerance) && Near(c, 2.0, PointTolerance))
    return ArcLength(arc) + ArcLength(&comp);
  if (c >= 1.0 && a <= 1.0) return SubArcLength(arc, a, 1.0) + SubArcLength(&comp, 0.0, c - 1.0);
  if (c >= 1.0) return SubArcLength(&comp, a - 1.0, c - 1.0);
  return SubArcLength(arc, a, c);
}

Box2* BulgeArcBox(const BulgeArc* arc, double a, double c, Box2* box) {
  Point2 p;
  if (arc->degenerate) {
    ArcCentre(arc, &p);
    return SetBoxToPoint(box, &p);
  }
  if (c <= 1.0 + ParamResolution) return ArcBox(arc, a, c, box);
  const double r = ArcRadius(arc);
  if (r >= 0.0) {
    // Any range over the seam gets the box of the whole circle: cheap and
    // never too small.
    ArcCentre(arc, &p);
    const Point2 lo{p.x - r, p.y - r}, hi{p.x + r, p.y + r};
    SetBoxToPoint(box, &lo);
    return ExtendBoxByPoint(box, &hi);
  }
  // Just straight arcs get this far, and their two end points bound them.
  EvalBulgeArc(arc, a, &p, nullptr);
  SetBoxToPoint(box, &p);
  EvalBulgeArc(arc, c, &p, nullptr);
  return ExtendBoxByPoint(box, &p);
}

bool BulgeArcParamOfPoint(const BulgeArc* arc, double a, double c, const Point2* p, double* t,
                          Point2* foot) {
  const auto inRange = [&](double x) { return x >= a - ParamResolution && x <= c + ParamResolution; };
  if (c <= 1.0) {
    double t1;
    Point2 f1;
    if (ArcParamOfPoint(arc, p, &t1, &f1) && inRange(t1)) {
      *t = t1;
      if (foot) *foot = f1;
      return true;
    }
  } else {
    double t1 = 0.0, t2 = 0.0;
    Point2 f1{}, f2{};
    const bool ok1 = a < 1.0 && ArcParamOfPoint(arc, p, &t1, &f1) && inRange(t1);
    bool ok2 = false;
    if (!IsStraight(arc)) {
      const ArcGeom comp = ComplementOf(arc);
      // A hit on the complement's own end is dropped, because parameter 2 is the same point as
      // parameter 0 of the stored arc.
      ok2 = ArcParamOfPoint(&comp, p, &t2, &f2) && inRange(1.0 + t2) && t2 <= 1.0 - ParamResolution;
      t2 += 1.0;
    }
    // Near the seam both pieces can give a foot. The nearer one wins, and on a tie the stored arc.
    if (ok1 && ok2) {
      const double d1 = std::hypot(f1.x - p->x, f1.y - p->y);
      const double d2 = std::hypot(f2.x - p->x, f2.y - p->y);
      if (d2 < d1) {
        *t = t2;
        if (foot) *foot = f2;
        return true;
      }
    }
    if (ok1 || ok2) {
      *t = ok1 ? t1 : t2;
      if (foot) *foot = ok1 ? f1 : f2;
      return true;
    }
  }
  // The centre projects everywhere; the middle of the range is as good as any.
  Point2 centre;
  ArcCentre(arc, &centre);
  // ArcParamOfPoint refuses the centre, so it is caught here, after both pieces have failed.
  if (!SamePoint(centre, *p)) return false;
  *t = (a + c) / 2.0;
  if (foot) EvalArc(arc, *t, foot, nullptr);
  return true;
}

bool TestPointOnBulgeArc(const BulgeArc* arc, double a, double c, const Point2* p, double tol,
                         double* param, double* dist) {
  if (arc->degenerate) {
    if (param) *param = 0.5;
    Point2 centre;
    ArcCentre(arc, &centre);
    if (std::fabs(centre.x - p->x) + std::fabs(centre.y - p->y) > tol) return false;
    if (dist) *dist = std::hypot(centre.x - p->x, centre.y - p->y);
    return true;
  }
  const auto inRange = [&](double x) { return x >= a - ParamResolution && x <= c + ParamResolution; };
  double t = 0.0;
  // A local parameter is used because TestPointOnArc writes it without a null test, while param
  // may be null here.
  if (TestPointOnArc(arc, p, tol, &t, dist) && inRange(t)) {
    if (param) *param = t;
    return true;
  }
  if (c > 1.0 + ParamResolution && !IsStraight(arc)) {
    const ArcGeom comp = ComplementOf(arc);
    const bool ok = TestPointOnArc(&comp, p, tol, &t, dist);
    // Written before the outcome is known, so param means something just when the result is true.
    if (param) *param = t + 1.0;
    return ok && inRange(t + 1.0);
  }
  return false;
}

int BulgeArcExtremes(const BulgeArc* arc, double a, double c, int axis, PtrList* out) {
  const double r = ArcRadius(arc);
  if (r < 0.0) return 0;
  Point2 centre;
  ArcCentre(arc, &centre);
  int result = 0;
  for (int side : {1, -1}) {
    // The candidates are the two points of the full circle on the chosen axis, the maximum for
    // side 1 and the minimum for -1. Those outside the range a to c are passed over.
    const Point2 p = axis == 0 ? Point2{centre.x + side * r, centre.y} : Point2{centre.x, centre.y + side * r};
    double t;
    if (!BulgeArcParamOfPoint(arc, a, c, &p, &t, nullptr)) continue;
    auto* e = static_cast<CurveExtreme*>(KernelAlloc(sizeof(CurveExtreme)));
    if (!e) {
      --result;
      continue;
    }
    *e = {{t, t > 1.0 ? 1 : 0}, axis == 0 ? p.x : p.y, side};
    // Once appended, the record stays with the list; if that fails it is still held here and has
    // to be freed.
    if (!AppendPtrListItem(out, e)) {
      KernelFree(e);
      --result;
      continue;
    }
    ++result;
  }
  return result;
}
