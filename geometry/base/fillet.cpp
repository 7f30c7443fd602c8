/*
 * Finds a circle of radius r touching two curves by moving one parameter on each until the lines
 * to the centre are square to both. FilletCurves takes the nearest pair of ends and guesses a
 * parameter on each curve from the tangents there. FilletFromGuess then repeats one cycle: a
 * centre from the current points and tangents, one Newton step on each curve towards its foot, and
 * an end once both steps settle. The Frames write through to the parameters they are given, so a
 * Frame has to be evaluated again after every change of its parameter.
 */
#include "geometry/base/fillet.h"

#include <algorithm>
#include <cmath>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/bulge_arc.h"

namespace {

constexpr int kMaxPasses = 20;
// Caps one Newton step, in parameter units, so that a small denominator in FootStep cannot throw
// the parameter far along the curve.
constexpr double kMaxStep = 0.2;

// A curve's point and first two derivatives at its current parameter.
struct Frame {
  const Curve* curve;
  CurveParam* param;
  Point2 d[3];  // P, P', P''

  bool Evaluate() { return EvalCurveDerivs(curve, param, 2, d); }
  const Point2& P() const { return d[0]; }
  const Point2& D1() const { return d[1]; }
  const Point2& D2() const { return d[2]; }
};

double Cross(const Point2& u, const Point2& v) { return u.x * v.y - u.y * v.x; }
double Dot(const Point2& u, const Point2& v) { return u.x * v.x + u.y * v.y; }

// 0 when both curves meet the centre's tangency within PointTolerance.
double TangencyError(const Frame& a, const Frame& b, const Point2& m) {
  // The part of the offset from touching point to centre that runs along the unit tangent; it is 0
  // when the radius is square to the curve. An offset of (3, 4) with tangent (1, 0) gives 3.
  auto error = [&](const Frame& f) {
    Point2 unit = {0, 0};
    NormalizeVector(&f.D1(), &unit);
    const Point2 e = {m.x - f.P().x, m.y - f.P().y};
    return std::fabs(Dot(e, unit));
  };
  const double ea = error(a), eb = error(b);
  if (ea <= PointTolerance && eb <= PointTolerance) return 0;
  return std::sqrt(ea * ea + eb * eb);
}

// One Newton step of the foot of m on the curve; true when converged.
bool FootStep(Frame& f, const Point2& m) {
  const Point2 e = {f.P().x - m.x, f.P().y - m.y};
  const double along = Dot(e, f.D1());
  // Divided by the size of both vectors, so the test is on direction, not on length. With m on the
  // curve point itself this is 0 / 0, and the NaN fails the comparison below, so the step does not
  // count as converged.
  const double residual = std::fabs(along) / ((std::fabs(f.D1().x) + std::fabs(f.D1().y)) *
                                              (std::fabs(e.x) + std::fabs(e.y)));
  // Newton on (P - m) . P' = 0, whose derivative by t is P' . P' + (P - m) . P''.
  double delta = -along / (Dot(f.D1(), f.D1()) + Dot(e, f.D2()));
  delta = std::clamp(delta, -kMaxStep, kMaxStep);
  double t = f.param->t + delta;
  const Curve* c = f.curve;
  // Only a closed curve is wrapped past its seam; on an open one t may run beyond either end.
  if (IsCurveClosed(c)) {
    const double length = c->end.t - c->start.t;
    if (t < c->start.t) t += length;
    else if (t > c->end.t) t -= length;
  }
  f.param->t = t;
  DeriveParamIndex(c, f.param);
  f.Evaluate();
  return std::fabs(delta) <= FineResolution && residual <= ParamResolution;
}

Point2 Mid(const Point2& p, const Point2& q) { return {(p.x + q.x) / 2, (p.y + q.y) / 2}; }

// At a shared corner: each parameter moves from its end into its curve by
// the distance r cot(phi / 2) at which the fillet touches.
bool StartFromCorner(Frame& a, Frame& b, double r) {
  Point2 t[2];
  Frame* frames[2] = {&a, &b};
  bool atStart[2];
  for (int k = 0; k < 2; ++k) {
    const Frame& f = *frames[k];
    const double pt = f.param->t;
    if (std::fabs(pt - f.curve->start.t) <= ParamResolution)
      atStart[k] = true;
    else if (std::fabs(pt - f.curve->end.t) <= ParamResolution)
      atStart[k] = false;
    else
      return false;
    t[k] = f.D1();
    // Both tangents must point into their curves, since phi is the angle between the two sides
    // that the fillet joins.
    if (!atStart[k]) t[k] = {-t[k].x, -t[k].y};
  }
  const double cosPhi = Dot(t[0], t[1]) / (VectorLength(&t[0]) * VectorLength(&t[1]));
  if (std::fabs(1 - cosPhi) <= ParamResolution) return false;  // a cusp
  // A square corner has cosPhi = 0 and d = r; at 60 degrees cosPhi = 0.5 and d = 1.732 r. Dividing
  // by the tangent's length below makes a parameter step of it, which on a bent curve is only a
  // first guess.
  const double d = r * std::sqrt((1 + cosPhi) / (1 - cosPhi));
  for (int k = 0; k < 2; ++k) {
    const double move = d / VectorLength(&t[k]);
    frames[k]->param->t += atStart[k] ? move : -move;
    DeriveParamIndex(frames[k]->curve, frames[k]->param);
    frames[k]->Evaluate();
  }
  return true;
}

}  // namespace

bool FilletFromGuess(const Curve* a, CurveParam* pa, const Curve* b, CurveParam* pb, double r,
                     Point2* touchA, Point2* touchB, Point2* centre) {
  Frame fa{a, pa, {}}, fb{b, pb, {}};
  fa.Evaluate();
  fb.Evaluate();
  if (PointsEqual(&fa.P(), &fb.P()) && !StartFromCorner(fa, fb, r)) return false;

  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const Point2 D = {fb.P().x - fa.P().x, fb.P().y - fa.P().y};
    const Point2 u = {D.x / r, D.y / r};
    // Coincident points fix no centre, and 1 / Dot(u, u) would divide by zero.
    if (std::fabs(u.x) <= ParamResolution && std::fabs(u.y) <= ParamResolution) return false;
    // This is r^2 / |D|^2 - 1/4, positive while the points are less than 2r apart. With r = 5 and
    // points 6 apart w = 0.444 and s = 0.667, so the centres lie 4 to either side of the midpoint:
    // a 3-4-5 triangle.
    const double w = 1 / Dot(u, u) - 0.25;
    Point2 m;
    bool converged;
    if (std::fabs(w) > ParamResolution) {
      if (w >= 0) {
        // Less than 2r apart: the two centres at distance r from both points.
        const Point2 mid = Mid(fa.P(), fb.P());
        const double s = std::sqrt(w);
        const Point2 c1 = {mid.x + s * D.y, mid.y - s * D.x};
        const Point2 c2 = {mid.x - s * D.y, mid.y + s * D.x};
        // Of the two centres the one more nearly square to both curves is taken; a tie goes to c2.
        m = TangencyError(fa, fb, c1) < TangencyError(fa, fb, c2) ? c1 : c2;
      } else {
        // More than 2r apart: the centre at distance r from both tangent lines.
        Point2 ta = {0, 0}, tb = {0, 0};
        NormalizeVector(&fa.D1(), &ta);
        NormalizeVector(&fb.D1(), &tb);
        const double K = Cross(ta, tb), J = Dot(ta, tb);
        const double L = ta.y * D.x - ta.x * D.y;
        const double M = tb.y * D.x - tb.x * D.y;
        // The signs put the centre on the side of a's tangent where b's point lies, and on the
        // side of b's tangent where a's point lies; lambda and mu are signed distances to the left
        // of each tangent.
        const double lambda = L > 0 ? -r : r;
        const double mu = M > 0 ? r : -r;
        const double k = (M + J * lambda - mu) / K;
        m = {fa.P().x + k * ta.x - lambda * ta.y, fa.P().y + k * ta.y + lambda * ta.x};
      }
      // Stored first, so that && cannot skip b's step when a has not converged.
      const bool stepA = FootStep(fa, m);
      const bool stepB = FootStep(fb, m);
      converged = stepA && stepB;
    } else {
      // Exactly 2r apart: aim at the circles tangent at either point.
      Point2 ca, cb;
      const bool hasA = CircleCentreFromTangent(&fa.P(), &fa.D1(), &fb.P(), &ca);
      const bool hasB = CircleCentreFromTangent(&fb.P(), &fb.D1(), &fa.P(), &cb);
      const Point2 target = hasA && hasB ? Mid(ca, cb) : hasA ? ca : hasB ? cb : Mid(fa.P(), fb.P());
      FootStep(fa, target);
      FootStep(fb, target);
      m = Mid(fa.P(), fb.P());
      converged = true;
    }
    if (converged) {
      if (touchA) *touchA = fa.P();
      if (touchB) *touchB = fb.P();
      *centre = m;
      return true;
    }
  }
  return false;
}

bool FilletCurves(const Curve* a, const Curve* b, double r, CurveParam* pa, CurveParam* pb,
                  Point2* touchA, Point2* touchB, Point2* centre) {
  Point2 ends[2][2];  // [curve][0 start, 1 end]
  if (!CurveStartPoint(a, &ends[0][0]) || !CurveEndPoint(a, &ends[0][1]) ||
      !CurveStartPoint(b, &ends[1][0]) || !CurveEndPoint(b, &ends[1][1]))
    return false;
  // (start a, start b), (end a, start b), (start a, end b), (end a, end b)
  int endA = 0, endB = 0;
  // Negative marks that no pair has been measured yet; on equal distances the earlier pair stays.
  double best = -1;
  for (int k = 0; k < 4; ++k) {
    const int ia = k % 2, ib = k / 2;
    const double d = Point2DistanceSquared(&ends[0][ia], &ends[1][ib]);
    if (best < 0 || d < best) {
      best = d;
      endA = ia;
      endB = ib;
    }
  }
  CurveParam qa = endA ? a->end : a->start;
  CurveParam qb = endB ? b->end : b->start;
  Point2 Ta, Tb;
  if (!EvalCurveTangent(a, &qa, &Ta) || !EvalCurveTangent(b, &qb, &Tb)) return false;
  if (endA) Ta = {-Ta.x, -Ta.y};
  if (endB) Tb = {-Tb.x, -Tb.y};
  const Point2& Qa = ends[0][endA];
  const Point2& Qb = ends[1][endB];
  const Point2 G = {Qb.x - Qa.x, Qb.y - Qa.y};
  const double ha = VectorLength(&Ta), hb = VectorLength(&Tb);
  const double c = Cross(Ta, Tb);
  // Relative to the tangent lengths, so this bounds the sine of the angle between them, whatever
  // the speed of the curves.
  if (std::fabs(c) <= ParamResolution * ha * hb) return false;  // parallel ends
  double v = (ha * hb - Dot(Ta, Tb)) * r;
  if (c < 0) v = -v;
  const double sa = (Cross(G, Tb) + v / ha) / c;
  const double sb = (Cross(G, Ta) + v / hb) / c;
  // The steps are measured into the curve, so from an end point they count the parameter down.
  qa.t += endA ? -sa : sa;
  qb.t += endB ? -sb : sb;
  DeriveParamIndex(a, &qa);
  DeriveParamIndex(b, &qb);
  const bool found = FilletFromGuess(a, &qa, b, &qb, r, touchA, touchB, centre);
  if (pa) *pa = qa;
  if (pb) *pb = qb;
  return found;
}
