// The passes that turn pixel chains into vertices, arcs and corners. Each
// works in place on the kinds; only the first two move points.
#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>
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
double DistFromLineThrough(TraceVector x, TraceVector p, TraceVector q) {
  return DistanceFromLine(VecSub(q, p), VecSub(x, p));
}
TraceVector Mid(TraceVector a, TraceVector b) { return VecDiv(VecAdd(a, b), 2); }

}  // namespace

// Each chain in turn takes in front of it the first later open chain with
// an end within 1.5 of its first point, turned round when needed, until
// none is left. Only untouched chains lie after the one being grown, so the
// search runs over the original chains, found through a grid of their ends
// instead of a walk over every later chain.
void PNTs::JoinChains() {
  struct Chain {
    int first, last;
  };
  std::vector<Chain> chains;
  for (int s = 0, e = 0; s < count; s = e + 1) {
    e = ChainEnd(s);
    chains.push_back({s, e});
  }
  constexpr double kCell = 1.5;
  const auto cellOf = [](TraceVector p) {
    return std::pair{static_cast<int64_t>(std::floor(p.x / kCell)), static_cast<int64_t>(std::floor(p.y / kCell))};
  };
  const auto key = [](int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); };
  std::unordered_map<int64_t, std::vector<int>> ends;
  for (int m = 0; m < int(chains.size()); ++m) {
    const Chain& c = chains[m];
    if (c.first != c.last && SameTracePoint(At(c.first), At(c.last))) continue;  // closed
    for (int end : {c.first, c.last}) {
      const auto [cx, cy] = cellOf(At(end));
      std::vector<int>& list = ends[key(cx, cy)];
      if (list.empty() || list.back() != m) list.push_back(m);
    }
  }
  std::vector<char> taken(chains.size(), 0);
  std::vector<TracePoint> joined(points.size());
  int out = 0;
  for (int k = 0; k < int(chains.size()); ++k) {
    if (taken[k]) continue;
    KeepAlive();
    // The chains taken in front of chain k, the last taken first.
    std::vector<std::pair<int, bool>> front;  // chain, turned round
    TraceVector p = At(chains[k].first);
    for (;;) {
      int best = -1;
      const auto [cx, cy] = cellOf(p);
      for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
          const auto it = ends.find(key(cx + dx, cy + dy));
          if (it == ends.end()) continue;
          for (int m : it->second) {
            if (m <= k || taken[m] || (best >= 0 && m >= best)) continue;
            const Chain& c = chains[m];
            if (VecLength(VecSub(At(c.first), p)) < 1.5 || VecLength(VecSub(At(c.last), p)) < 1.5) best = m;
          }
        }
      }
      if (best < 0) break;
      taken[best] = 1;
      const Chain& c = chains[best];
      const bool turn = VecLength(VecSub(At(c.first), p)) < 1.5;
      front.emplace_back(best, turn);
      p = At(turn ? c.last : c.first);
    }
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
      const Chain& c = chains[it->first];
      for (int i = 0; i <= c.last - c.first; ++i) {
        joined[out] = points[it->second ? c.last - i : c.first + i];
        joined[out++].kind = kTraceVertex;  // its end now runs on into the next chain
      }
    }
    for (int i = chains[k].first; i <= chains[k].last; ++i) joined[out++] = points[i];
  }
  points.swap(joined);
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

// Moves one index of the window of live points a < b < ... forward; true
// when the window is ready: plain vertices with a last point that ends a
// run (a vertex, an arc start or a chain end), never across two chains.
bool PNTs::NextWindow(std::span<int> w) const {
  const size_t last = w.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    if (w[i] >= w[i + 1]) {
      w[i + 1] = w[i] + 1;
      return false;
    }
  }
  for (size_t i = 0; i < last; ++i) {
    if (Kind(w[i]) != kTraceVertex) {
      (Skipped(Kind(w[i])) ? w[i] : w[0]) = w[i + 1];
      return false;
    }
  }
  const int k = Kind(w[last]);
  if (WindowEnd(k)) return true;
  if (Skipped(k))
    ++w[last];
  else
    w[0] = w[last];
  return false;
}

bool PNTs::NextWindow4(int& a, int& b, int& c, int& d) const {
  int w[4] = {a, b, c, d};
  const bool ready = NextWindow(w);
  a = w[0], b = w[1], c = w[2], d = w[3];
  return ready;
}

bool PNTs::NextWindow3(int& a, int& b, int& c) const {
  int w[3] = {a, b, c};
  const bool ready = NextWindow(w);
  a = w[0], b = w[1], c = w[2];
  return ready;
}

// Runs the rule on every ready window until an index reaches the end. A
// rule that only changes kinds leaves the indices, so the window re-forms
// over the changed points.
template <size_t N, class Rule>
void PNTs::SlideWindow(Rule rule) {
  if (count < int(N) + 1) return;
  std::array<int, N> w{};
  while (std::ranges::all_of(w, [&](int i) { return i < count; })) {
    KeepAlive();
    if (NextWindow(w)) std::apply(rule, w);
  }
}

void PNTs::SmoothSteps() {
  SlideWindow<4>([&](int& a, int& b, int& c, int& d) {
    const TraceVector pa = At(a), pb = At(b), pc = At(c), pd = At(d);
    const double l1 = Length(pa, pb), l2 = Length(pb, pc), l3 = Length(pc, pd);
    const double t1 = SignedAngle(VecSub(pb, pa), VecSub(pc, pb)) * kDegrees;
    const double t2 = SignedAngle(VecSub(pc, pb), VecSub(pd, pc)) * kDegrees;
    if (t1 * t2 >= 1e-10 && std::abs(t1) + std::abs(t2) >= 30) {
      ++a;  // a real bend
      return;
    }
    const double h1 = DistFromLineThrough(pb, pa, pc), h2 = DistFromLineThrough(pc, pb, pd);
    if (h1 + h2 < 0.75 && std::abs(t1) < 50 && std::abs(t2) < 50) {
      // A pixel step: its two corners become one point, or none.
      const TraceVector m = Mid(pb, pc);
      if (DistFromLineThrough(m, pa, pd) >= 0.25) {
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
  });
}

void PNTs::Straighten() {
  SlideWindow<3>([&](int& a, int& b, int& c) {
    const TraceVector u = VecSub(At(b), At(a)), w = VecSub(At(c), At(b));
    if (IsParallel(u, w) ||
        (VecLength(u) > 2.9 && VecLength(w) > 2.9 && DistFromLineThrough(At(b), At(a), At(c)) < 0.75))
      points[b].kind = kTraceDeleted;
    else
      ++a;
  });
}

void PNTs::FindArcs() {
  SlideWindow<4>([&](int& a, int& b, int& c, int& d) {
    const TraceVector pa = At(a), pb = At(b), pc = At(c), pd = At(d);
    const double turnC = SignedAngle(VecSub(pd, pc), VecSub(pc, pb));
    const double turnB = SignedAngle(VecSub(pc, pb), VecSub(pb, pa));
    if (!(turnC * turnB > 0)) {
      ++a;
      return;
    }
    const double lab = Length(pa, pb), lbc = Length(pb, pc), lcd = Length(pc, pd);
    if (!(LengthRatio(lab, lbc) < 3 && LengthRatio(lbc, lcd) < 3)) {
      ++a;
      return;
    }
    TraceVector c1, c2;
    double r1 = 0, r2 = 0;
    if (CircleThrough3(pa, pb, pc, c1, r1) != 0 || CircleThrough3(pa, pb, pd, c2, r2) != 0 || !(r1 > 3)) {
      ++a;
      return;
    }
    const TraceVector o = Mid(c1, c2);
    const double r = Length(o, pa);
    const auto off = [&](TraceVector p) { return std::abs(Length(o, p) - r) < 1; };
    if (!off(pb) || !off(pc) || !off(Mid(pa, pb)) || !off(Mid(pb, pc))) {
      ++a;
      return;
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
  });
}

void PNTs::RemoveBumps() {
  SlideWindow<4>([&](int& a, int& b, int& c, int& d) {
    const TraceVector pa = At(a), pb = At(b), pc = At(c), pd = At(d);
    if (SameTracePoint(pa, pd)) {
      a = d + 1;
      return;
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
      } else if (DistFromLineThrough(pb, pa, pc) < 0.25) {
        points[b].kind = kTraceDeleted;
      } else if (DistFromLineThrough(pc, pb, pd) < 0.25) {
        points[c].kind = kTraceDeleted;
      } else {
        a = b;
      }
    } else if (DistFromLineThrough(pb, pa, pd) < 0.125) {
      points[b].kind = kTraceDeleted;
    } else if (DistFromLineThrough(pc, pa, pd) < 0.125) {
      points[c].kind = kTraceDeleted;
    } else {
      a = b;
    }
  });
}

void PNTs::SharpenCorners() {
  SlideWindow<4>([&](int& a, int& b, int& c, int& d) {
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
      if (DistFromLineThrough(pc, pa, pb) < 0.5 && Length(pa, pb) < Length(pa, pc)) points[b].kind = kTraceRemoved;
    }
    ++a;
  });
}

}  // namespace jv
