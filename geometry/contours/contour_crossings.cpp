/*
 * Finds where the range of one line or arc meets a ray, another edge curve, or a family of evenly
 * spaced parallel lines. A ray in a free direction is reduced to one along +x by turning a stack
 * copy of the curve about the ray's start. Two curves put their hits into a fixed HitSet first,
 * which is then converted into records in the caller's list. Arcs go through ForEachArcHalf for
 * rays and line families, so the helpers for one half see plain ArcGeom parameters, shifted back
 * by an offset where they are stored. Negative ray results are codes, while a negative line-family
 * result means failure.
 */
#include "geometry/contours/contour_crossings.h"

#include <algorithm>
#include <cmath>

#include "geometry/base/box2.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/kernel_work.h"
#include "geometry/base/numeric.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/curves/arc_construction.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/line_arc_intersections.h"
#include "geometry/curves/line_seg.h"

namespace {

// Unchecked casts: the caller must have tested the curve's kind first, since geometry carries no
// type of its own here.
const LineSeg* LineOfCurve(const Curve* c) { return static_cast<const LineSeg*>(c->geometry); }
const BulgeArc* ArcOfCurve(const Curve* c) { return static_cast<const BulgeArc*>(c->geometry); }

bool Near(double a, double b) { return std::fabs(a - b) <= ParamResolution; }

// Compares each axis by itself, so the accepted region is a square around the point and a diagonal
// gap may be a little longer than PointTolerance.
bool SameCrossingPoint(const Point2& p, const Point2& q) {
  return std::fabs(p.x - q.x) <= PointTolerance && std::fabs(p.y - q.y) <= PointTolerance;
}

// When the caller did not ask for on-curve reports, a point on the curve simply adds no crossing.
int OnCurve(std::uint8_t reportOn) { return reportOn ? kRayOnCurve : 0; }

Point2 LinePointAt(const LineSeg* s, double t) {
  return {s->x1 + t * (s->x2 - s->x1), s->y1 + t * (s->y2 - s->y1)};
}

// Tests in order: p at an end of the range, the piece wholly above, below or left of p, a sloping
// piece cut at the height of p, and last a horizontal piece. The order matters, because the later
// steps assume that the cheap rejections have already been made.
int LineRayCrossings(const Curve* c, const Point2& p, std::uint8_t reportOn) {
  const LineSeg* s = LineOfCurve(c);
  const double t0 = c->start.t, t1 = c->end.t;
  // A range end at parameter 0 or 1 takes the stored end point, so that interpolation adds no
  // rounding where neighbouring curves are meant to share exactly the same point.
  const Point2 a = std::fabs(t0) <= ParamResolution ? Point2{s->x1, s->y1} : LinePointAt(s, t0);
  const Point2 b = std::fabs(t1 - 1) <= ParamResolution ? Point2{s->x2, s->y2} : LinePointAt(s, t1);
  if (SameCrossingPoint(p, a) || SameCrossingPoint(p, b)) return OnCurve(reportOn);
  if (a.y > p.y + PointTolerance && b.y > p.y + PointTolerance) return 0;
  if (a.y < p.y - PointTolerance && b.y < p.y - PointTolerance) return 0;
  if (a.x < p.x - PointTolerance && b.x < p.x - PointTolerance) return 0;
  if (std::fabs(b.y - a.y) > PointTolerance) {
    // sp is a parameter of the whole segment, not of the range, hence the comparison with t0 and
    // t1. With p = (0, 0) and a segment from (2, -1) to (2, 3), sp = 1/4 and x = 2, which is right
    // of p and counts as one crossing.
    const double sp = (p.y - s->y1) / (s->y2 - s->y1);
    // Near an end by length, not by parameter: on a long line a parameter
    // step is many tolerances long, and a point beside its end found every
    // ray through the end, however it turned.
    const double nearEnd = PointTolerance / std::hypot(s->x2 - s->x1, s->y2 - s->y1);
    if (sp < t0 - nearEnd || sp > t1 + nearEnd) return 0;
    const double x = s->x1 + sp * (s->x2 - s->x1);
    if (x <= p.x - PointTolerance) return 0;
    if (x < p.x + PointTolerance) return OnCurve(reportOn);
    // A ray through a range end also passes through the neighbouring curve's end. Counting it here
    // could count the joint twice or not at all, so the caller is told to try another ray.
    if (sp <= t0 + nearEnd || sp >= t1 - nearEnd) return kRayAmbiguous;
    return 1;
  }
  // Horizontal within the tolerance, at the height of the ray.
  const double h = p.x - PointTolerance;
  // With one end on either side of p the piece passes through p. With both ends to the right the
  // ray runs along it, which has no meaningful count.
  if (a.x <= h) return b.x > h ? OnCurve(reportOn) : 0;
  return b.x > h ? kRayAmbiguous : OnCurve(reportOn);
}

// Finds the crossings of one arc half as roots of a quadratic. The arc is a rational quadratic in
// t with end weights 1 + b² and middle weight 1 - b². Its denominator stays positive for a half,
// so y(t) equals p.y exactly where the numerator is zero.
int ArcHalfRayCrossings(const ArcGeom& g, double a, double b, const Point2& p, std::uint8_t reportOn) {
  const double beta = g.b, w = 1 + beta * beta;
  // Bernstein coefficients of the numerator of y(t) - p.y.
  const double f0 = w * (g.y0 - p.y);
  const double f1 = (1 - beta * beta) / 2 * ((g.y0 - p.y) + (g.y1 - p.y)) - beta * (g.x1 - g.x0);
  const double f2 = w * (g.y1 - p.y);
  // The polynomial is a weighted mean of its three coefficients for t in 0..1, so it cannot reach
  // zero there when they all lie on one side.
  if (f0 >= PointTolerance && f1 >= PointTolerance && f2 >= PointTolerance) return 0;
  if (f0 <= -PointTolerance && f1 <= -PointTolerance && f2 <= -PointTolerance) return 0;
  double roots[2];
  int mult[2];
  const int n = SolveBernsteinQuadratic(f0, f1, f2, roots, mult);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const double t = roots[i];
    if (t < a - ParamResolution || t > b + ParamResolution) continue;
    Point2 at;
    EvalArc(&g, t, &at, nullptr);
    const double x = at.x - p.x;
    if (x > PointTolerance) {
      if (Near(t, a) || Near(t, b)) return kRayAmbiguous;
      // A ray that merely touches the arc gives a double root. Adding the multiplicity keeps the
      // parity of the total right for inside/outside tests.
      count += mult[i];
    } else if (x >= -10 * PointTolerance && reportOn) {
      return kRayOnCurve;
    }
  }
  return count;
}

int ArcRayCrossings(const Curve* c, const Point2& p, std::uint8_t reportOn) {
  const BulgeArc* arc = ArcOfCurve(c);
  if (arc->degenerate) {
    Point2 centre;
    BulgeArcCentre(arc, &centre);
    if (std::fabs(centre.y - p.y) > PointTolerance) return 0;
    return centre.x >= p.x - PointTolerance ? kRayOnCurve : 0;
  }
  int total = 0;
  bool negative = false;
  // The callback cannot stop the walk over the halves, so the flag makes later calls return at
  // once. A negative code must replace the total, never be added to it.
  ForEachArcHalf(c, [&](const ArcGeom& g, double a, double b, double) {
    if (negative) return;
    const int n = ArcHalfRayCrossings(g, a, b, p, reportOn);
    if (n < 0) {
      negative = true;
      total = n;
    } else {
      total += n;
    }
  });
  return total;
}

}  // namespace

int CountRayCrossings(const Curve* c, const Point2* p, std::uint8_t reportOn) {
  if (!c || !p) return 0;
  ++ThreadKernelWork().rayTests;
  // The box must be up to date. There is no test against xmin, because a point left of the box
  // sends its ray into it.
  if (p->x - PointTolerance > c->box.xmax || p->y - PointTolerance > c->box.ymax ||
      p->y + PointTolerance < c->box.ymin)
    return 0;
  if (c->kind == kCurveLine) return LineRayCrossings(c, *p, reportOn);
  if (c->kind == kCurveArc) return ArcRayCrossings(c, *p, reportOn);
  return 0;
}

// The copy shares the range of the curve but points at geometry on the stack, so c itself is not
// changed. For a ray straight up (cosA 0, sinA 1), a curve point 3 above p is turned to 3 right of
// p.
int CountRayCrossingsInDirection(const Curve* c, const Point2* p, double cosA, double sinA,
                                 std::uint8_t reportOn) {
  if (!c || !p) return 0;
  // Turning the curve by minus the angle makes the ray run along +x.
  Curve turned = *c;
  LineSeg seg;
  BulgeArc arc;
  if (c->kind == kCurveLine) {
    turned.geometry = RotateLineSeg(LineOfCurve(c), p, cosA, -sinA, &seg);
  } else if (c->kind == kCurveArc) {
    turned.geometry = RotateBulgeArc(ArcOfCurve(c), p, cosA, -sinA, &arc);
  } else {
    return 0;
  }
  // The copied box still belongs to the unturned curve, and CountRayCrossings would reject by it.
  UpdateCurveBox(&turned);
  return CountRayCrossings(&turned, p, reportOn);
}

int CountArcGeomRayCrossingsInDirection(const ArcGeom* g, const Point2* p, double cosA, double sinA,
                                        std::uint8_t reportOn) {
  if (!g || !p) return 0;
  BulgeArc arc{};
  CopyArcGeom(g, &arc);
  // The box of this temporary curve may stay zeroed, as the call below recomputes it on its own
  // copy before anything reads it.
  Curve whole{};
  whole.kind = kCurveArc;
  whole.geometry = &arc;
  whole.start = {0, 0};
  whole.end = {1, 1};
  return CountRayCrossingsInDirection(&whole, p, cosA, sinA, reportOn);
}

// ---- Intersections of two edge curves

namespace {

// Up to four hits collected before they go into the caller's list.
struct HitSet {
  double ta[4], tb[4];
  Point2 points[4];
  int codes[4];
  int n = 0;
  void Add(double a, double b, const Point2& p, int code) {
    // A fifth hit is dropped silently. The four arrays are parallel: entry i of each describes the
    // same hit.
    if (n == 4) return;
    ta[n] = a;
    tb[n] = b;
    points[n] = p;
    codes[n] = code;
    ++n;
  }
};

// Builds the index that goes with a parameter: 1 on a line, and on an arc the whole part of t, so
// 0.4 gives 0, 1.4 gives 1 and the end value 2 gives 2.
CurveParam ParamOn(const Curve* c, double t) {
  CurveParam p = {t, 0};
  if (c->kind == kCurveLine)
    p.j = 1;
  else
    p.j = static_cast<int>(t);
  return p;
}

// Solves sa + ta·da = sb + tb·db. Lines with identical segments are compared by parameter alone,
// clearly inclined ones give at most one crossing, and the rest are hits only when they are
// collinear. Ranges are expected to ascend outside the first case.
void LineLineHits(const Curve* ca, const Curve* cb, bool concave, HitSet* h) {
  const LineSeg* la = LineOfCurve(ca);
  const LineSeg* lb = LineOfCurve(cb);
  const double a0 = ca->start.t, a1 = ca->end.t, b0 = cb->start.t, b1 = cb->end.t;
  const Point2 sa = {la->x1, la->y1}, sb = {lb->x1, lb->y1};
  const Point2 da = {la->x2 - la->x1, la->y2 - la->y1}, db = {lb->x2 - lb->x1, lb->y2 - lb->y1};
  const Point2 w = {sb.x - sa.x, sb.y - sa.y};
  const double d = CrossProduct(&da, &db);

  // Both curves lie on the same segment, so a parameter means the same point on either and the
  // overlap is an interval intersection. Ranges 0..0.6 and 0.4..1 give hits at 0.4 and 0.6, while
  // 0..0.5 and 0.5..1 give the single hit 0.5.
  if (SameCrossingPoint(sa, sb) && SameCrossingPoint({la->x2, la->y2}, {lb->x2, lb->y2})) {
    const double loA = std::min(a0, a1), hiA = std::max(a0, a1);
    const double loB = std::min(b0, b1), hiB = std::max(b0, b1);
    if (!Near(hiA, loB) && !Near(loA, hiB)) {
      if (hiA >= loB && hiB >= loA) {
        const double lo = std::max(loA, loB), hi = std::min(hiA, hiB);
        h->Add(lo, lo, LinePointAt(la, lo), HitOverlapEnd);
        h->Add(hi, hi, LinePointAt(la, hi), HitOverlapEnd);
      }
    } else if (Near(loA, hiB)) {
      h->Add(loA, loA, LinePointAt(la, loA), HitOverlapEnd);
    } else {
      h->Add(hiA, hiA, LinePointAt(la, hiA), HitOverlapEnd);
    }
    return;
  }

  // |d| divided by the length of one line is how far the other drifts sideways over its own
  // length. Both drifts must exceed the tolerance for a crossing unless concave is set, and the
  // test of d against 0 guards the division.
  const bool crossA = concave || std::fabs(d) > VectorLength(&da) * PointTolerance;
  const bool crossB = concave || std::fabs(d) > VectorLength(&db) * PointTolerance;
  if (crossA && crossB && d != 0) {
    // For a from (0, 0) to (4, 0) and b from (1, -1) to (1, 1), d = 8, ta = 2/8 and tb = 4/8,
    // which is the point (1, 0).
    const double ta = CrossProduct(&w, &db) / d, tb = CrossProduct(&w, &da) / d;
    if (a0 - ParamResolution < ta && ta < a1 + ParamResolution && b0 - ParamResolution < tb &&
        tb < b1 + ParamResolution)
      h->Add(ta, tb, LinePointAt(la, ta), HitCrossing);
    return;
  }
  const Point2& dir = !crossA ? da : db;
  // The start of b lies farther from the line of a than the tolerance: parallel but apart, so no
  // hits.
  if (std::fabs(CrossProduct(&w, &dir)) > VectorLength(&dir) * PointTolerance) return;

  // Collinear.
  const Point2 pa0 = LinePointAt(la, a0), pa1 = LinePointAt(la, a1);
  const Point2 pb0 = LinePointAt(lb, b0), pb1 = LinePointAt(lb, b1);
  // Directions are compared on the axis where a extends farther, since the sign of the smaller
  // component may be mere rounding.
  const bool onX = std::fabs(pa1.x - pa0.x) > std::fabs(pa1.y - pa0.y);
  const bool same = onX ? (pa1.x - pa0.x) * (pb1.x - pb0.x) > 0 : (pa1.y - pa0.y) * (pb1.y - pb0.y) > 0;
  const bool aPoint = SameCrossingPoint(pa0, pa1), bPoint = SameCrossingPoint(pb0, pb1);
  const auto inA = [&](double t) { return t >= a0 - ParamResolution && t <= a1 + ParamResolution; };
  const auto inB = [&](double t) { return t >= b0 - ParamResolution && t <= b1 + ParamResolution; };
  // A range shrunk to a point has no usable direction, so it is tested as a point against the
  // other range.
  if (aPoint || bPoint) {
    if (aPoint && bPoint) {
      if (SameCrossingPoint(pa0, pb0)) h->Add(a0, b0, pa0, HitOverlapEnd);
    } else if (bPoint) {
      const double u = LineSegParamOfPoint(la, &pb0, nullptr);
      if (inA(u)) h->Add(u, b0, pb0, HitOverlapEnd);
    } else {
      const double v = LineSegParamOfPoint(lb, &pa0, nullptr);
      if (inB(v)) h->Add(a0, v, pa0, HitOverlapEnd);
    }
    return;
  }
  for (const auto& [pt, tb] : {std::pair{pb0, b0}, std::pair{pb1, b1}}) {
    const double u = LineSegParamOfPoint(la, &pt, nullptr);
    if (inA(u)) h->Add(u, tb, pt, HitOverlapEnd);
  }
  // An end of a's range on b; a second hit at the same place on a is
  // dropped, or turns the first into a touch at the end where they meet.
  for (int k = 0; k < 2 && h->n < 2; ++k) {
    const double ta = k == 0 ? a0 : a1;
    const Point2& pt = k == 0 ? pa0 : pa1;
    const double v = LineSegParamOfPoint(lb, &pt, nullptr);
    if (!inB(v)) continue;
    if (h->n == 1 && Near(h->ta[0], ta)) {
      const double end = (k == 0) == same ? a1 : a0;
      if (Near(h->ta[0], end)) {
        h->codes[0] = HitTouch;
        return;
      }
      continue;
    }
    h->Add(ta, v, pt, HitOverlapEnd);
  }
  // Lines running the same way that share a single point follow one another end to end, which is a
  // touch and not a shared stretch.
  if (h->n == 1 && same) h->codes[0] = HitTouch;
  SortHits(h->ta, h->tb, h->points, h->codes, h->n);
}

// Parameters 0..1 are the arc itself and 1..2 its complement on the same circle, so a range
// reaching past 0..1 needs the full circle.
bool BeyondHalf(const Curve* c) {
  return c->start.t < -ParamResolution || c->end.t > 1 + ParamResolution;
}

// The intersection routines ignore the ranges of the curves, so their hits are clipped here, with
// ParamResolution of slack to keep hits at the ends. A count of zero or less adds nothing.
void KeepInRanges(const Curve* ca, const Curve* cb, int n, const double* ta, const double* tb,
                  const Point2* pts, const int* codes, HitSet* h) {
  for (int i = 0; i < n; ++i) {
    if (ta[i] < ca->start.t - ParamResolution || ta[i] > ca->end.t + ParamResolution) continue;
    if (tb[i] < cb->start.t - ParamResolution || tb[i] > cb->end.t + ParamResolution) continue;
    h->Add(ta[i], tb[i], pts[i], codes[i]);
  }
}

void LineArcHits(const Curve* line, const Curve* arc, HitSet* h) {
  double tl[2], tarc[2];
  Point2 pts[2];
  int codes[2];
  std::uint8_t flags[2] = {0, 0};
  // The two routines take line and arc in opposite order, and the parameter arrays are swapped to
  // match. Mixing them up would attach the arc's parameters to the line.
  const int n = BeyondHalf(arc)
                    ? IntersectCircleLine(LineOfCurve(line), ArcOfCurve(arc), tl, tarc, pts, codes, flags)
                    : IntersectArcLine(ArcOfCurve(arc), LineOfCurve(line), tarc, tl, pts, codes);
  KeepInRanges(line, arc, n, tl, tarc, pts, codes, h);
}

bool OnArcRange(const Curve* c, const Point2& p, double* u) {
  Point2 foot;
  return BulgeArcParamOfPoint(ArcOfCurve(c), c->start.t, c->end.t, &p, u, &foot) &&
         Point2Distance(&foot, &p) <= PointTolerance;
}

// On a full circle, parameters 0 and 2 are the same point.
bool AtSeam(double t) { return Near(t, 0) || Near(t, 2); }

// Handles two arcs on one circle by testing the range ends of each against the other. An end that
// falls inside the other range bounds a shared stretch. One that falls on an end of the other is
// first taken as a touch, and becomes a stretch end later if both pairs of ends coincide.
void SharedStretchHits(const Curve* ca, const Curve* cb, HitSet* h) {
  const double a0 = ca->start.t, a1 = ca->end.t, b0 = cb->start.t, b1 = cb->end.t;
  const bool fullA = Near(a0, 0) && Near(a1, 2), fullB = Near(b0, 0) && Near(b1, 2);
  const bool full = fullA || fullB;
  const auto add = [&](double ta, double tb, const Point2& p, int code) {
    if (code == HitTouch)
      for (int i = 0; i < h->n; ++i)
        if (AtSeam(h->ta[i]) && AtSeam(h->tb[i])) return;
    h->Add(ta, tb, p, code);
  };
  const auto pointAt = [](const Curve* c, double t) {
    Point2 p = {0, 0};
    const CurveParam cp = ParamOn(c, t);
    EvalCurvePoint(c, &cp, &p);
    return p;
  };
  for (double ta : {a0, a1}) {
    const Point2 p = pointAt(ca, ta);
    double u;
    if (OnArcRange(cb, p, &u))
      add(ta, u, p, full || (!Near(u, b0) && !Near(u, b1)) ? HitOverlapEnd : HitTouch);
  }
  if (fullA && fullB && h->n == 2) {
    if (h->codes[0] == HitTouch && h->codes[1] == HitTouch && Near(h->ta[0], a0) &&
        Near(h->tb[0], b0) && Near(h->ta[1], a1) && Near(h->tb[1], b0)) {
      h->tb[1] = b1;
      h->codes[0] = h->codes[1] = HitOverlapEnd;
    }
    return;
  }
  for (double tb : {b0, b1}) {
    const Point2 p = pointAt(cb, tb);
    double u;
    if (OnArcRange(ca, p, &u))
      add(u, tb, p, full || (!Near(u, a0) && !Near(u, a1)) ? HitOverlapEnd : HitTouch);
  }
  // Touches at both common ends: the arcs share their whole range.
  for (int i = 0; i < h->n; ++i)
    for (int j = 0; j < h->n; ++j)
      if (i != j && h->codes[i] == HitTouch && h->codes[j] == HitTouch && Near(h->ta[i], a0) &&
          Near(h->tb[i], b0) && Near(h->ta[j], a1) && Near(h->tb[j], b1))
        h->codes[i] = h->codes[j] = HitOverlapEnd;
}

}  // namespace

int IntersectEdgeCurves(const Curve* a, const Curve* b, std::uint8_t /*joined*/,
                        std::uint8_t concave, PtrList* hits) {
  if (!a || !b || !hits) return 0;
  if (a == b) return std::max(0, IntersectCurves(a, a, hits));
  if (!BoxesOverlap(&a->box, &b->box)) return 0;
  const bool lineA = a->kind == kCurveLine, lineB = b->kind == kCurveLine;
  if ((!lineA && a->kind != kCurveArc) || (!lineB && b->kind != kCurveArc))
    return std::max(0, IntersectCurves(a, b, hits));
  HitSet h;
  if (lineA && lineB) {
    LineLineHits(a, b, concave != 0, &h);
  } else if (lineA) {
    LineArcHits(a, b, &h);
  } else if (lineB) {
    // LineArcHits wants the line first, so the roles are exchanged and the parameters swapped
    // back. In h, ta must belong to a whichever curve is the line.
    HitSet swapped;
    LineArcHits(b, a, &swapped);
    for (int i = 0; i < swapped.n; ++i)
      h.Add(swapped.tb[i], swapped.ta[i], swapped.points[i], swapped.codes[i]);
  } else {
    double ta[2], tb[2];
    Point2 pts[2];
    int codes[2];
    std::uint8_t flags[2] = {0, 0};
    // Either range on a complement needs the whole circles (the pieces over
    // 0..1 would lose its hits).
    const int n = BeyondHalf(a) || BeyondHalf(b)
                      ? IntersectArcCircles(ArcOfCurve(a), ArcOfCurve(b), ta, tb, pts, codes, flags)
                      : IntersectArcs(ArcOfCurve(a), ArcOfCurve(b), ta, tb, pts, codes);
    // A negative count stands for arcs on one circle, which have no separate crossing points.
    if (n < 0) {
      if (!concave) SharedStretchHits(a, b, &h);
    } else {
      KeepInRanges(a, b, n, ta, tb, pts, codes, &h);
    }
  }
  int added = 0;
  for (int i = 0; i < h.n; ++i) {
    const CurveParam p1 = ParamOn(a, h.ta[i]), p2 = ParamOn(b, h.tb[i]);
    // Counts the hits that AddCurveHit accepted, so the result can be smaller than h.n.
    if (AddCurveHit(hits, &p1, &p2, &h.points[i], 0, h.codes[i], 0)) ++added;
  }
  return added;
}

// ---- Crossings with a family of parallel lines

LineCrossing* NewLineCrossing(const Point2* point, const CurveParam* param, void* owner,
                              int interior) {
  auto* x = static_cast<LineCrossing*>(KernelAlloc(sizeof(LineCrossing)));
  // Null when the allocation fails. The record comes from KernelAlloc and has to go back through
  // FreeLineCrossing, not delete.
  if (x) *x = {*point, *param, owner, interior};
  return x;
}

LineCrossing* AddLineCrossing(PtrList* list, const Point2* point, const CurveParam* param,
                              void* owner, int interior) {
  if (!list) return nullptr;
  LineCrossing* x = NewLineCrossing(point, param, owner, interior);
  // On success the record is reachable through the list. On failure nothing else refers to it, so
  // it is freed here.
  if (x && !AppendPtrListItem(list, x)) {
    FreeLineCrossing(x);
    return nullptr;
  }
  return x;
}

void FreeLineCrossing(LineCrossing* crossing) { KernelFree(crossing); }
void FreeLineCrossingItem(void* crossing) { FreeLineCrossing(static_cast<LineCrossing*>(crossing)); }

namespace {

// Bundles the caller's arguments for the helpers. S is positive to the left of the direction: with
// base (0, 0) and direction (1, 0), the point (5, 3) has S = 3. Line i is where S equals
// i·spacing.
struct LineFamily {
  Point2 base;
  double spacing, dx, dy;
  void* owner;
  PtrList* const* lines;
  int count;
  // Signed distance from the line through base.
  double S(const Point2& x) const { return dx * (x.y - base.y) - dy * (x.x - base.x); }
  bool Record(int i, const Point2& p, double t, int j, int interior) const {
    const CurveParam param = {t, j};
    return AddLineCrossing(lines[i], &p, &param, owner, interior) != nullptr;
  }
};

int LineWithLines(const Curve* c, const LineFamily& f) {
  const LineSeg* s = LineOfCurve(c);
  const Point2 start = {s->x1, s->y1}, v = {s->x2 - s->x1, s->y2 - s->y1};
  const double r = f.dx * v.y - f.dy * v.x;
  // The segment is parallel to the family within the tolerance. It records nothing, even if it
  // lies on a line, and r is kept from being a zero divisor.
  if (std::fabs(r) <= PointTolerance) return 0;
  const double a = c->start.t, b = c->end.t, s0 = f.S(start);
  const double lo = std::min(s0 + r * a, s0 + r * b) / f.spacing;
  const double hi = std::max(s0 + r * a, s0 + r * b) / f.spacing;
  // This rounds lo up, with slack so that a range starting on a line still includes it. Both
  // bounds are clamped to the lists that exist.
  const int first = std::max(0, static_cast<int>(std::floor(lo + 1 - ParamResolution)));
  const int last = std::min(f.count - 1, static_cast<int>(std::floor(hi + ParamResolution)));
  int n = 0;
  for (int i = first; i <= last; ++i) {
    const double t = (i * f.spacing - s0) / r;
    const Point2 p = {start.x + t * v.x, start.y + t * v.y};
    const int interior = !Near(t, a) && !Near(t, b) ? 1 : 0;
    if (!f.Record(i, p, t, 1, interior)) return -1;
    ++n;
  }
  return n;
}

int ArcHalfWithLines(const ArcGeom& g, double a, double b, double offset, const LineFamily& f) {
  Point2 k;
  ArcCentre(&g, &k);
  const double radius = ArcRadius(&g), r2 = radius * radius, e = f.S(k);
  // Rounded outwards, so lines just out of reach may be included; the test of h2 discards them.
  const int first = std::max(0, static_cast<int>(std::floor((e - radius) / f.spacing)));
  const int last = std::min(f.count - 1, static_cast<int>(std::ceil((e + radius) / f.spacing)));
  const int j = offset > 0 ? 1 : 0;
  int n = 0;
  for (int i = first; i <= last; ++i) {
    const double E = e - i * f.spacing;
    const double h2 = r2 - E * E;
    if (h2 < -r2 * ParamResolution) continue;
    const bool cuts = h2 > r2 * ParamResolution;
    const double h = cuts ? std::sqrt(h2) : 0;
    const Point2 m = {k.x + E * f.dy, k.y - E * f.dx};
    for (double sign : {1.0, -1.0}) {
      const Point2 p = {m.x + sign * h * f.dx, m.y + sign * h * f.dy};
      double t = 0;
      Point2 foot;
      if (!ArcParamOfPoint(&g, &p, &t, &foot)) continue;
      const bool atEnd = Near(t, a) || Near(t, b);
      int interior = 0;
      if (cuts) {
        if (t < a - ParamResolution || t > b + ParamResolution) continue;
        interior = atEnd ? 0 : 1;
      } else if (!atEnd) {
        continue;  // a touching line counts only at a range end
      }
      // The offset turns the half's own 0..1 into the curve's parameter, so the complement is
      // stored as 1..2 with index 1.
      if (!f.Record(i, p, t + offset, j, interior)) return -1;
      ++n;
    }
  }
  return n;
}

int ArcWithLines(const Curve* c, const LineFamily& f) {
  const BulgeArc* arc = ArcOfCurve(c);
  if (arc->degenerate) {
    Point2 q;
    BulgeArcCentre(arc, &q);
    const double sq = f.S(q);
    const int i = static_cast<int>(std::floor(sq / f.spacing));
    if (i < 0 || i >= f.count || std::fabs(sq - i * f.spacing) > ParamResolution) return 0;
    return f.Record(i, q, 0, 0, 0) ? 1 : -1;
  }
  int total = 0;
  bool failed = false;
  ForEachArcHalf(c, [&](const ArcGeom& g, double a, double b, double offset) {
    if (failed) return;
    const int n = ArcHalfWithLines(g, a, b, offset, f);
    if (n < 0)
      failed = true;
    else
      total += n;
  });
  return failed ? -1 : total;
}

}  // namespace

int IntersectCurveWithLines(const Curve* c, const Point2* base, double spacing, double dx, double dy,
                            void* owner, PtrList* const* lines, int count) {
  // Written as a negation so that a NaN spacing is refused as well.
  if (!c || !base || !lines || count <= 0 || !(spacing > 0)) return 0;
  const LineFamily f = {*base, spacing, dx, dy, owner, lines, count};
  if (c->kind == kCurveLine) return LineWithLines(c, f);
  if (c->kind == kCurveArc) return ArcWithLines(c, f);
  // Other kinds of curve give the same -1 as a failed record.
  return -1;
}
