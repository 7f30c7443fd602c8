#include "geometry/curves/line_arc_intersections.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/base/numeric.h"
#include "geometry/base/tolerances.h"

namespace {

bool HasExtent(Point2 p, Point2 q) {
  return std::fabs(p.x - q.x) > PointTolerance || std::fabs(p.y - q.y) > PointTolerance;
}

struct HitList {
  double* ta;
  double* tb;
  Point2* points;
  int* codes;
  int n = 0;
  void Add(double a, double b, Point2 p, int code) {
    ta[n] = a;
    tb[n] = b;
    points[n] = p;
    codes[n] = code;
    ++n;
  }
};

// The real roots of a(1-t)^2 + 2b t(1-t) + c t^2 without the solver's
// snaps to the ends and to double roots.
int PlainBernsteinRoots(double a, double b, double c, double roots[2], int mult[2]) {
  const double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (s == 0.0) return -1;
  a /= s;
  b /= s;
  c /= s;
  const double qa = a - 2.0 * b + c, qb = 2.0 * (b - a), qc = a;
  mult[0] = mult[1] = 1;
  if (qa == 0.0) {
    if (qb == 0.0) return 0;
    roots[0] = -qc / qb;
    return 1;
  }
  const double disc = qb * qb - 4.0 * qa * qc;
  if (disc < 0.0) return 0;
  // The stable form: no difference of nearly equal terms.
  const double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
  const double r1 = q / qa, r2 = q != 0.0 ? qc / q : r1;
  roots[0] = std::min(r1, r2);
  roots[1] = std::max(r1, r2);
  return 2;
}

// The solver takes a coefficient within 10 x ParamResolution of the others'
// sum for a root at an end of A, and nearly equal roots for a double one.
// Along a long A that is many times PointTolerance: where B nearly touches A
// near its end, the "hit" at A's end lies hundredths away from B, and the
// crossings a raw offset is trimmed at are lost. Roots whose point is off
// the other curve are solved again without the snaps.
template <class OffOther>
int RootsOnOther(double c0, double c1, double c2, int m, double roots[2], int mult[2], OffOther off) {
  for (int i = 0; i < m; ++i)
    if (roots[i] >= -ParamResolution && roots[i] <= 1.0 + ParamResolution && off(roots[i]))
      return PlainBernsteinRoots(c0, c1, c2, roots, mult);
  return m;
}

}  // namespace

// ---------------------------------------------------------------------- lines

int SortHits(double* ta, double* tb, Point2* points, int* codes, int count) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < count; ++i) {
      if (ta[i] <= ta[i + 1]) continue;
      std::swap(ta[i], ta[i + 1]);
      std::swap(tb[i], tb[i + 1]);
      std::swap(points[i], points[i + 1]);
      std::swap(codes[i], codes[i + 1]);
      swapped = true;
    }
  }
  return count;
}

int IntersectLineSegs(const LineSeg* A, const LineSeg* B, double* ta, double* tb, Point2* points,
                      int* codes, std::uint8_t* flag) {
  if (flag) *flag = 0;
  const double ax = A->x2 - A->x1, ay = A->y2 - A->y1;
  const double bx = B->x2 - B->x1, by = B->y2 - B->y1;
  const double ux = B->x1 - A->x1, uy = B->y1 - A->y1;
  const double g = ax * by - ay * bx;
  const double lenA = std::fabs(ax) + std::fabs(ay);
  // Parallel relative to both lengths, so that the test does not depend on scale.
  if (std::fabs(g) <= lenA * ParamResolution * (std::fabs(bx) + std::fabs(by))) {
    return std::fabs(ay * ux - ax * uy) <= lenA * PointTolerance ? -1 : 0;
  }
  ta[0] = (ux * by - uy * bx) / g;
  tb[0] = (ay * ux - ax * uy) / g;
  if (points) points[0] = {A->x1 + ta[0] * ax, A->y1 + ta[0] * ay};
  codes[0] = HitCrossing;
  return 1;
}

int IntersectLineRanges(const LineSeg* A, double a, double b, const LineSeg* B, double c, double d,
                        double* ta, double* tb, Point2* points, int* codes) {
  const int n = IntersectLineSegs(A, B, ta, tb, points, codes, nullptr);
  if (n != 1) return n;
  const bool inA = ta[0] >= a - ParamResolution && ta[0] <= b + ParamResolution;
  const bool inB = tb[0] >= c - ParamResolution && tb[0] <= d + ParamResolution;
  return inA && inB ? 1 : 0;
}


int OverlapLineRanges(const LineSeg* A, double a, double b, const LineSeg* B, double c, double d,
                      double* ta, double* tb, Point2* points, int* codes) {
  Point2 qa, sa, qb, sb;
  EvalLineSeg(A, a, &qa, nullptr);
  EvalLineSeg(A, b, &sa, nullptr);
  EvalLineSeg(B, c, &qb, nullptr);
  EvalLineSeg(B, d, &sb, nullptr);
  HitList hits{ta, tb, points, codes};
  double t = 0.0;
  const auto onB = [&](const Point2& p) {
    t = LineSegParamOfPoint(B, &p, nullptr);
    return c <= t && t <= d;
  };
  const auto onA = [&](const Point2& p) {
    t = LineSegParamOfPoint(A, &p, nullptr);
    return a <= t && t <= b;
  };
  const bool extentA = HasExtent(qa, sa), extentB = HasExtent(qb, sb);

  if (extentA && extentB) {
    const bool alongX = std::fabs(sa.y - qa.y) < std::fabs(sa.x - qa.x);
    const bool sameDirection =
        alongX ? (sa.x - qa.x > 0) == (sb.x - qb.x > 0) : (sa.y - qa.y > 0) == (sb.y - qb.y > 0);
    if (onB(qa)) hits.Add(a, t, qa, HitOverlapEnd);
    if (onB(sa)) hits.Add(b, t, sa, HitOverlapEnd);
    // B's ends may repeat the single end of A already found: the ranges then
    // only touch, when that end is where A runs into B.
    const auto addEndOfB = [&](double paramB, const Point2& p, double touchEnd) {
      if (hits.n == 1 && std::fabs(t - ta[0]) <= ParamResolution) {
        if (std::fabs(ta[0] - touchEnd) <= ParamResolution) {
          codes[0] = HitTouch;
          return true;
        }
        return false;
      }
      hits.Add(t, paramB, p, HitOverlapEnd);
      return false;
    };
    if (hits.n < 2 && onA(qb) && addEndOfB(c, qb, sameDirection ? b : a)) return 1;
    if (hits.n < 2 && onA(sb) && addEndOfB(d, sb, sameDirection ? a : b)) return 1;
    if (hits.n == 1 && sameDirection) codes[0] = HitTouch;
    return SortHits(ta, tb, points, codes, hits.n);
  }
  if (extentA) {
    if (onA(qb)) hits.Add(t, c, qb, HitOverlapEnd);
    return hits.n;
  }
  if (extentB) {
    if (onB(qa)) hits.Add(a, t, qa, HitOverlapEnd);
    return hits.n;
  }
  if (!HasExtent(qa, qb)) hits.Add(a, c, qa, HitOverlapEnd);
  return hits.n;
}

// -------------------------------------------------------------------- circles

namespace {

bool PointsCoincide(const Point2& p, const Point2& q) { return !HasExtent(p, q); }

Point2 MidPointOf(const Point2& p, const Point2& q) { return {(p.x + q.x) / 2.0, (p.y + q.y) / 2.0}; }

// Parameters that name the same place: equal, or 0 and 2 of one full circle.
bool SameParam(double p, double q) {
  const double d = std::fabs(p - q);
  return d <= ParamResolution || std::fabs(d - 2.0) <= ParamResolution;
}

// A touching point found a second time (from the other curve's end) is
// dropped; overlap ends and crossings never are.
bool RepeatsEarlierHit(const HitList& hits, double a, double b) {
  for (int i = 0; i < hits.n; ++i)
    if (SameParam(hits.ta[i], a) && SameParam(hits.tb[i], b)) return true;
  return false;
}

void AddOverlapHit(HitList& hits, double a, double b, Point2 p, int code) {
  if (code == HitTouch && RepeatsEarlierHit(hits, a, b)) return;
  hits.Add(a, b, p, code);
}

bool InRange(double t, double lo, double hi) {
  return t >= lo - ParamResolution && t <= hi + ParamResolution;
}

// Keeps the hits whose parameters lie in both ranges, in their order.
int KeepInRanges(int n, double a, double b, double c, double d, double* ta, double* tb,
                 Point2* points, int* codes) {
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (!InRange(ta[i], a, b) || !InRange(tb[i], c, d)) continue;
    ta[kept] = ta[i];
    tb[kept] = tb[i];
    points[kept] = points[i];
    codes[kept] = codes[i];
    ++kept;
  }
  return kept;
}

bool LeavesUnitRange(double lo, double hi) {
  return lo < -ParamResolution || hi > 1.0 + ParamResolution;
}

}  // namespace

int IntersectCircleLine(const LineSeg* L, const BulgeArc* arc, double* tl, double* tarc,
                        Point2* points, int* codes, std::uint8_t* flags) {
  // The stored geometry stands for its whole circle, also when degenerate.
  Point2 centre;
  ArcCentre(arc, &centre);
  const double r = ArcRadius(arc);
  Point2 foot;
  LineSegParamOfPoint(L, &centre, &foot);
  const double h0 = std::hypot(foot.x - centre.x, foot.y - centre.y);
  if (r - h0 < -PointTolerance) return 0;  // also the radius -1 of a straight arc
  const double dx = L->x2 - L->x1, dy = L->y2 - L->y1;
  const double len = std::hypot(dx, dy);
  if (len == 0.0 && r - h0 > PointTolerance) return 0;  // a point inside the circle
  const double k = r - h0 > 0.0 && len > 0.0 ? std::sqrt(r * r - h0 * h0) / len : 0.0;
  const Point2 x1{foot.x + k * dx, foot.y + k * dy}, x2{foot.x - k * dx, foot.y - k * dy};
  int n;
  if (std::hypot(x1.x - x2.x, x1.y - x2.y) > PointTolerance) {
    points[0] = x1;
    points[1] = x2;
    codes[0] = codes[1] = HitCrossing;
    // Two hits from a line that grazes the circle: callers may treat them as
    // one touch.
    if (flags) flags[0] = flags[1] = r - h0 < PointTolerance ? 1 : 0;
    n = 2;
  } else {
    points[0] = MidPointOf(x1, x2);
    codes[0] = HitTangent;
    if (flags) flags[0] = 0;
    n = 1;
  }
  for (int i = 0; i < n; ++i) {
    tl[i] = LineSegParamOfPoint(L, &points[i], nullptr);
    if (!BulgeArcParamOfPoint(arc, 0.0, 2.0, &points[i], &tarc[i], nullptr)) tarc[i] = 0.0;
  }
  return n;
}

int IntersectArcLineRanges(const LineSeg* L, double a, double b, const BulgeArc* arc, double c,
                           double d, double* tl, double* tarc, Point2* points, int* codes) {
  const int n = LeavesUnitRange(c, d) ? IntersectCircleLine(L, arc, tl, tarc, points, codes, nullptr)
                                      : IntersectArcLine(arc, L, tarc, tl, points, codes);
  return KeepInRanges(n, a, b, c, d, tl, tarc, points, codes);
}

namespace {

// Circles of two degenerate-flagged arcs: the stored pieces and their
// complements, each complement hit taken strictly inside so that the seams
// are not found twice.
int IntersectDegenerateCircles(const BulgeArc* A, const BulgeArc* B, double* ta, double* tb,
                               Point2* points, int* codes) {
  int n = IntersectArcs(A, B, ta, tb, points, codes);
  if (n < 0) return n;
  ArcGeom compA, compB;
  const bool hasA = ComplementArc(A, &compA) != nullptr;
  const bool hasB = ComplementArc(B, &compB) != nullptr;
  const auto inside = [](double t) { return t > ParamResolution && t < 1.0 - ParamResolution; };
  const auto addFrom = [&](const ArcGeom* first, const ArcGeom* second, bool shiftA, bool shiftB) {
    double pa[2], pb[2];
    Point2 pts[2];
    int cs[2];
    const int m = IntersectArcs(first, second, pa, pb, pts, cs);
    for (int i = 0; i < m && n < 2; ++i) {
      if ((shiftA && !inside(pa[i])) || (shiftB && !inside(pb[i]))) continue;
      ta[n] = shiftA ? 1.0 + pa[i] : pa[i];
      tb[n] = shiftB ? 1.0 + pb[i] : pb[i];
      points[n] = pts[i];
      codes[n] = cs[i];
      ++n;
    }
  };
  if (hasA) addFrom(&compA, B, true, false);
  if (hasB) addFrom(A, &compB, false, true);
  if (hasA && hasB) addFrom(&compA, &compB, true, true);
  return n;
}

}  // namespace

int IntersectArcCircles(const BulgeArc* A, const BulgeArc* B, double* ta, double* tb, Point2* points,
                        int* codes, std::uint8_t* flags) {
  if (A->degenerate || B->degenerate) return IntersectDegenerateCircles(A, B, ta, tb, points, codes);
  Point2 ca, cb;
  ArcCentre(A, &ca);
  ArcCentre(B, &cb);
  const double ra = ArcRadius(A), rb = ArcRadius(B);
  if (PointsCoincide(ca, cb)) return std::fabs(ra - rb) <= PointTolerance ? -1 : 0;
  const Point2 D{cb.x - ca.x, cb.y - ca.y};
  const double dd = D.x * D.x + D.y * D.y;
  // In units of the centre distance: the foot of the chord of the two
  // circles lies at m along D, the hits at ±h across it.
  const double e = ra * ra / dd, f = rb * rb / dd;
  const double m = (e + 1.0 - f) / 2.0;
  const double h2 = e - m * m;
  const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
  const Point2 base{ca.x + m * D.x, ca.y + m * D.y};
  const Point2 candidates[2] = {{base.x - h * D.y, base.y + h * D.x}, {base.x + h * D.y, base.y - h * D.x}};
  HitList hits{ta, tb, points, codes};
  for (const Point2& x : candidates) {
    double pa, pb;
    Point2 fa, fb;
    if (!BulgeArcParamOfPoint(A, 0.0, 2.0, &x, &pa, &fa)) continue;
    if (!BulgeArcParamOfPoint(B, 0.0, 2.0, &x, &pb, &fb)) continue;
    // Circles that miss each other still give candidates; only a point that
    // lies on both counts.
    if (!PointsCoincide(fa, fb)) continue;
    hits.Add(pa, pb, MidPointOf(fa, fb), HitCrossing);
  }
  if (hits.n == 2 && PointsCoincide(points[0], points[1])) {
    const auto mean = [](double p, double q) {
      // The two sides of the circle's seam: keep the start side.
      if (p < 0.5 && q > 1.5) return p;
      if (q < 0.5 && p > 1.5) return q;
      return (p + q) / 2.0;
    };
    ta[0] = mean(ta[0], ta[1]);
    tb[0] = mean(tb[0], tb[1]);
    points[0] = MidPointOf(points[0], points[1]);
    codes[0] = HitTangent;
    if (flags) flags[0] = 0;
    return 1;
  }
  if (hits.n == 2 && flags) {
    const double dist = std::sqrt(dd);
    const bool nearTangent = std::fabs(dist - ra - rb) <= PointTolerance ||
                             std::fabs(dist - ra + rb) <= PointTolerance ||
                             std::fabs(dist + ra - rb) <= PointTolerance;
    flags[0] = flags[1] = nearTangent ? 1 : 0;
  }
  return hits.n;
}

int IntersectArcRanges(const BulgeArc* A, double a, double b, const BulgeArc* B, double c, double d,
                       double* ta, double* tb, Point2* points, int* codes) {
  // Either range on a complement needs the whole circles.
  const int n = LeavesUnitRange(a, b) || LeavesUnitRange(c, d)
                    ? IntersectArcCircles(A, B, ta, tb, points, codes, nullptr)
                    : IntersectArcs(A, B, ta, tb, points, codes);
  if (n < 0) return n;
  return KeepInRanges(n, a, b, c, d, ta, tb, points, codes);
}

int OverlapArcRanges(const BulgeArc* A, double a, double b, const BulgeArc* B, double c, double d,
                     double* ta, double* tb, Point2* points, int* codes) {
  const auto full = [](double lo, double hi) {
    return lo <= ParamResolution && hi >= 2.0 - ParamResolution;
  };
  const bool anyFull = full(a, b) || full(c, d);
  const auto code = [&](double t, double lo, double hi) {
    const bool inner = std::fabs(t - lo) > ParamResolution && std::fabs(t - hi) > ParamResolution;
    return anyFull || inner ? HitOverlapEnd : HitTouch;
  };
  HitList hits{ta, tb, points, codes};
  int endsOfA = 0;
  for (double t : {a, b}) {
    Point2 p;
    double tB;
    EvalBulgeArc(A, t, &p, nullptr);
    if (!BulgeArcParamOfPoint(B, c, d, &p, &tB, nullptr)) continue;
    AddOverlapHit(hits, t, tB, p, code(tB, c, d));
    ++endsOfA;
  }
  if (!(full(a, b) && full(c, d) && endsOfA == 2)) {
    for (double t : {c, d}) {
      Point2 p;
      double tA;
      EvalBulgeArc(B, t, &p, nullptr);
      if (!BulgeArcParamOfPoint(A, a, b, &p, &tA, nullptr)) continue;
      AddOverlapHit(hits, tA, t, p, code(tA, a, b));
    }
  }
  // The same range on both: its two ends are overlap ends, not touches.
  if (hits.n == 2 && codes[0] == HitTouch && codes[1] == HitTouch &&
      std::fabs(ta[0] - a) <= ParamResolution && std::fabs(tb[0] - c) <= ParamResolution &&
      std::fabs(ta[1] - b) <= ParamResolution && std::fabs(tb[1] - d) <= ParamResolution) {
    codes[0] = codes[1] = HitOverlapEnd;
  }
  return SortHits(ta, tb, points, codes, hits.n);
}

// ---------------------------------------------------------------- arc pieces

int IntersectArcLine(const ArcGeom* A, const LineSeg* L, double* ta, double* tl, Point2* points,
                     int* codes) {
  Point2 u{L->x2 - L->x1, L->y2 - L->y1};
  ScaleByManhattanLength(&u, &u);
  const double dx = A->x1 - A->x0, dy = A->y1 - A->y0;
  const double s = 2.0 * A->b / (1.0 + A->b * A->b), w = 1.0 - A->b * s;
  // Scaled signed distances of the homogeneous control points from the line,
  // as Bernstein coefficients of the distance along the arc.
  const double c0 = (A->x0 - L->x1) * u.y - (A->y0 - L->y1) * u.x;
  const double c2 = (A->x1 - L->x1) * u.y - (A->y1 - L->y1) * u.x;
  const double c1 = ((c0 + c2) * w + s * (u.x * dx + u.y * dy)) / 2.0;
  double roots[2];
  int mult[2];
  int m = SolveBernsteinQuadratic(c0, c1, c2, roots, mult);
  if (m < 0) {
    // The piece lies on the line, so it is straight: a collinear overlap.
    const LineSeg chord{A->x0, A->y0, A->x1, A->y1};
    return OverlapLineRanges(&chord, 0.0, 1.0, L, 0.0, 1.0, ta, tl, points, codes);
  }
  m = RootsOnOther(c0, c1, c2, m, roots, mult, [&](double t) {
    Point2 p;
    EvalArc(A, t, &p, nullptr);
    const double len = std::hypot(L->x2 - L->x1, L->y2 - L->y1);
    return len > 0.0 &&
           std::fabs((p.x - L->x1) * (L->y2 - L->y1) - (p.y - L->y1) * (L->x2 - L->x1)) > PointTolerance * len;
  });
  HitList hits{ta, tl, points, codes};
  for (int i = 0; i < m; ++i) {
    if (roots[i] < -ParamResolution || roots[i] > 1.0 + ParamResolution) continue;
    Point2 p;
    EvalArc(A, roots[i], &p, nullptr);
    hits.Add(roots[i], LineSegParamOfPoint(L, &p, nullptr), p, mult[i]);
  }
  return hits.n;
}

int IntersectArcs(const ArcGeom* A, const ArcGeom* B, double* ta, double* tb, Point2* points,
                  int* codes) {
  // Solve on the longer chord: the equation is then written in the better
  // conditioned frame.
  const double spanA = std::fabs(A->x1 - A->x0) + std::fabs(A->y1 - A->y0);
  const double spanB = std::fabs(B->x1 - B->x0) + std::fabs(B->y1 - B->y0);
  if (spanA > spanB) {
    const Point2 chord{B->x1 - B->x0, B->y1 - B->y0};
    return IntersectArcsOrdered(A, B, &chord, ta, tb, points, codes);
  }
  const Point2 chord{A->x1 - A->x0, A->y1 - A->y0};
  return IntersectArcsOrdered(B, A, &chord, tb, ta, points, codes);
}

int IntersectArcsOrdered(const ArcGeom* A, const ArcGeom* B, const Point2* chordB, double* ta,
                         double* tb, Point2* points, int* codes) {
  const double ax = A->x1 - A->x0, ay = A->y1 - A->y0;
  const double k = std::hypot(std::fabs(ax) + std::fabs(ay), std::fabs(chordB->x) + std::fabs(chordB->y));
  if (k <= PointTolerance) return 0;
  // Everything relative to B's start and in units of k.
  const Point2 O{(A->x0 - B->x0) / k, (A->y0 - B->y0) / k};
  const Point2 E{(A->x1 - B->x0) / k, (A->y1 - B->y0) / k};
  const Point2 V{chordB->x / k, chordB->y / k};
  const auto dot = [](Point2 p, Point2 q) { return p.x * q.x + p.y * q.y; };
  const auto cross = [](Point2 p, Point2 q) { return p.x * q.y - p.y * q.x; };
  const double F = dot(O, O), I = dot(O, E), J = cross(O, E), K = dot(E, E);
  const double L = dot(O, V), M = cross(O, V), N = dot(E, V), R = cross(E, V);
  const double sA = 2.0 * A->b / (1.0 + A->b * A->b), wA = 1.0 - A->b * sA;
  const double sB = 2.0 * B->b / (1.0 + B->b * B->b), wB = 1.0 - B->b * sB;
  // B's circle through 0 and V is sB·(|X|² - X·V) + wB·(X × V) = 0; along A
  // that is a quadratic in Bernstein form.
  const double c0 = (F - L) * sB + wB * M;
  const double c1 = (sB * (2.0 * (I * wA + J * sA) - wA * (L + N) + sA * (R - M)) +
                     wB * (wA * (M + R) + sA * (N - L))) /
                    2.0;
  const double c2 = sB * (K - N) + wB * R;
  double roots[2];
  int mult[2];
  int m = SolveBernsteinQuadratic(c0, c1, c2, roots, mult);
  if (m < 0) {
    Point2 ca, cb;
    ArcCentre(A, &ca);
    ArcCentre(B, &cb);
    if (!PointsCoincide(ca, cb)) return 0;
    return std::fabs(ArcRadius(A) - ArcRadius(B)) <= PointTolerance ? -1 : 0;
  }
  m = RootsOnOther(c0, c1, c2, m, roots, mult, [&](double t) {
    Point2 p, q;
    double u;
    EvalArc(A, t, &p, nullptr);
    return ArcParamOfPoint(B, &p, &u, nullptr) && EvalArc(B, u, &q, nullptr) && HasExtent(p, q);
  });
  HitList hits{ta, tb, points, codes};
  for (int i = 0; i < m; ++i) {
    if (roots[i] < 0.0 || roots[i] > 1.0) continue;
    Point2 p;
    EvalArc(A, roots[i], &p, nullptr);
    double t;
    if (!ArcParamOfPoint(B, &p, &t, nullptr)) continue;
    hits.Add(roots[i], t, p, mult[i]);
  }
  return hits.n;
}

int OverlapArcPieces(const ArcGeom* A, const ArcGeom* B, double* ta, double* tb, Point2* points,
                     int* codes) {
  const auto code = [](double t) {
    return std::fabs(t) > ParamResolution && std::fabs(t - 1.0) > ParamResolution ? HitOverlapEnd
                                                                                  : HitTouch;
  };
  const auto near = [](double t, double want) { return std::fabs(t - want) <= ParamResolution; };
  HitList hits{ta, tb, points, codes};
  const Point2 startA{A->x0, A->y0}, endA{A->x1, A->y1};
  const Point2 startB{B->x0, B->y0}, endB{B->x1, B->y1};
  double t;
  if (ArcParamOfPoint(B, &startA, &t, nullptr)) AddOverlapHit(hits, 0.0, t, startA, code(t));
  if (ArcParamOfPoint(B, &endA, &t, nullptr)) AddOverlapHit(hits, 1.0, t, endA, code(t));
  const bool twoTouchesOfA = hits.n == 2 && codes[0] == HitTouch && codes[1] == HitTouch;
  if (twoTouchesOfA && near(ta[0], 0) && near(tb[0], 0) && near(ta[1], 1) && near(tb[1], 0)) {
    tb[1] = 1.0;
    codes[0] = codes[1] = HitOverlapEnd;
  }
  if (hits.n < 2 && ArcParamOfPoint(A, &startB, &t, nullptr)) AddOverlapHit(hits, t, 0.0, startB, code(t));
  if (hits.n < 2 && ArcParamOfPoint(A, &endB, &t, nullptr)) AddOverlapHit(hits, t, 1.0, endB, code(t));
  if (hits.n == 2 && codes[0] == HitTouch && codes[1] == HitTouch && near(ta[0], 0) && near(tb[0], 0) &&
      near(ta[1], 1) && near(tb[1], 1)) {
    codes[0] = codes[1] = HitOverlapEnd;
  }
  return SortHits(ta, tb, points, codes, hits.n);
}
