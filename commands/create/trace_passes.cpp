// The passes that turn pixel chains into vertices, arcs and corners. Each
// works in place on the kinds; only the first two move points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "commands/create/trace_points.h"

namespace jv {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

bool Skipped(int kind) { return kind == kTraceRemoved || kind == kTraceDeleted; }
bool WindowEnd(int kind) {
  return kind == kTraceChainEnd || kind == kTraceVertex || kind == kTraceArcCw || kind == kTraceArcCcw;
}

double Length(TraceVector a, TraceVector b) { return VecLength(VecSub(b, a)); }
// The distance of x from the line through p and q.
double Dist(TraceVector x, TraceVector p, TraceVector q) { return DistanceFromLine(VecSub(q, p), VecSub(x, p)); }
TraceVector Mid(TraceVector a, TraceVector b) { return VecDiv(VecAdd(a, b), 2); }

}  // namespace

void PNTs::JoinChains() {
  int i = 0;
  while (i < count) {
    KeepAlive();
    const TraceVector p = At(i);
    int s = i;
    if (FindJoinableChain(p, s)) {
      const int e = ChainEnd(s);
      if (VecLength(VecSub(At(s), p)) < 1.5) {
        // Turned round, so that its end lies next to p.
        points[s].kind = kTraceChainEnd;
        points[e].kind = kTraceVertex;
        std::reverse(points.begin() + s, points.begin() + e + 1);
      }
      points[e].kind = kTraceVertex;
      // The chain moves in front of chain i; the points between shift up.
      std::rotate(points.begin() + i, points.begin() + s, points.begin() + e + 1);
      continue;
    }
    int end = 0;
    if (!NextChain(i, end)) break;
  }
}

void PNTs::DropShortChains() {
  // One sweep that keeps the chains of four or more points and those of one.
  int out = 0, i = 0;
  while (i < count) {
    KeepAlive();
    const int kind = points[i].kind;
    if (kind == kTraceVertex || kind == kTraceArcCw || kind == kTraceArcCcw) {
      const int e = ChainEnd(i);
      if (e - i >= 3) {
        std::copy(points.begin() + i, points.begin() + e + 1, points.begin() + out);
        out += e - i + 1;
      }
      i = e + 1;
      continue;
    }
    points[out++] = points[i++];
  }
  std::fill(points.begin() + out, points.begin() + count, TracePoint{});
  count = out;
}

bool PNTs::NextWindow4(int& a, int& b, int& c, int& d) const {
  if (a >= b) {
    b = a + 1;
  } else if (b >= c) {
    c = b + 1;
  } else if (c >= d) {
    d = c + 1;
  } else if (Kind(a) != kTraceVertex) {
    a = b;
  } else if (Kind(b) != kTraceVertex) {
    (Skipped(Kind(b)) ? b : a) = c;
  } else if (Kind(c) != kTraceVertex) {
    (Skipped(Kind(c)) ? c : a) = d;
  } else if (WindowEnd(Kind(d))) {
    return true;
  } else if (Skipped(Kind(d))) {
    ++d;
  } else {
    a = d;
  }
  return false;
}

bool PNTs::NextWindow3(int& a, int& b, int& c) const {
  if (a >= b) {
    b = a + 1;
  } else if (b >= c) {
    c = b + 1;
  } else if (Kind(a) != kTraceVertex) {
    a = b;
  } else if (Kind(b) != kTraceVertex) {
    (Skipped(Kind(b)) ? b : a) = c;
  } else if (WindowEnd(Kind(c))) {
    return true;
  } else if (Skipped(Kind(c))) {
    ++c;
  } else {
    a = c;
  }
  return false;
}

void PNTs::SmoothSteps() {
  if (count < 5) return;
  int a = 0, b = 0, c = 0, d = 0;
  while (a < count && b < count && c < count && d < count) {
    KeepAlive();
    if (!NextWindow4(a, b, c, d)) continue;
    const TraceVector pa = At(a), pb = At(b), pc = At(c), pd = At(d);
    const double l1 = Length(pa, pb), l2 = Length(pb, pc), l3 = Length(pc, pd);
    const double t1 = SignedAngle(VecSub(pb, pa), VecSub(pc, pb)) * kDegrees;
    const double t2 = SignedAngle(VecSub(pc, pb), VecSub(pd, pc)) * kDegrees;
    if (t1 * t2 >= 1e-10 && std::abs(t1) + std::abs(t2) >= 30) {
      ++a;  // a real bend
      continue;
    }
    const double h1 = Dist(pb, pa, pc), h2 = Dist(pc, pb, pd);
    if (h1 + h2 < 0.75 && std::abs(t1) < 50 && std::abs(t2) < 50) {
      // A pixel step: its two corners become one point, or none.
      const TraceVector m = Mid(pb, pc);
      if (Dist(m, pa, pd) >= 0.25) {
        points[b] = {m.x, m.y, kTraceVertex};
        points[c].kind = kTraceDeleted;
      } else {
        points[b].kind = kTraceDeleted;
        points[c].kind = kTraceDeleted;
      }
    } else if (h1 > h2) {
      if (l3 + 4 > l2 && ChordFits(1.0, b, d))
        points[c].kind = kTraceDeleted;
      else
        ++a;
    } else {
      if (l1 + 4 > l2 && ChordFits(1.0, a, c))
        points[b].kind = kTraceDeleted;
      else
        ++a;
    }
  }
}

void PNTs::Straighten() {
  if (count < 4) return;
  int a = 0, b = 0, c = 0;
  while (a < count && b < count && c < count) {
    KeepAlive();
    if (!NextWindow3(a, b, c)) continue;
    const TraceVector u = VecSub(At(b), At(a)), w = VecSub(At(c), At(b));
    if (IsParallel(u, w) || (VecLength(u) > 2.9 && VecLength(w) > 2.9 && Dist(At(b), At(a), At(c)) < 0.75))
      points[b].kind = kTraceDeleted;
    else
      ++a;
  }
}

void PNTs::FindArcs() {
  if (count < 5) return;
  int a = 0, b = 0, c = 0, d = 0;
  while (a < count && b < count && c < count && d < count) {
    KeepAlive();
    if (!NextWindow4(a, b, c, d)) continue;
    const TraceVector pa = At(a), pb = At(b), pc = At(c), pd = At(d);
    const double turnC = SignedAngle(VecSub(pd, pc), VecSub(pc, pb));
    const double turnB = SignedAngle(VecSub(pc, pb), VecSub(pb, pa));
    if (!(turnC * turnB > 0)) {
      ++a;
      continue;
    }
    const double lab = Length(pa, pb), lbc = Length(pb, pc), lcd = Length(pc, pd);
    if (!(LengthRatio(lab, lbc) < 3 && LengthRatio(lbc, lcd) < 3)) {
      ++a;
      continue;
    }
    TraceVector c1, c2;
    double r1 = 0, r2 = 0;
    if (CircleThrough3(pa, pb, pc, c1, r1) != 0 || CircleThrough3(pa, pb, pd, c2, r2) != 0 || !(r1 > 3)) {
      ++a;
      continue;
    }
    const TraceVector o = Mid(c1, c2);
    const double r = Length(o, pa);
    const auto off = [&](TraceVector p) { return std::abs(Length(o, p) - r) < 1; };
    if (!off(pb) || !off(pc) || !off(Mid(pa, pb)) || !off(Mid(pb, pc))) {
      ++a;
      continue;
    }
    points[a].kind = turnC >= 0 ? kTraceArcCcw : kTraceArcCw;
    points[b] = {o.x, o.y, kTraceCentre};
    // Take in the following points while they stay on the circle.
    while (d < count) {
      const TraceVector qc = At(c), qd = At(d), centre = At(b);
      if (std::abs(Length(centre, Mid(qc, qd)) - r) >= 1 || std::abs(Length(centre, qd) - r) >= 0.5) {
        const TraceVector e = CentreOnSide(pa, qc, centre, r);
        points[b] = {e.x, e.y, kTraceCentre};
        a = c;
        break;
      }
      points[c].kind = kTraceDeleted;
      const int kd = Kind(d);
      if (kd == kTraceChainEnd || kd == kTraceArcCw || kd == kTraceArcCcw) {
        if (SameTracePoint(pa, qd)) {
          a = d + 1;  // a full circle round its centre
        } else {
          const TraceVector e = CentreOnSide(pa, qd, centre, r);
          points[b] = {e.x, e.y, kTraceCentre};
          a = d;
        }
        break;
      }
      c = d;
      do ++d;
      while (d < count && !WindowEnd(Kind(d)));
    }
  }
}

void PNTs::RemoveBumps() {
  if (count < 5) return;
  int a = 0, b = 0, c = 0, d = 0;
  while (a < count && b < count && c < count && d < count) {
    KeepAlive();
    if (!NextWindow4(a, b, c, d)) continue;
    const TraceVector pa = At(a), pb = At(b), pc = At(c), pd = At(d);
    if (SameTracePoint(pa, pd)) {
      a = d + 1;
      continue;
    }
    const TraceVector vb = VecSub(pb, pa), vc = VecSub(pc, pa), vd = VecSub(pd, pa);
    const TraceVector vg = VecDiv(VecAdd(VecAdd(vb, vc), vd), 3);
    const double tb = SignedAngle(VecSub(pc, pb), VecSub(pb, pa));
    const double tc = SignedAngle(VecSub(pd, pc), VecSub(pc, pb));
    if (tb * tc < 0) {
      // An S-shaped step.
      if (DistanceFromLine(vg, vb) < 0.5 && DistanceFromLine(vg, vc) < 0.5 && DistanceFromLine(vg, vd) < 0.5) {
        points[b].kind = kTraceDeleted;
        points[c].kind = kTraceDeleted;
      } else if (Dist(pb, pa, pc) < 0.25) {
        points[b].kind = kTraceDeleted;
      } else if (Dist(pc, pb, pd) < 0.25) {
        points[c].kind = kTraceDeleted;
      } else {
        a = b;
      }
    } else if (Dist(pb, pa, pd) < 0.125) {
      points[b].kind = kTraceDeleted;
    } else if (Dist(pc, pa, pd) < 0.125) {
      points[c].kind = kTraceDeleted;
    } else {
      a = b;
    }
  }
}

void PNTs::SharpenCorners() {
  if (count < 5) return;
  int a = 0, b = 0, c = 0, d = 0;
  while (a < count && b < count && c < count && d < count) {
    KeepAlive();
    if (!NextWindow4(a, b, c, d)) continue;
    const TraceVector pa = At(a), pb = At(b), pc = At(c), pd = At(d);
    const double l1 = Length(pa, pb), l2 = Length(pb, pc), l3 = Length(pc, pd);
    const double t = std::abs(SignedAngle(VecSub(pd, pc), VecSub(pb, pa))) * kDegrees;
    if (l1 > 3 * l2 && l2 < 2.5 && l3 > 3 * l2 && t > 30 && t < 120) {
      // A short edge cut across a corner: the corner comes back.
      TraceVector x;
      if (IntersectTraceLines(pa, VecSub(pb, pa), pc, VecSub(pd, pc), x)) {
        points[b] = {x.x, x.y, kTraceVertex};
        points[c].kind = kTraceRemoved;
      }
    } else if (l1 > 4 * l2 && l2 < 4.5 && l3 > 4 * l2 && t < 120) {
      if (Dist(pc, pa, pb) < 0.5 && Length(pa, pb) < Length(pa, pc)) points[b].kind = kTraceRemoved;
    }
    ++a;
  }
}

}  // namespace jv
