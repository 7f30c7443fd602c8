/*
 * Joins, measures, edits and walks along single lines and arcs. MakeCurvesMeet reads the ends of
 * both curves through EndsOf, picks one meeting point by the kinds of the curves, then refits
 * lines and rebuilds arcs from their fixed ends to that point. The other functions work alone:
 * area terms, extreme points, sampling, list clean-up and steps by length. Arc parameters run 0..1
 * on the arc and 1..2 on its complement, and several functions split a range there with
 * ForEachArcHalf. The stepping functions share a "remaining distance" that the caller carries from
 * one curve to the next.
 */
#include "geometry/contours/contour_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/numeric.h"
#include "geometry/base/pcurve_curve.h"
#include "geometry/curves/arc_construction.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/line_arc_intersections.h"
#include "geometry/curves/line_seg.h"
#include "geometry/base/tolerances.h"

namespace {

// Evaluation needs the index as well as t, so it is derived here for callers that have just a
// parameter.
bool PointAtT(const Curve* c, double t, Point2* point) {
  CurveParam p = {t, 0};
  DeriveParamIndex(c, &p);
  return EvalCurvePoint(c, &p, point);
}

}  // namespace

// The larger of the chord and the distance between the middles of chord and arc. The second is
// needed because a closed range has no chord: a circle of radius 1 made of two half circles has
// chord 0 and extent 2. The result is -1 for null, other kinds or a failed evaluation.
double CurveExtent(const Curve* c) {
  if (!c || (c->kind != kCurveLine && c->kind != kCurveArc)) return -1;
  Point2 a, b;
  if (!PointAtT(c, c->start.t, &a) || !PointAtT(c, c->end.t, &b)) return -1;
  const double chord = Point2Distance(&a, &b);
  if (c->kind == kCurveLine) return chord;
  Point2 chordMid, arcMid;
  MidPoint(&a, &b, &chordMid);
  if (!PointAtT(c, (c->start.t + c->end.t) / 2, &arcMid)) return -1;
  return std::max(chord, Point2Distance(&chordMid, &arcMid));
}

namespace {

const LineSeg* SegOf(const Curve* c) { return static_cast<const LineSeg*>(c->geometry); }
// The arc comes back writable even from a const curve, which IsCurveSmall and the move functions
// rely on. Neither cast checks the kind.
BulgeArc* ArcOf(const Curve* c) { return static_cast<BulgeArc*>(c->geometry); }

Point2 Unit(Point2 v) {
  NormalizeVector(&v, &v);
  return v;
}

Point2 Neg(Point2 v) { return {-v.x, -v.y}; }

// The smaller |X - p| + |X - q| of two candidates; preferSecond settles a tie.
Point2 NearerToBoth(const Point2& x1, const Point2& x2, const Point2& p, const Point2& q,
                    bool preferSecond) {
  const double d1 = Point2Distance(&x1, &p) + Point2Distance(&x1, &q);
  const double d2 = Point2Distance(&x2, &p) + Point2Distance(&x2, &q);
  if (preferSecond) return d2 <= d1 ? x2 : x1;
  return d1 <= d2 ? x1 : x2;
}

// The ends of a curve's range as seen from a joint: the moving end and the
// fixed one, with the curve tangents there (along the curve).
struct JointEnds {
  Point2 moving, fixed;
  Point2 movingTangent, fixedTangent;
  bool fixedAtStart;
};

// Movement at the end of the range leaves its start fixed, and the reverse. Tangents keep the
// curve's own direction, so callers flip them where they need the direction of travel through the
// joint. On failure nothing is written to out.
bool EndsOf(const Curve* c, bool movingAtEnd, JointEnds* out) {
  Point2 s, e, ts, te;
  if (!CurveStartPointAndTangent(c, &s, &ts) || !CurveEndPointAndTangent(c, &e, &te)) return false;
  out->fixedAtStart = movingAtEnd;
  out->moving = movingAtEnd ? e : s;
  out->movingTangent = movingAtEnd ? te : ts;
  out->fixed = movingAtEnd ? s : e;
  out->fixedTangent = movingAtEnd ? ts : te;
  return true;
}

// Points at parameters a and b of the line become P and Q.
void RefitLine(Curve* c, double a, double b, const Point2& p, const Point2& q) {
  const double d = b - a;
  // Both points would fall on one parameter, which fixes no line, so the segment stays as it is.
  if (std::fabs(d) <= ParamResolution) return;
  auto* seg = static_cast<LineSeg*>(c->geometry);
  // Extrapolates the segment's own ends so that the range parameters can stay unchanged. With a =
  // 0, b = 0.5, P at x = 0 and Q at x = 1, the segment gets x1 = 0 and x2 = 2, and t = 0.5 is
  // again x = 1.
  seg->x1 = (b * p.x - a * q.x) / d;
  seg->y1 = (b * p.y - a * q.y) / d;
  seg->x2 = ((1 - a) * q.x - (1 - b) * p.x) / d;
  seg->y2 = ((1 - a) * q.y - (1 - b) * p.y) / d;
  UpdateCurveBox(c);
}

// RefitLine expects the point at start.t first, so the order of fixed and moved point depends on
// which end is fixed.
void MoveLineEnd(Curve* c, const JointEnds& ends, const Point2& x) {
  if (ends.fixedAtStart)
    RefitLine(c, c->start.t, c->end.t, ends.fixed, x);
  else
    RefitLine(c, c->start.t, c->end.t, x, ends.fixed);
}

// The arc from the fixed end, with the tangent it has there, to x; built
// backwards and reversed when the fixed end is the curve's end.
BulgeArc* RebuiltArc(const JointEnds& ends, const Point2& x) {
  // May return null; otherwise the caller owns the arc until ReplaceArc takes it.
  if (ends.fixedAtStart) return NewTangentArc(&ends.fixed, &ends.fixedTangent, &x);
  const Point2 back = Neg(ends.fixedTangent);
  BulgeArc* arc = NewTangentArc(&ends.fixed, &back, &x);
  if (arc) ReverseBulgeArc(arc, arc);
  return arc;
}

// Takes ownership of arc and frees the old geometry, so anything still needed from the old arc
// must be read before this call. The new arc runs exactly from one end to the other, hence the
// range is reset to the whole of it.
void ReplaceArc(Curve* c, BulgeArc* arc) {
  FreeBulgeArc(ArcOf(c));
  c->geometry = arc;
  c->start = {0, 0};
  c->end = {1, 0};
  UpdateCurveBox(c);
}

// Ends of two lines that turn back meet where the lines cross when that
// lies no farther from either end than this many times the gap between
// them: a tip of 14 degrees or more.
constexpr double kFarthestMeetingInGaps = 4;

Point2 LineLineMeeting(const JointEnds& a, const JointEnds& b, const Curve* ca, const Curve* cb) {
  Point2 d1, d2;
  // t1 points towards the joint along a and t2 away from it along b, so a negative dot product
  // means that the path turns back on itself.
  const Point2 t1 = Unit(*SubVectors(&a.moving, &a.fixed, &d1));
  const Point2 t2 = Unit(*SubVectors(&b.fixed, &b.moving, &d2));
  const double cross = CrossProduct(&t1, &t2);
  Point2 x;
  // Exactly opposite directions have no usable crossing, so the ends meet halfway.
  if (std::fabs(cross) <= ParamResolution && DotProduct(&t1, &t2) < 0) return *MidPoint(&a.moving, &b.moving, &x);
  if (std::fabs(cross) > 0.001) {
    double ta[2], tb[2];
    Point2 pts[2];
    int codes[2];
    std::uint8_t flags[2] = {0, 0};
    // Lines that nearly turn back cross far beyond a small gap between
    // them (its width over the angle): ends moved there would add a spike
    // to the contour. Such ends meet halfway instead, neither moving more
    // than half the gap.
    if (IntersectLineSegs(SegOf(ca), SegOf(cb), ta, tb, pts, codes, flags) == 1) {
      // For equally distant ends of two lines at 10 degrees the crossing lies about 5.7 gaps away.
      // That is over the limit of 4, so the ends meet halfway instead.
      const double reach = kFarthestMeetingInGaps * Point2Distance(&a.moving, &b.moving) + PointTolerance;
      if (DotProduct(&t1, &t2) >= 0 ||
          (Point2Distance(&pts[0], &a.moving) <= reach && Point2Distance(&pts[0], &b.moving) <= reach))
        return pts[0];
      return *MidPoint(&a.moving, &b.moving, &x);
    }
  }
  // Ends that already meet stay: the split of the span between the fixed
  // ends would move a joint of two nearly parallel lines off both of them
  // (by up to a quarter of their length times the angle).
  if (Point2Distance(&a.moving, &b.moving) <= PointTolerance)
    return *MidPoint(&a.moving, &b.moving, &x);
  // Nearly parallel lines with a gap: the joint divides the span between the fixed ends in
  // proportion to the lengths. Lengths 3 and 1 give w = 0.75, which leaves the longer line with
  // the longer share.
  const double la = Point2Distance(&a.moving, &a.fixed);
  const double lb = Point2Distance(&b.moving, &b.fixed);
  const double w = la + lb > 0 ? la / (la + lb) : 0.5;
  return *LerpPoints(&a.fixed, &b.fixed, w, &x);
}

// The line's moving end is joint end `line`, the arc's is `arc`; tl and ta
// are the unit directions of travel towards and away from the joint. Sets
// moveLine false when the line is to stay as it is.
Point2 LineArcMeeting(const Curve* lc, const JointEnds& line, Point2 tl, const Curve* ac,
                      const JointEnds& arc, Point2 to, Point2 tf, bool* moveLine) {
  *moveLine = true;
  // While line and arc meet at an angle, the crossing of the line with the arc's full circle that
  // lies nearest to both ends is taken. With tangent directions, or without two crossings, the
  // tangent construction below decides.
  if (std::fabs(CrossProduct(&to, &tl)) > ParamResolution) {
    double ta[2], tb[2];
    Point2 pts[2];
    int codes[2];
    std::uint8_t flags[2] = {0, 0};
    if (IntersectCircleLine(SegOf(lc), ArcOf(ac), ta, tb, pts, codes, flags) == 2)
      return NearerToBoth(pts[0], pts[1], line.moving, arc.moving, true);
  }
  Point2 delta;
  SubVectors(&arc.fixed, &line.fixed, &delta);
  const double j = DotProduct(&tf, &tl), k = DotProduct(&tl, &delta), l = DotProduct(&tf, &delta);
  // Parallel tangents would make 1 + j or 1 - j vanish below. The line then stays, and the arc
  // alone is rebuilt to reach its end.
  if (std::fabs(j) >= 1 - ParamResolution) {
    *moveLine = false;
    return line.moving;
  }
  // Points of the line where a circle tangent to the arc's fixed-end tangent
  // at its fixed end also touches the line.
  Point2 x1, x2;
  // The two solutions have equal tangent lengths from both contact points. With the line's fixed
  // end at (0, 0), tl = (1, 0), the arc's fixed end at (5, 5) and tf = (0, 1), j = 0 and k = l =
  // 5, so the line is touched at x = 10 or x = 0.
  AddScaledVector(&line.fixed, (k + l) / (1 + j), &tl, &x1);
  AddScaledVector(&line.fixed, (k - l) / (1 - j), &tl, &x2);
  return NearerToBoth(x1, x2, line.moving, arc.moving, true);
}

Point2 LeftNormal(const Point2& t) { return {-t.y, t.x}; }

// The joint of a biarc between the fixed ends, from the radii M (at a) and N
// (at b) of two touching circles.
Point2 BiarcJoint(const Curve* ca, const JointEnds& a, int endA, const Curve* cb, const JointEnds& b,
                  int endB, const Point2& t1, const Point2& t2) {
  // na and nb are turned to point from the fixed ends towards the centres of their arcs; a
  // negative bulge puts the centre on the other side.
  Point2 na = LeftNormal(Unit(endA == -1 ? Neg(a.fixedTangent) : a.fixedTangent));
  if (ArcOf(ca)->b < 0) na = Neg(na);
  Point2 nb = LeftNormal(Unit(endB == -1 ? Neg(b.fixedTangent) : b.fixedTangent));
  if (ArcOf(cb)->b < 0) nb = Neg(nb);
  Point2 p, sum;
  SubVectors(&b.fixed, &a.fixed, &p);
  AddVectors(&t1, &t2, &sum);
  // s is the mean direction of travel at the joint. The first equation below says that the circles
  // touch from outside (centre distance M + N), the second that the line of centres is square to
  // s.
  const Point2 s = Unit({sum.x / 2, sum.y / 2});
  const double c = 1 + DotProduct(&na, &nb), pna = DotProduct(&p, &na), pnb = DotProduct(&p, &nb);
  const double pp = DotProduct(&p, &p) / 2, sna = DotProduct(&s, &na), snb = DotProduct(&s, &nb);
  const double ps = DotProduct(&p, &s);
  // c·M·N + pna·M − pnb·N − pp = 0 and −sna·M + snb·N + ps = 0.
  double ms[2], nsol[2];
  int count = 0;
  double roots[2];
  int mult[2];
  // Eliminates one radius through the larger coefficient to keep the division well conditioned. If
  // both are about zero, no radii are found and the fallback further down applies.
  if (std::fabs(snb) >= std::fabs(sna) && std::fabs(snb) > ParamResolution) {
    const double alpha = sna / snb, beta = -ps / snb;  // N = alpha·M + beta
    const int n = SolveQuadratic(c * alpha, c * beta + pna - pnb * alpha, -pnb * beta - pp, roots, mult);
    for (int i = 0; i < n; ++i) {
      ms[count] = roots[i];
      nsol[count++] = alpha * roots[i] + beta;
    }
  } else if (std::fabs(sna) > ParamResolution) {
    const double gamma = snb / sna, delta = ps / sna;  // M = gamma·N + delta
    const int n =
        SolveQuadratic(c * gamma, c * delta + pna * gamma - pnb, pna * delta - pp, roots, mult);
    for (int i = 0; i < n; ++i) {
      nsol[count] = roots[i];
      ms[count++] = gamma * roots[i] + delta;
    }
  }
  Point2 candidates[2];
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const double m = ms[i], nn = nsol[i];
    // Radii must not be negative beyond rounding, and two vanishing ones are refused because their
    // sum is the divisor.
    if (m < -ParamResolution || nn < -ParamResolution) continue;
    if (m < ParamResolution && nn < ParamResolution) continue;
    const double w = m + nn;
    // The touching point divides the line between the two centres in the ratio m : nn, which puts
    // it at distance m from the centre belonging to a.
    candidates[found++] = {(nn * a.fixed.x + m * b.fixed.x + m * nn * (na.x + nb.x)) / w,
                           (nn * a.fixed.y + m * b.fixed.y + m * nn * (na.y + nb.y)) / w};
  }
  Point2 mid;
  MidPoint(&a.moving, &b.moving, &mid);
  // A lone solution still has to compete with the midpoint of the moving ends, which wins if it is
  // nearer to both.
  if (found == 1) candidates[found++] = mid;
  if (found == 0) {
    // The midpoint pushed onto the circle of the larger arc (b on a tie).
    const BulgeArc* larger = BulgeArcRadius(ArcOf(ca)) > BulgeArcRadius(ArcOf(cb)) ? ArcOf(ca) : ArcOf(cb);
    Point2 k, dir;
    BulgeArcCentre(larger, &k);
    SubVectors(&mid, &k, &dir);
    const double len = VectorLength(&dir);
    // The midpoint is the centre itself, so there is no direction in which to push it.
    if (len <= 0) return mid;
    Point2 x;
    return *AddScaledVector(&k, BulgeArcRadius(larger) / len, &dir, &x);
  }
  return NearerToBoth(candidates[0], candidates[1], a.moving, b.moving, false);
}

}  // namespace

// Brings one end of a and one of b to a common point while their other ends stay. endA = 1 moves
// the end of a, any other value its start; for b it is the reverse, so 1 and 1 join the end of a
// to the start of b. It returns false for null, other kinds or a failed construction, in which
// case both curves are unchanged.
bool MakeCurvesMeet(Curve* a, int endA, Curve* b, int endB) {
  if (!a || !b) return false;
  const bool lineA = a->kind == kCurveLine, lineB = b->kind == kCurveLine;
  if ((!lineA && a->kind != kCurveArc) || (!lineB && b->kind != kCurveArc)) return false;
  JointEnds ea, eb;
  if (!EndsOf(a, endA == 1, &ea) || !EndsOf(b, endB != 1, &eb)) return false;

  if (lineA && lineB) {
    const Point2 x = LineLineMeeting(ea, eb, a, b);
    MoveLineEnd(a, ea, x);
    MoveLineEnd(b, eb, x);
    return true;
  }
  if (lineA != lineB) {
    // Seen from the line: its direction of travel towards the joint, and the
    // arc's tangents at its moving and fixed ends, oriented away from it.
    Curve* line = lineA ? a : b;
    Curve* arc = lineA ? b : a;
    const JointEnds& el = lineA ? ea : eb;
    const JointEnds& er = lineA ? eb : ea;
    // If the line is the second curve, the path is seen backwards and both codes change sign. With
    // endB = 1 the line leaves the joint, lineCode is -1 and tl is flipped to point towards it.
    const int lineCode = lineA ? endA : -endB;
    const int arcCode = lineA ? endB : -endA;
    const LineSeg* seg = SegOf(line);
    Point2 tl = Unit({seg->x2 - seg->x1, seg->y2 - seg->y1});
    if (lineCode == -1) tl = Neg(tl);
    Point2 to = Unit(er.movingTangent), tf = Unit(er.fixedTangent);
    if (arcCode == -1) {
      to = Neg(to);
      tf = Neg(tf);
    }
    bool moveLine = true;
    const Point2 x = LineArcMeeting(line, el, tl, arc, er, to, tf, &moveLine);
    BulgeArc* rebuilt = RebuiltArc(er, x);
    // Nothing has been altered up to here; moving the line before the arc exists would leave the
    // pair half changed.
    if (!rebuilt) return false;
    if (moveLine) MoveLineEnd(line, el, x);
    ReplaceArc(arc, rebuilt);
    return true;
  }
  // Directions along the path: t1 into the joint, t2 out of it. A curve traversed backwards has
  // its tangent negated.
  Point2 t1 = Unit(ea.movingTangent), t2 = Unit(eb.movingTangent);
  if (endA == -1) t1 = Neg(t1);
  if (endB == -1) t2 = Neg(t2);
  Point2 x;
  bool chosen = false;
  // Two circles that cross at an angle supply the joint themselves. Otherwise opposite directions
  // meet halfway, and matching ones are joined by a biarc.
  if (std::fabs(CrossProduct(&t1, &t2)) > ParamResolution) {
    double ta[2], tb[2];
    Point2 pts[2];
    int codes[2];
    std::uint8_t flags[2] = {0, 0};
    if (IntersectArcCircles(ArcOf(a), ArcOf(b), ta, tb, pts, codes, flags) == 2) {
      x = NearerToBoth(pts[0], pts[1], ea.moving, eb.moving, true);
      chosen = true;
    }
  }
  if (!chosen) {
    if (DotProduct(&t1, &t2) < 0)
      MidPoint(&ea.moving, &eb.moving, &x);
    else
      x = BiarcJoint(a, ea, endA, b, eb, endB, t1, t2);
  }
  // Both arcs are built before either curve is touched, since ReplaceArc frees the old geometry
  // and could not be undone if the second one failed.
  BulgeArc* newA = RebuiltArc(ea, x);
  BulgeArc* newB = RebuiltArc(eb, x);
  if (!newA || !newB) {
    FreeBulgeArc(newA);
    FreeBulgeArc(newB);
    return false;
  }
  ReplaceArc(a, newA);
  ReplaceArc(b, newB);
  return true;
}

// Returns 1 for a curve that can be treated as a point at the given tolerance. For arcs tol limits
// the chord, while the bulging is measured against PointTolerance. The call can change the curve,
// as shown below.
int IsCurveSmall(Curve* c, double tol) {
  if (!c) return 0;
  if (c->kind == kCurveLine) return LineSegLength(SegOf(c), c->start.t, c->end.t) <= tol ? 1 : 0;
  if (c->kind != kCurveArc) return 0;
  Point2 p, q;
  double b = 0;
  if (!BulgeArcRangeEnds(ArcOf(c), c->start.t, c->end.t, &p, &q, &b)) return 0;
  const double h = Point2Distance(&p, &q);
  if (h > tol) return 0;
  // h·|b| / (1 - b²) is the distance from the chord to the corner where the end tangents meet, so
  // the whole piece stays that close to its chord.
  if (h * std::fabs(b) <= (1 - b * b) * PointTolerance) return 1;
  // h·|b| / 2 is the height of the arc over its chord. If that is within PointTolerance, the arc
  // is made straight in place, though the answer is still 0.
  if (h * std::fabs(b) <= 2 * PointTolerance) ArcOf(c)->b = 0;
  return 0;
}

namespace {

// Triangle (O, P, Q) plus the circular segment between chord and arc.
double ArcPieceAreaTerm(const ArcGeom& g, double a, double b, const Point2& o) {
  Point2 p, q;
  EvalArc(&g, a, &p, nullptr);
  EvalArc(&g, b, &q, nullptr);
  Point2 op, oq;
  SubVectors(&p, &o, &op);
  SubVectors(&q, &o, &oq);
  // Signed, like the segment added below: counter-clockwise pieces add area and clockwise ones
  // take it away.
  double area = CrossProduct(&op, &oq) / 2;
  const double beta = SubArcBulge(g.b, a, b);
  // Returns before the division by beta², which would otherwise be by almost zero.
  if (std::fabs(beta) <= ParamResolution) return area;
  const double h2 = Point2DistanceSquared(&p, &q);
  const double phi = 4 * std::atan(beta);
  // Radius squared from chord and bulge. For beta = 1 and a chord of 2, phi is pi and r2 = 4·4/16
  // = 1, so the segment is pi/2, half a unit disc.
  const double r2 = h2 * (1 + beta * beta) * (1 + beta * beta) / (16 * beta * beta);
  return area + r2 * (phi - std::sin(phi)) / 2;
}

}  // namespace

// Signed area swept by the ray from origin to the curve. Summed round a closed contour the terms
// give its area, and the choice of origin cancels out; it must just be the same for every curve of
// the sum. A null origin means (0, 0).
double CurveAreaTerm(const Curve* c, const Point2* origin) {
  if (!c) return 0;
  const Point2 o = origin ? *origin : Point2{0, 0};
  if (c->kind == kCurveLine) {
    const LineSeg* s = SegOf(c);
    // The triangle of the full segment scaled by the share of it in range, as points on one line
    // sweep area in proportion to the parameter.
    return (c->end.t - c->start.t) / 2 *
           ((s->x1 - o.x) * (s->y2 - o.y) - (s->y1 - o.y) * (s->x2 - o.x));
  }
  if (c->kind != kCurveArc) return 0;
  const BulgeArc* arc = ArcOf(c);
  if (arc->degenerate) return 0;
  if (std::fabs(arc->b) <= ParamResolution) {
    Point2 p, q;
    if (!PointAtT(c, c->start.t, &p) || !PointAtT(c, c->end.t, &q)) return 0;
    Point2 op, oq;
    return CrossProduct(SubVectors(&p, &o, &op), SubVectors(&q, &o, &oq)) / 2;
  }
  double sum = 0;
  ForEachArcHalf(c, [&](const ArcGeom& g, double a, double b, double) {
    sum += ArcPieceAreaTerm(g, a, b, o);
  });
  return sum;
}

// maxX is a running maximum carried over several curves. It and out are written only when this
// curve beats it, so true means that the current best point is on c. The caller must set maxX
// before the first call.
bool FindRightmostCurvePoint(const Curve* c, double* maxX, CurveParam* out) {
  if (!c || c->box.xmax < *maxX) return false;
  if (c->kind == kCurveLine) {
    Point2 p, q;
    PointAtT(c, c->start.t, &p);
    PointAtT(c, c->end.t, &q);
    const bool endWins = q.x > p.x;
    const double x = endWins ? q.x : p.x;
    if (x <= *maxX) return false;
    *maxX = x;
    *out = {endWins ? c->end.t : c->start.t, 1};
    return true;
  }
  if (c->kind != kCurveArc) return false;
  const double incoming = *maxX;
  bool found = false;
  double bestX = 0, bestT = 0;
  ForEachArcHalf(c, [&](const ArcGeom& g, double a, double b, double offset) {
    Point2 k, candidate;
    ArcCentre(&g, &k);
    // The circle's rightmost point counts if it lies on this part of the arc; otherwise x is
    // greatest at one of the part's ends, and the start is preferred on a tie.
    const Point2 right = {k.x + ArcRadius(&g), k.y};
    double t = 0;
    Point2 foot;
    double tc;
    if (ArcParamOfPoint(&g, &right, &t, &foot) && t >= a - ParamResolution &&
        t <= b + ParamResolution && Point2Distance(&foot, &right) <= PointTolerance) {
      candidate = right;
      tc = t;
    } else {
      Point2 pa, pb;
      EvalArc(&g, a, &pa, nullptr);
      EvalArc(&g, b, &pb, nullptr);
      const bool startWins = pa.x + PointTolerance > pb.x;
      candidate = startWins ? pa : pb;
      tc = startWins ? a : b;
    }
    // Compared with the value on entry, not with the best so far, so both halves are measured
    // against the same bar. An arc must win by more than PointTolerance, while a line needs just a
    // larger x.
    if (candidate.x <= incoming + PointTolerance) return;
    if (!found || candidate.x > bestX) {
      found = true;
      bestX = candidate.x;
      bestT = tc + offset;
    }
  });
  if (!found) return false;
  *maxX = bestX;
  *out = {bestT, static_cast<int>(bestT)};
  return true;
}

// Writes a polyline of n points whose sides are tangent to the whole arc, ignoring the curve's
// range. The returned count can differ from the one asked for, so callers must use it and always
// provide four places.
int TangentPolyline(const Curve* c, int n, Point2 out[4]) {
  if (!c || c->kind != kCurveArc || (n != 3 && n != 4)) return 0;
  const ArcGeom* g = ArcOf(c);
  const double beta = g->b;
  // The end tangents of a half circle are parallel and never meet, and 1 - beta² would be a zero
  // divisor, so a middle side is added.
  if (std::fabs(beta) >= 1 - ParamResolution) n = 4;
  const Point2 p0 = {g->x0, g->y0}, p1 = {g->x1, g->y1};
  const Point2 d = {p1.x - p0.x, p1.y - p0.y};
  const Point2 m = LeftNormal(d);
  out[0] = p0;
  out[n - 1] = p1;
  if (n == 3) {
    // Where the two end tangents meet.
    Point2 mid;
    MidPoint(&p0, &p1, &mid);
    // For a quarter circle beta is about 0.414 and the factor 0.5: the corner lies half a chord
    // length away from the middle of the chord.
    AddScaledVector(&mid, -beta / (1 - beta * beta), &m, &out[1]);
  } else {
    // The middle side touches the arc at its midpoint.
    const double k = (1 - beta * beta) / 4;
    // The corners stand off the chord by the height of the arc. For beta = 1, k is 0 and they lie
    // straight out from the ends, by one radius.
    AddTwoScaledVectors(&p0, k, &d, -beta / 2, &m, &out[1]);
    AddTwoScaledVectors(&p1, -k, &d, -beta / 2, &m, &out[2]);
  }
  return n;
}

// Replaces each pcurve by its pieces and splits full circles into two arcs, keeping the order of
// the list. Returns whether the list changed.
bool NormalizeCurveList(PtrList* curves) {
  bool changed = false;
  for (PtrNode* node = GetFirstPtrNode(curves); node;) {
    auto* c = static_cast<Curve*>(node->item);
    // Saved before anything is inserted or removed, so the node may be deleted and the new items
    // are not visited again.
    PtrNode* next = node->next;
    if (c && c->kind == kCurvePCurve) {
      PtrNode* at = node;
      for (int i = 0;; ++i) {
        Curve* piece = PCurvePieceCurve(c, i);
        if (!piece) break;
        at = InsertPtrListItemAfter(curves, at, piece);
        if (!at) {  // out of memory: keep what was inserted, drop the piece
          FreeCurve(piece);
          return changed;
        }
      }
      RemovePtrNode(curves, node);
      FreeCurve(c);
      changed = true;
    } else if (c && c->kind == kCurveArc && std::fabs(c->start.t) <= PointTolerance &&
               std::fabs(c->end.t - 2) <= PointTolerance) {
      // The circle is shortened to 0..1 only once its other half is in the list; if that fails, it
      // remains a full circle.
      Curve* second = NewComplementArcCurve(c);
      if (second && InsertPtrListItemAfter(curves, node, second)) {
        SetCurveEndT(c, 1);
        changed = true;
      } else {
        FreeCurve(second);
      }
    }
    node = next;
  }
  return changed;
}

// Writes up to two parameters in ascending order, so out needs room for two. The tangent may run
// along the angle or against it: for angle 0 the candidates are the top and the bottom of the
// circle, kept if they lie in the range.
int FindTangentDirectionParams(const Curve* c, double angle, CurveParam* out) {
  if (!c || c->kind != kCurveArc) return 0;
  const BulgeArc* arc = ArcOf(c);
  if (arc->degenerate || std::fabs(arc->b) <= ParamResolution) return 0;
  Point2 k;
  BulgeArcCentre(arc, &k);
  const double r = BulgeArcRadius(arc);
  // A circle's tangent is parallel to a direction where the radius is square
  // to it: a quarter turn either way from the direction.
  double found[2];
  int n = 0;
  for (double side : {1.0, -1.0}) {
    const double phi = angle + side * std::numbers::pi / 2;
    const Point2 q = {k.x + r * std::cos(phi), k.y + r * std::sin(phi)};
    double t = 0;
    Point2 foot;
    if (BulgeArcParamOfPoint(arc, c->start.t, c->end.t, &q, &t, &foot) &&
        Point2Distance(&foot, &q) <= PointTolerance)
      found[n++] = t;
  }
  if (n == 2 && found[1] < found[0]) std::swap(found[0], found[1]);
  for (int i = 0; i < n; ++i) {
    out[i] = {found[i], 0};
    DeriveParamIndex(c, &out[i]);
  }
  return n;
}

// ---- Rarely needed members of the family

namespace {

// P(t) = P0 + M(t)·(P1 - P0) for an arc of fixed bulge, M(t) = [[u, -v], [v, u]]
// with (u, v) the point at t of the arc from (0,0) to (1,0).
void ArcFrameAt(double bulge, double t, double* u, double* v) {
  // A reference arc with unit chord and the same bulge. Any arc of that bulge is this one turned,
  // scaled and shifted, which lets MoveArcEnds solve a linear system.
  BulgeArc ref;
  ref.x0 = ref.y0 = ref.y1 = 0;
  ref.x1 = 1;
  ref.b = bulge;
  ref.degenerate = 0;
  Point2 p = {0, 0};
  EvalBulgeArc(&ref, t, &p, nullptr);  // above 1 on the complement
  *u = p.x;
  *v = p.y;
}

void MoveArcEnds(Curve* c, const Point2& a, const Point2& b) {
  BulgeArc* arc = ArcOf(c);
  double u0, v0, u1, v1;
  ArcFrameAt(arc->b, c->start.t, &u0, &v0);
  ArcFrameAt(arc->b, c->end.t, &u1, &v1);
  // b - a = M(t1) d - M(t0) d: solve the rotation-scale system for d.
  const double du = u1 - u0, dv = v1 - v0, det = du * du + dv * dv;
  // The ends of the range coincide, as on a full circle, so no scale can bring them to two given
  // points. The arc is left alone.
  if (det <= ParamResolution) return;
  const double wx = b.x - a.x, wy = b.y - a.y;
  // The inverse of a rotation-scale matrix is its transpose over det. For the range 0..1, du = 1
  // and dv = 0, and the arc's ends become simply a and b.
  const double dx = (du * wx + dv * wy) / det, dy = (du * wy - dv * wx) / det;
  const double x0 = a.x - (u0 * dx - v0 * dy), y0 = a.y - (v0 * dx + u0 * dy);
  arc->x0 = x0;
  arc->y0 = y0;
  arc->x1 = x0 + dx;
  arc->y1 = y0 + dy;
}

void MoveRangeEnds(Curve* c, const Point2& a, const Point2& b) {
  if (c->kind == kCurveLine) {
    RefitLine(c, c->start.t, c->end.t, a, b);
  } else if (c->kind == kCurveArc) {
    MoveArcEnds(c, a, b);
  }
  UpdateCurveBox(c);
}

// Number of pieces for sampling one half at the given tolerance. Adding 1 before truncation makes
// it at least 1.
int HalfSampleCount(const ArcGeom& g, double a, double b, double tol) {
  const double beta = SubArcBulge(g.b, a, b);
  const double theta = 4 * std::atan(beta);
  const double h = std::hypot(g.x1 - g.x0, g.y1 - g.y0);
  if (h <= PointTolerance) return 1;
  // Flat pieces have to take this branch: with beta at 0, q and tau would be 0 and the last line
  // would divide by zero.
  if (tol / 2 >= std::fabs(beta) * h)
    return static_cast<int>(std::sqrt(h * std::fabs(theta) * (beta * beta + 1) / (2 * tol)) + 1);
  const double q = std::sqrt(2 * tol * std::fabs(beta) / (h * (beta * beta + 1)));
  // asin is undefined above 1, which happens when the tolerance is large for the radius; the step
  // is then capped.
  const double tau = q > 1 ? std::numbers::pi / 2 : std::asin(q);
  return static_cast<int>(std::fabs(theta) / (2 * tau) + 1);
}

// 1 when the box is wholly above y, -1 when wholly below, and 0 when it reaches or spans y.
int CompareBoxWithY(const Box2& box, double y) {
  if (box.ymin > y) return 1;
  if (box.ymax < y) return -1;
  return 0;
}

}  // namespace

// The other end is evaluated first, because refitting alters the geometry it depends on. The
// parameters of the range are kept. With a null argument or a failed evaluation nothing happens.
void MoveCurveStart(Curve* c, const Point2* p) {
  Point2 end;
  if (c && p && PointAtT(c, c->end.t, &end)) MoveRangeEnds(c, *p, end);
}

void MoveCurveEnd(Curve* c, const Point2* p) {
  Point2 start;
  if (c && p && PointAtT(c, c->start.t, &start)) MoveRangeEnds(c, start, *p);
}

int ArcSampleCount(const Curve* c, const double* a, const double* b, double tol) {
  if (!c) return 0;
  // Missing bounds mean 0 and 1, not the curve's own range. They may be given in either order.
  const double ta = a ? *a : 0, tb = b ? *b : 1;
  if (c->kind == kCurveLine || std::fabs(ta - tb) <= ParamResolution) return 1;
  if (c->kind != kCurveArc || ArcOf(c)->degenerate || !(tol > 0)) return 0;
  int count = 0;
  ForEachArcHalfOf(c, std::min(ta, tb), std::max(ta, tb),
                   [&](const ArcGeom& g, double x, double y, double) {
                     count += HalfSampleCount(g, x, y, tol);
                   });
  return count;
}

int IsHorizontalLineCurve(const Curve* c) {
  return c && c->kind == kCurveLine && std::fabs(SegOf(c)->y1 - SegOf(c)->y2) <= PointTolerance ? 1
                                                                                                : 0;
}

// Builds the outline of a slot around the line: two offset sides and two half-circle caps (bulge
// 1). Both sides run in the line's direction, so going round the outline means traversing the
// minus side backwards. The caller owns the curves.
bool BuildSlotCurves(const Curve* line, double d, Curve* out[4]) {
  if (!line || line->kind != kCurveLine) return false;
  Curve* plus = OffsetCurveSingle(line, d);
  Curve* minus = OffsetCurveSingle(line, -d);
  if (!plus && !minus) return false;
  // If one offset fails, the line itself stands in for that side; if both do, there is no slot.
  if (!plus) plus = CopyCurve(line);
  if (!minus) minus = CopyCurve(line);
  Point2 ps, pe, ms, me;
  if (!plus || !minus || !CurveStartPoint(plus, &ps) || !CurveEndPoint(plus, &pe) ||
      !CurveStartPoint(minus, &ms) || !CurveEndPoint(minus, &me)) {
    FreeCurve(plus);
    FreeCurve(minus);
    return false;
  }
  out[0] = plus;
  out[1] = minus;
  out[2] = NewBulgeArcCurve(&ms, &ps, 1);
  out[3] = NewBulgeArcCurve(&pe, &me, 1);
  return true;
}

// The farthest point is an end of the range or the circle point opposite p through the centre. For
// centre (0, 0), radius 2 and p = (1, 0) that point is (-2, 0), at distance 3. Null t0 or t1 fall
// back to the curve's range.
bool FarthestCurvePoint(const Curve* c, const Point2* p, const double* t0, const double* t1,
                        Point2* out) {
  if (!c || !p || !out || (c->kind != kCurveLine && c->kind != kCurveArc)) return false;
  const double a = t0 ? *t0 : c->start.t, b = t1 ? *t1 : c->end.t;
  Point2 s, e;
  if (!PointAtT(c, a, &s) || !PointAtT(c, b, &e)) return false;
  Point2 best = Point2Distance(&e, p) > Point2Distance(&s, p) ? e : s;
  if (c->kind == kCurveArc) {
    Point2 k;
    BulgeArcCentre(ArcOf(c), &k);
    const double r = BulgeArcRadius(ArcOf(c));
    Point2 away = {k.x - p->x, k.y - p->y};
    const double len = VectorLength(&away);
    // Seen from the centre, the whole arc is equally far, so the middle of the range serves as the
    // answer.
    if (len <= PointTolerance) return PointAtT(c, (a + b) / 2, out);
    const Point2 q = {k.x + r * away.x / len, k.y + r * away.y / len};
    double t = 0;
    Point2 foot;
    if (BulgeArcParamOfPoint(ArcOf(c), std::min(a, b), std::max(a, b), &q, &t, &foot) &&
        Point2Distance(&foot, &q) <= PointTolerance &&
        Point2Distance(&q, p) > Point2Distance(&best, p))
      best = q;
  }
  *out = best;
  return true;
}

// Compares the joint box of the list with y; 0 also stands for a list that yields no box.
int CompareBoxY(const PtrList* curves, double y) {
  Box2 box;
  return BoxOfCurveList(curves, &box) ? CompareBoxWithY(box, y) : 0;
}

// The first curve sets the answer and any curve that disagrees makes it 0. An empty list gives 0
// too.
int CompareCurvesY(const PtrList* curves, double y) {
  int answer = 0;
  bool first = true;
  for (void* item : PtrItems(curves)) {
    const int here = CompareBoxWithY(static_cast<const Curve*>(item)->box, y);
    if (!first && here != answer) return 0;
    answer = here;
    first = false;
  }
  return answer;
}

namespace {

// 1 within lo..hi; 0 past either end, j telling which.
bool Near01Seam(double t) {
  return std::fabs(t) <= ParamResolution || std::fabs(t - 2) <= ParamResolution;
}

// out->t receives the unclamped parameter even on failure; j then tells the side, 2 past hi and 0
// before lo.
int ReachedWithin(double t, double lo, double hi, int jInside, CurveParam* out) {
  out->t = t;
  if (t > hi + ParamResolution) {
    out->j = 2;
    return 0;
  }
  if (t < lo - ParamResolution) {
    out->j = 0;
    return 0;
  }
  out->j = jInside;
  return 1;
}

}  // namespace

// Moves dist along the curve, forwards for dir = 1 and otherwise backwards, starting at s and not
// beyond e. Null bounds default to the range end that fits the direction. Returns 1 if the target
// is within the bounds.
int StepAlongCurve(const Curve* c, const double* s, const double* e, double dist, int dir,
                   CurveParam* out) {
  if (!c || !out) return 0;
  const bool forward = dir == 1;
  const double from = s ? *s : (forward ? c->start.t : c->end.t);
  const double to = e ? *e : (forward ? c->end.t : c->start.t);
  const double lo = forward ? from : to, hi = forward ? to : from;
  if (c->kind == kCurveLine) {
    const double length = LineSegLength(SegOf(c), 0, 1);
    // On a line of length 10, a step of 3 forwards from 0.2 reaches 0.5. A line without length
    // stays where it is instead of dividing by zero.
    const double u = length <= PointTolerance ? from : from + (forward ? dist : -dist) / length;
    return ReachedWithin(u, lo, hi, 1, out);
  }
  if (c->kind != kCurveArc) return 0;
  const BulgeArc* arc = ArcOf(c);
  const double radius = BulgeArcRadius(arc);
  Point2 p, k;
  if (arc->degenerate || radius <= PointTolerance || !PointAtT(c, from, &p)) {
    return ReachedWithin(from, lo, hi, static_cast<int>(from), out);
  }
  BulgeArcCentre(arc, &k);
  // Forwards is the arc's own turning sense.
  const double turn = (forward ? 1 : -1) * (arc->b < 0 ? -1 : 1) * dist / radius;
  Point2 q;
  RotatePoint2(&p, &k, turn, &q);
  double t = 0;
  Point2 foot;
  if (!BulgeArcParamOfPoint(arc, 0, 2, &q, &t, &foot)) return 0;
  // The parameter jumps from 2 to 0 at the seam, so a forward step that ends at a smaller t has
  // gone across it. From 1.5 to 0.1 gives t = 2 and failure; landing on the seam itself counts as
  // reached.
  const bool passedSeam = forward ? t < from - ParamResolution : t > from + ParamResolution;
  if (passedSeam) {
    const bool onSeam = Near01Seam(t);
    out->t = forward ? 2.0 : 0.0;
    out->j = onSeam ? static_cast<int>(out->t) : (forward ? 2 : 0);
    return onSeam ? 1 : 0;
  }
  return ReachedWithin(t, lo, hi, static_cast<int>(t), out);
}

// Returns 2 when the direction at angle points strictly to the left of the line, and 0 otherwise,
// including along or against it. p is not examined, just copied to out.
int AngleLeftOfLine(const Curve* c, double angle, const CurveParam* p, CurveParam* out) {
  if (!c || c->kind != kCurveLine || !p) return 0;
  const LineSeg* seg = SegOf(c);
  const Point2 d = {seg->x2 - seg->x1, seg->y2 - seg->y1};
  if (d.x * std::sin(angle) - d.y * std::cos(angle) <= 0) return 0;
  if (out) *out = *p;
  return 2;
}

namespace {

// Limits u to 0..1 and returns 0 if it had to be cut.
int Clamped01(double u, double* t) {
  if (u < 0) {
    *t = 0;
    return 0;
  }
  if (u > 1) {
    *t = 1;
    return 0;
  }
  *t = u;
  return 1;
}

// For small bulges 4·b is practically the sweep angle 4·atan(b), so this compares an angle with
// the resolution.
bool IsStraightGeom(const ArcGeom* g) { return std::fabs(4 * g->b) <= ParamResolution; }

double ArcGeomRangeLength(const ArcGeom* g, double a, double b) {
  if (IsStraightGeom(g)) return std::hypot(g->x1 - g->x0, g->y1 - g->y0) * (b - a);
  return ArcRadius(g) * ArcSweep(g, a, b);
}

}  // namespace

int WalkArcGeomByLength(const ArcGeom* g, double from, double dist, double* t) {
  if (!g || !t) return 0;
  if (IsStraightGeom(g)) {
    const double chord = std::hypot(g->x1 - g->x0, g->y1 - g->y0);
    return Clamped01(chord <= PointTolerance ? from : from + dist / chord, t);
  }
  // Angles are swept from the start of a counter-clockwise arc, so a
  // clockwise one is walked on its reverse.
  const bool reversed = g->b < 0;
  const double b = std::fabs(g->b);
  // On a reversed arc, from = 0.25 becomes u0 = 0.75 and the distance is subtracted. Running out
  // at angle 0 there gives u = 0, hence t = 1, the clockwise arc's own end.
  const double u0 = reversed ? 1 - from : from;
  const double angle = ArcAngleAtParam(u0, b) + (reversed ? -dist : dist) / ArcRadius(g);
  double u;
  int inside = 1;
  if (angle < 0) {
    u = 0;
    inside = 0;
  } else if (angle > SweepOfBulge(b)) {
    u = 1;
    inside = 0;
  } else {
    u = ArcParamAtAngle(angle, b);
  }
  *t = reversed ? 1 - u : u;
  return inside;
}

int WalkArcGeomRemaining(const ArcGeom* g, double a, double b, double* remaining, Point2* point,
                         double* t) {
  if (!g || !remaining) return 0;
  double u;
  // The walk itself stops only at the ends of 0..1, so the limit b is checked here.
  if (WalkArcGeomByLength(g, a, *remaining, &u) && u <= b + ParamResolution) {
    if (point) EvalArc(g, u, point, nullptr);
    if (t) *t = u;
    *remaining = 0;
    return 1;
  }
  *remaining -= ArcGeomRangeLength(g, a, b);
  return 0;
}

// One step of a walk over a chain of curves, forwards only. If the target lies in a..b, remaining
// becomes 0 and the result is 1. Otherwise the length of a..b is taken off, so 7 left before a
// piece of length 5 leaves 2 for the next one.
int StepCurveRemaining(const Curve* c, double a, double b, double* remaining, Point2* point,
                       CurveParam* out) {
  if (!c || !remaining || (c->kind != kCurveLine && c->kind != kCurveArc)) return 0;
  CurveParam reached;
  if (StepAlongCurve(c, &a, &b, *remaining, 1, &reached)) {
    if (point) PointAtT(c, reached.t, point);
    if (out) *out = reached;
    *remaining = 0;
    return 1;
  }
  *remaining -= c->kind == kCurveLine ? LineSegLength(SegOf(c), a, b) : BulgeArcLength(ArcOf(c), a, b);
  return 0;
}
