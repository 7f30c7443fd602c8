// Random outlines for the offset tests: stars whose edges are lines and
// arcs (of 150 to 200 degrees among them), two lobes joined by a neck, and
// stars with a slot or V notch cut into an edge, turned and moved off the
// origin, with the checks that keep a table of them to simple outlines.
// From a fixed seed the same on every standard library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/geometry/geometry_helpers.h"

namespace jv::test {

// A reproducible stream of reals in [0, 1) (splitmix64), the same on every
// standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  double Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1p-53;
  }
  double In(double lo, double hi) { return lo + (hi - lo) * Next(); }
  int Below(int n) { return std::min(n - 1, static_cast<int>(Next() * n)); }

 private:
  uint64_t state_;
};

inline double Rad(double degrees) { return degrees * kPi / 180; }

// One edge of an outline from its vertex to the next one: a line (sweep 0),
// an arc bulging outwards (sweep > 0, travelled counter-clockwise) or one
// dented inwards (sweep < 0, travelled clockwise).
struct Edge {
  Pt from;
  double sweep;
};

inline tgContour EdgeEntry(Pt a, Pt b, double sweep) {
  if (sweep == 0) return test::Line(a.x, a.y, b.x, b.y);
  const double s = std::abs(sweep), chord = std::hypot(b.x - a.x, b.y - a.y);
  const double r = chord / 2 / std::sin(s / 2), h = r * std::cos(s / 2);
  const Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2}, left{-(b.y - a.y) / chord, (b.x - a.x) / chord};
  const double side = sweep > 0 ? 1 : -1;  // the centre left of a -> b for a counter-clockwise arc
  const Pt c{m.x + side * h * left.x, m.y + side * h * left.y};
  const double aa = std::atan2(a.y - c.y, a.x - c.x);
  tgContour e = sweep > 0 ? test::Arc(kContourCounterClockwise, c.x, c.y, r, aa, aa + s)
                          : test::Arc(kContourClockwise, c.x, c.y, r, aa - s, aa);
  NormalizeArcAngles(e.StartAngle(), e.EndAngle());
  return e;
}

// The outline travelled counter-clockwise (its inside on the left).
inline std::vector<tgContour> Entries(const std::vector<Edge>& edges) {
  std::vector<tgContour> out;
  for (size_t i = 0; i < edges.size(); ++i)
    out.push_back(EdgeEntry(edges[i].from, edges[(i + 1) % edges.size()].from, edges[i].sweep));
  return out;
}

// The outline as a polygon fine enough to judge crossings and sides.
inline std::vector<Pt> Polygon(const std::vector<tgContour>& c, double step) {
  std::vector<Pt> out;
  for (const tgContour& e : c) {
    const int n = e.IsLine() ? 1 : std::max(2, static_cast<int>(test::Sweep(e) / Rad(1)) + 1);
    const int m = std::max(n, static_cast<int>(test::Length(e) / step));
    for (int k = 0; k < m; ++k) out.push_back(test::PointAlong(e, static_cast<double>(k) / m));
  }
  return out;
}

inline bool SegmentsMeet(Pt a, Pt b, Pt c, Pt d) {
  auto orient = [](Pt o, Pt p, Pt q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  const double d1 = orient(a, b, c), d2 = orient(a, b, d), d3 = orient(c, d, a), d4 = orient(c, d, b);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// The unit direction of travel at share t of an entry.
inline Pt Tangent(const tgContour& e, double t) {
  if (e.IsLine()) {
    const double len = test::Length(e);
    return {(e.X2() - e.X1()) / len, (e.Y2() - e.Y1()) / len};
  }
  const Pt p = test::PointAlong(e, t);
  const double turn = e.Kind == kContourCounterClockwise ? 1 : -1;
  return {-turn * (p.y - e.CY()) / e.R(), turn * (p.x - e.CX()) / e.R()};
}

// Whether the outline is simple and runs counter-clockwise (a deep dent can
// turn it round), and turns by less than 175 degrees at every corner: a
// spike whose sides leave it nearly the same way, one of them curving back,
// crosses the other at once.
inline bool Simple(const std::vector<tgContour>& c) {
  for (size_t i = 0; i < c.size(); ++i) {
    const Pt a = Tangent(c[i], 1), b = Tangent(c[(i + 1) % c.size()], 0);
    if (a.x * b.x + a.y * b.y < std::cos(Rad(175))) return false;
  }
  const std::vector<Pt> p = Polygon(c, 0.5);
  const size_t n = p.size();
  double twiceArea = 0;
  for (size_t i = 0; i < n; ++i) twiceArea += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  if (twiceArea <= 0) return false;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

// Winding number of the polygon about q.
inline int Winding(const std::vector<Pt>& poly, Pt q) {
  int w = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
    const double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
    if (a.y <= q.y && b.y > q.y && side > 0) ++w;
    if (a.y > q.y && b.y <= q.y && side < 0) --w;
  }
  return w;
}

// ---- random outlines -------------------------------------------------------

inline double EdgeSweep(Random& rng, double longArcShare) {
  const double u = rng.Next();
  if (u < 0.35) return 0;
  const double sign = rng.Next() < 0.6 ? 1 : -1;
  if (u < 0.35 + longArcShare) return sign * Rad(rng.In(150, 200));
  return sign * Rad(rng.In(15, 100));
}

// Vertices about the origin at sorted random angles and radii.
inline std::vector<Pt> StarVertices(Random& rng, int n, double rLow, double rHigh) {
  std::vector<double> angles;
  for (int k = 0; k < n; ++k) angles.push_back(2 * kPi * (k + rng.In(0.1, 0.9)) / n);
  std::vector<Pt> v;
  for (double a : angles) {
    const double r = rng.In(rLow, rHigh);
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

inline std::vector<Edge> Star(Random& rng) {
  const std::vector<Pt> v = StarVertices(rng, 3 + rng.Below(6), 15, 45);
  std::vector<Edge> edges;
  for (const Pt& p : v) edges.push_back({p, EdgeSweep(rng, 0.45)});
  return edges;
}

// Two lobes of arcs joined by a neck of lines, as narrow as a tool; its
// upper side is sometimes dented inwards.
inline std::vector<Edge> Neck(Random& rng) {
  const double half = rng.In(0.5, 8), r1 = rng.In(10, 25), r2 = rng.In(8, 22), length = rng.In(2, 20);
  const double left = -length / 2, right = length / 2;
  // Each lobe's circle passes through the neck's ends; a lobe is two arcs
  // meeting at its far end.
  const double l = left - std::sqrt(r1 * r1 - half * half), r = right + std::sqrt(r2 * r2 - half * half);
  const double leftSweep = kPi - std::asin(half / r1), rightSweep = kPi - std::asin(half / r2);
  return {{{left, -half}, 0},        {{right, -half}, rightSweep},
          {{r + r2, 0}, rightSweep}, {{right, half}, rng.Next() < 0.5 ? 0 : -Rad(rng.In(5, 40))},
          {{left, half}, leftSweep}, {{l - r1, 0}, leftSweep}};
}

// A star of lines and short arcs with a slot (square, or round at the
// bottom) or a V notch cut into its longest line.
inline std::vector<Edge> Notched(Random& rng) {
  const std::vector<Pt> v = StarVertices(rng, 3 + rng.Below(4), 25, 45);
  std::vector<Edge> edges;
  for (const Pt& p : v) edges.push_back({p, rng.Next() < 0.6 ? 0 : Rad(rng.In(15, 170))});
  size_t longest = 0;
  double best = -1;
  for (size_t i = 0; i < v.size(); ++i) {
    const Pt a = v[i], b = v[(i + 1) % v.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len > best) best = len, longest = i;
  }
  const Pt a = v[longest], b = v[(longest + 1) % v.size()];
  const Pt u{(b.x - a.x) / best, (b.y - a.y) / best}, in{-u.y, u.x};
  const double w = std::min(best * 0.5, rng.In(1.5, 16)), depth = rng.In(3, 18);
  const double at = rng.In(0.25, 0.75) * (best - w);
  auto point = [&](double along, double down) {
    return Pt{a.x + along * u.x + down * in.x, a.y + along * u.y + down * in.y};
  };
  std::vector<Edge> notch;
  notch.push_back({a, 0});
  const int kind = rng.Below(3);
  if (kind == 0) {  // square slot
    notch.push_back({point(at, 0), 0});
    notch.push_back({point(at, depth), 0});
    notch.push_back({point(at + w, depth), 0});
    notch.push_back({point(at + w, 0), 0});
  } else if (kind == 1) {  // slot with a round bottom
    notch.push_back({point(at, 0), 0});
    notch.push_back({point(at, depth), kPi});
    notch.push_back({point(at + w, depth), 0});
    notch.push_back({point(at + w, 0), 0});
  } else {  // V notch
    notch.push_back({point(at, 0), 0});
    notch.push_back({point(at + w / 2, depth), 0});
    notch.push_back({point(at + w, 0), 0});
  }
  edges.erase(edges.begin() + longest);
  edges.insert(edges.begin() + longest, notch.begin(), notch.end());
  return edges;
}

// A star whose tips alternate with deep valleys, its edges lines or arcs of
// any sweep, bulging or dented: tips sharper than a few degrees, and sides
// that cross once more just short of the tip they meet at.
inline std::vector<Edge> Tips(Random& rng) {
  const int tips = 3 + rng.Below(4);
  std::vector<Edge> edges;
  for (int k = 0; k < 2 * tips; ++k) {
    const double a = 2 * kPi * (k + rng.In(-0.25, 0.25)) / (2 * tips);
    const double r = k % 2 == 0 ? rng.In(30, 45) : rng.In(6, 22);
    edges.push_back({{r * std::cos(a), r * std::sin(a)}, EdgeSweep(rng, 0.45)});
  }
  return edges;
}

// A star of lines and arcs with one vertex pushed in towards the middle: a
// V dent between two lines.
inline std::vector<Edge> Dented(Random& rng) {
  const std::vector<Pt> v = StarVertices(rng, 5 + rng.Below(4), 25, 45);
  std::vector<Edge> edges;
  const size_t dent = static_cast<size_t>(rng.Below(static_cast<int>(v.size())));
  for (size_t i = 0; i < v.size(); ++i) {
    Pt p = v[i];
    if (i == dent) {
      const double k = rng.In(0.15, 0.6);
      p = {p.x * k, p.y * k};
    }
    const bool nearDent = i == dent || (i + 1) % v.size() == dent;
    edges.push_back({p, nearDent ? 0 : EdgeSweep(rng, 0.3)});
  }
  return edges;
}

// The outline as polygon pieces, each tagged with its entry.
struct TaggedSegment {
  Pt a, b;
  size_t entry;
};
inline std::vector<TaggedSegment> TaggedPolygon(const std::vector<tgContour>& c, double step) {
  std::vector<TaggedSegment> out;
  for (size_t i = 0; i < c.size(); ++i) {
    const tgContour& e = c[i];
    const int n = e.IsLine() ? 1 : std::max(2, static_cast<int>(Sweep(e) / Rad(1)) + 1);
    const int m = std::max(n, static_cast<int>(Length(e) / step));
    for (int k = 0; k < m; ++k)
      out.push_back({PointAlong(e, static_cast<double>(k) / m), PointAlong(e, static_cast<double>(k + 1) / m), i});
  }
  return out;
}

// Calls meet(i, j) for every pair of segments i < j that cross, but for
// segments next to each other: those of each cell of a grid are tested
// against each other.
template <class Meet>
void ForEachCrossing(const std::vector<TaggedSegment>& s, Meet&& meet) {
  constexpr double kCell = 2;
  const size_t n = s.size();
  std::map<std::pair<long, long>, std::vector<size_t>> cells;
  for (size_t i = 0; i < n; ++i) {
    const long x0 = std::lround(std::floor(std::min(s[i].a.x, s[i].b.x) / kCell));
    const long x1 = std::lround(std::floor(std::max(s[i].a.x, s[i].b.x) / kCell));
    const long y0 = std::lround(std::floor(std::min(s[i].a.y, s[i].b.y) / kCell));
    const long y1 = std::lround(std::floor(std::max(s[i].a.y, s[i].b.y) / kCell));
    for (long x = x0; x <= x1; ++x)
      for (long y = y0; y <= y1; ++y) cells[{x, y}].push_back(i);
  }
  std::set<std::pair<size_t, size_t>> seen;
  for (const auto& [cell, in] : cells)
    for (size_t a = 0; a < in.size(); ++a)
      for (size_t b = a + 1; b < in.size(); ++b) {
        const size_t i = std::min(in[a], in[b]), j = std::max(in[a], in[b]);
        if (j == i + 1 || (i == 0 && j == n - 1)) continue;
        if (SegmentsMeet(s[i].a, s[i].b, s[j].a, s[j].b) && seen.insert({i, j}).second) meet(i, j);
      }
}

// Whether the outline crosses itself only between neighbours (a lens short
// of the point where they meet), and whether such a lens is there; and
// whether neighbours cross more steeply than at a glance (10 degrees),
// which makes the outline one that crosses itself rather than a tip or
// notch drawn a hair off its point.
struct Crossings {
  bool others = false;  // entries that are not neighbours cross
  bool lens = false;    // neighbours cross once more
  bool steep = false;   // neighbours cross once more, at 10 degrees or more
};
inline Crossings CrossingsOf(const std::vector<tgContour>& c) {
  const std::vector<TaggedSegment> s = TaggedPolygon(c, 0.2);
  const size_t m = c.size();
  Crossings out;
  ForEachCrossing(s, [&](size_t i, size_t j) {
    const size_t d = (s[j].entry + m - s[i].entry) % m;
    (d == 1 || d == m - 1 ? out.lens : out.others) = true;
    const Pt u{s[i].b.x - s[i].a.x, s[i].b.y - s[i].a.y}, v{s[j].b.x - s[j].a.x, s[j].b.y - s[j].a.y};
    const double sine = std::fabs(u.x * v.y - u.y * v.x) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y));
    if ((d == 1 || d == m - 1) && sine >= std::sin(10 * kPi / 180)) out.steep = true;
  });
  return out;
}

inline Pt StartOf(const tgContour& e) { return PointAlong(e, 0); }
inline Pt EndOf(const tgContour& e) { return PointAlong(e, 1); }
inline double Gap(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// An arc's entry counter-clockwise, angles in radians.
inline tgContour ArcEntry(double cx, double cy, double r, double a1, double a2) {
  tgContour e = Arc(kContourCounterClockwise, cx, cy, r, a1, a2);
  NormalizeArcAngles(e.StartAngle(), e.EndAngle());
  return e;
}

// The contour travelled the other way.
inline std::vector<tgContour> Backwards(std::vector<tgContour> c) {
  std::reverse(c.begin(), c.end());
  for (tgContour& e : c) e = ReversedEntry(e);
  return c;
}

// Lines and arcs in any order and direction, chained end to start from the
// first into a loop running counter-clockwise.
inline std::vector<tgContour> ClosedLoopOf(std::vector<tgContour> loose) {
  std::vector<tgContour> chain{loose.front()};
  loose.erase(loose.begin());
  while (!loose.empty()) {
    const Pt end = EndOf(chain.back());
    auto it = std::find_if(loose.begin(), loose.end(), [&](const tgContour& e) {
      return Gap(StartOf(e), end) < 1e-4 || Gap(EndOf(e), end) < 1e-4;
    });
    if (it == loose.end()) break;
    chain.push_back(Gap(StartOf(*it), end) < 1e-4 ? *it : ReversedEntry(*it));
    loose.erase(it);
  }
  double twice = 0;
  const std::vector<Pt> p = Polygon(chain, 0.5);
  for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return twice < 0 ? Backwards(chain) : chain;
}

// Turned and moved off the origin, so that no axis helps.
inline std::vector<tgContour> Placed(std::vector<tgContour> c, double turn, Pt shift) {
  const double cs = std::cos(turn), sn = std::sin(turn);
  auto move = [&](double& x, double& y) {
    const double nx = x * cs - y * sn + shift.x, ny = x * sn + y * cs + shift.y;
    x = nx, y = ny;
  };
  for (tgContour& e : c) {
    if (e.IsLine()) {
      move(e.X1(), e.Y1());
      move(e.X2(), e.Y2());
    } else {
      move(e.CX(), e.CY());
      e.StartAngle() += turn, e.EndAngle() += turn;
      NormalizeArcAngles(e.StartAngle(), e.EndAngle());
    }
  }
  return c;
}

// Placed at random: the shift drawn first, then the turn, one after the
// other, so that every compiler makes the same outlines (the order in which
// a call's arguments are worked out is the compiler's).
inline std::vector<tgContour> PlacedAtRandom(std::vector<tgContour> c, Random& rng) {
  const double x = rng.In(-50, 50);
  const double y = rng.In(-50, 50);
  const double turn = rng.In(0, 2 * kPi);
  return Placed(std::move(c), turn, {x, y});
}

// The contour with the entry `first` first, cut at share t of it: the
// machining command's cut at the approach.
inline std::vector<tgContour> SplitAt(const std::vector<tgContour>& c, size_t first, double t) {
  std::vector<tgContour> out(c.begin() + first, c.end());
  out.insert(out.end(), c.begin(), c.begin() + first);
  tgContour head = out[0], tail = out[0];
  const Pt p = test::PointAlong(out[0], t);
  if (head.IsLine()) {
    head.X1() = p.x, head.Y1() = p.y;
    tail.X2() = p.x, tail.Y2() = p.y;
  } else {
    const double from = head.Kind == kContourClockwise ? head.EndAngle() : head.StartAngle();
    const double to = head.Kind == kContourClockwise ? head.StartAngle() : head.EndAngle();
    const double a = from + t * (to - from);
    if (head.Kind == kContourClockwise) {
      head.EndAngle() = a, tail.StartAngle() = a;
    } else {
      head.StartAngle() = a, tail.EndAngle() = a;
    }
  }
  out[0] = head;
  out.push_back(tail);
  return out;
}

}  // namespace jv::test
