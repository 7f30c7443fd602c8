/*
 * Does the plane geometry of the raster trace and keeps its points in one flat, growing list.
 * Chains are not stored apart: a point of kind kTraceChainEnd closes the chain before it, so Add
 * must have taken a whole chain before MarkChainEnd is called. ChainEnd looks for these marks,
 * NextChain steps from chain to chain by them, and FindJoinableChain builds on both. Only the
 * first count entries of points are live, while its size stays equal to capacity.
 */
#include "commands/create/trace_points.h"

#include <cmath>

namespace jv {

TraceVector VecSub(TraceVector a, TraceVector b) { return {a.x - b.x, a.y - b.y}; }
TraceVector VecAdd(TraceVector a, TraceVector b) { return {a.x + b.x, a.y + b.y}; }
TraceVector VecDiv(TraceVector a, double s) { return {a.x / s, a.y / s}; }
TraceVector VecScale(TraceVector a, double s) { return {a.x * s, a.y * s}; }
TraceVector VecPerp(TraceVector a) { return {-a.y, a.x}; }
double VecDot(TraceVector a, TraceVector b) { return a.x * b.x + a.y * b.y; }
double VecLength(TraceVector a) { return std::hypot(a.x, a.y); }

// The cross product is held against a fixed bound, so long vectors are judged more strictly than
// short ones. Opposite directions pass too.
bool IsParallel(TraceVector u, TraceVector w) { return std::abs(u.x * w.y - u.y * w.x) < 1e-9; }

double SignedAngle(TraceVector u, TraceVector w) {
  const double lengths = VecLength(u) * VecLength(w);
  if (lengths == 0) return 0;
  const double c = VecDot(u, w) / lengths;
  if (std::abs(c) > 1) return 0;
  const double a = std::acos(c);
  // The cross product gives the turn its sign: from (1,0) to (0,1) it is 1, so the angle is +pi/2.
  return u.x * w.y - u.y * w.x > 0 ? a : -a;
}

// Heron's formula; the abs() absorbs the rounding of flat triangles.
double TriangleArea(TraceVector u, TraceVector w) {
  const double a = VecLength(u), b = VecLength(w), c = VecLength(VecSub(u, w));
  const double s = (a + b + c) / 2;
  return std::sqrt(std::abs(s * (s - a) * (s - b) * (s - c)));
}

// Twice the area over the base is the height. A zero-length u gives 0/0, a NaN, which ChordFits
// turns into a miss.
double DistanceFromLine(TraceVector u, TraceVector w) { return 2 * TriangleArea(u, w) / VecLength(u); }

double LengthRatio(double a, double b) {
  // A length near zero counts as hugely unequal and is never divided by. Otherwise the result is
  // at least 1: 2 and 8 give 4.
  if (a < 1e-9 || b < 1e-9) return 1e10;
  return a > b ? a / b : b / a;
}

bool SameTracePoint(TraceVector p, TraceVector q) {
  return std::abs(p.x - q.x) <= 1e-9 && std::abs(p.y - q.y) <= 1e-9;
}

bool IntersectTraceLines(TraceVector p1, TraceVector d1, TraceVector p2, TraceVector d2, TraceVector& out) {
  const double det = d1.x * d2.y - d1.y * d2.x;
  if (VecLength(d1) < 1e-10 || VecLength(d2) < 1e-10 || std::abs(det) < 1e-10) return false;
  // Cramer's rule for p1 + t * d1. With p1 (0,0), d1 (1,0), p2 (2,-1) and d2 (0,1), det is 1 and t
  // is 2, so out is (2,0). The lines are endless: t is not limited to 0-1.
  const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / det;
  out = VecAdd(p1, VecScale(d1, t));
  return true;
}

int CircleThrough3(TraceVector p1, TraceVector p2, TraceVector p3, TraceVector& centre, double& radius) {
  const double l12 = VecLength(VecSub(p1, p2)), l23 = VecLength(VecSub(p2, p3)), l31 = VecLength(VecSub(p3, p1));
  if (2 * l12 + l31 < 1e-9) {
    centre = VecDiv(VecAdd(VecAdd(p1, p2), p3), 3);
    radius = 0;
    return 3;
  }
  if (l12 < 1e-9) {
    centre = VecDiv(VecAdd(p2, p3), 2);
    radius = l23;
    return 2;
  }
  if (l23 < 1e-9 || l31 < 1e-9) {
    centre = VecDiv(VecAdd(p1, p2), 2);
    radius = l12;
    return 2;
  }
  // The perpendicular bisectors of the two chords meet at the centre.
  TraceVector c;
  if (!IntersectTraceLines(VecDiv(VecAdd(p1, p2), 2), {-(p1.y - p2.y), p1.x - p2.x}, VecDiv(VecAdd(p2, p3), 2),
                           {-(p2.y - p3.y), p2.x - p3.x}, c))
    return -1;
  centre = c;
  radius = VecLength(VecSub(c, p2));
  return 0;
}

TraceVector CentreOnSide(TraceVector p1, TraceVector p2, TraceVector hint, double r) {
  const TraceVector m = VecDiv(VecAdd(p1, p2), 2);
  const TraceVector n = VecPerp(VecSub(p1, p2));
  const double h = VecLength(n) / 2;
  // Half the chord already reaches the radius, so the midpoint is the only centre left, and the
  // root below never sees a negative number.
  if (r - h < 1e-10) return m;
  // Pythagoras on half the chord: p1 (3,0), p2 (-3,0) and r 5 give h 3 and l 4, so the centre is
  // (0,4) for a hint above y = 0 and (0,-4) otherwise.
  const double l = std::sqrt(r * r - h * h);
  const TraceVector offset = VecScale(n, l / VecLength(n));
  return VecDot(VecSub(hint, m), n) > 0 ? VecAdd(m, offset) : VecSub(m, offset);
}

PNTs::PNTs() : points(kTraceGrowth) {}

namespace {

bool Straight(int kind) { return kind == kTraceVertex || kind == kTraceArcCw || kind == kTraceArcCcw; }

}  // namespace

void PNTs::Add(double x, double y) {
  if (count >= kTraceMaxPoints) return;
  if (count == capacity) {
    capacity += kTraceGrowth;
    points.resize(capacity);
  }
  points[count++] = {x, y, kTraceVertex};
  const int n = count;
  TracePoint* p = points.data();
  // A chain end among the last two points stops the merging, so a new chain never melts into the
  // one before it.
  if (n <= 2 || p[n - 1].kind != kTraceVertex || p[n - 2].kind != kTraceVertex) return;
  const TraceVector u = VecSub(At(n - 1), At(n - 2)), w = VecSub(At(n - 2), At(n - 3));
  const bool vertical = u.x == 0 && w.x == 0, horizontal = u.y == 0 && w.y == 0;
  if (vertical || horizontal) {
    // An axis-parallel run keeps its first point and its last two.
    if (n <= 3 || p[n - 3].kind != kTraceVertex || p[n - 4].kind != kTraceVertex) return;
    // The step before the last two. If it runs along the same axis, its end point is dropped:
    // (0,0), (1,0), (2,0), (3,0) becomes (0,0), (2,0), (3,0).
    const TraceVector z = VecSub(At(n - 3), At(n - 4));
    if ((vertical && z.x == 0) || (horizontal && z.y == 0)) {
      p[n - 3] = p[n - 2];
      p[n - 2] = p[n - 1];
      p[n - 1] = TracePoint{};
      --count;
    }
  } else if (Straight(p[n - 3].kind) && Straight(p[n - 2].kind) && IsParallel(u, w)) {
    // On a slanted run the middle point goes at once: (0,0), (1,1), (2,2) becomes (0,0), (2,2).
    p[n - 2] = p[n - 1];
    p[n - 1] = TracePoint{};
    --count;
  }
}

void PNTs::MarkChainEnd() {
  if (count > 0) points[count - 1].kind = kTraceChainEnd;
}

int PNTs::ChainEnd(int index) const {
  for (int i = index; i < count; ++i) {
    if (points[i].kind == kTraceChainEnd) return i;
  }
  return count - 1;
}

bool PNTs::NextChain(int& start, int& end) const {
  // start moves even when the result is false; it then equals count.
  end = ChainEnd(start);
  start = end + 1;
  while (start < count && points[start].kind == kTraceRemoved) ++start;
  return start < count;
}

bool PNTs::FindJoinableChain(TraceVector p, int& index) const {
  // Works on a copy, so index changes only on success. NextChain moves on before the first test,
  // so the chain holding index is not offered.
  int s = index, e = 0;
  while (NextChain(s, e)) {
    const int last = ChainEnd(s);
    const bool near = VecLength(VecSub(At(s), p)) < 1.5 || VecLength(VecSub(At(last), p)) < 1.5;
    const bool open = s == last || !SameTracePoint(At(s), At(last));
    if (near && open) {
      index = s;
      return true;
    }
  }
  return false;
}

void PNTs::KeepAlive() {
  // Often enough for a busy animation, rarely enough to cost nothing.
  if (keepAlive_ && ++ticks_ % 4096 == 0) keepAlive_();
}

bool PNTs::ChordFits(double tolerance, int from, int to) const {
  const TraceVector chord = VecSub(At(to), At(from));
  for (int e = from + 1; e < to; ++e) {
    if (points[e].kind == kTraceRemoved) continue;
    // Written as a negated "less than" so that a NaN fails: when from and to coincide, as in a
    // closed chain, the chord has no direction and fits no point between them.
    if (!(DistanceFromLine(chord, VecSub(At(e), At(from))) < tolerance)) return false;
  }
  return true;
}

}  // namespace jv
