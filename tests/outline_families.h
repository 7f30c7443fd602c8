#pragma once
// Outlines to pocket, made at random from a seed in the families whose
// pockets have gone wrong: stars (acute tips and notches), dumbbells whose
// necks are narrower or wider than the tool, straight and bent slots,
// rectangles with V notches and slots in their edges, polygons with round
// and V dents, and outlines of arcs of 150 to 200 degrees; some with
// islands. Each is a list of closed loops of lines and arcs, the outer one
// counter-clockwise first, none crossing itself or another.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/drawn_walls.h"

namespace outline_families {

using drawn_walls::P2;
using drawn_walls::Wall;

inline constexpr double kPi = std::numbers::pi;

// A line from a to b, or an arc about c of radius r from angle `from`
// through `sweep` (radians, counter-clockwise when positive) from a to b.
struct Piece {
  bool arc = false;
  P2 a, b, c;
  double r = 0, from = 0, sweep = 0;

  Wall AsWall() const {
    if (!arc) return drawn_walls::WallLine(a.x, a.y, b.x, b.y);
    const double k = 180 / kPi, lo = sweep > 0 ? from : from + sweep;
    return drawn_walls::WallArc(c.x, c.y, r, lo * k, (lo + std::fabs(sweep)) * k);
  }
};

using Loop = std::vector<Piece>;

struct Outline {
  std::string family;
  std::vector<Loop> loops;  // the outer loop, then the islands

  std::vector<Wall> Walls() const {
    std::vector<Wall> w;
    for (const Loop& l : loops)
      for (const Piece& p : l) w.push_back(p.AsWall());
    return w;
  }
};

// A loop drawn piece by piece from a start point.
class LoopBuilder {
 public:
  explicit LoopBuilder(P2 start) : at_(start) {}
  void Line(P2 to) {
    loop_.push_back({false, at_, to, {}, 0, 0, 0});
    at_ = to;
  }
  // The arc to `to` turning through `sweep` (counter-clockwise when
  // positive); its centre lies left of the chord for a positive sweep below
  // a half turn.
  void Arc(P2 to, double sweep) {
    const double dx = to.x - at_.x, dy = to.y - at_.y, len = std::hypot(dx, dy);
    const double r = len / (2 * std::sin(std::fabs(sweep) / 2));
    const double h = (sweep > 0 ? 1 : -1) * r * std::cos(std::fabs(sweep) / 2);
    const P2 c{(at_.x + to.x) / 2 - dy / len * h, (at_.y + to.y) / 2 + dx / len * h};
    loop_.push_back({true, at_, to, c, r, std::atan2(at_.y - c.y, at_.x - c.x), sweep});
    at_ = to;
  }
  // The arc about c from the current point (on its circle) through sweep.
  void ArcAbout(P2 c, double sweep) {
    const double r = drawn_walls::Dist(at_, c), from = std::atan2(at_.y - c.y, at_.x - c.x);
    const P2 to{c.x + r * std::cos(from + sweep), c.y + r * std::sin(from + sweep)};
    loop_.push_back({true, at_, to, c, r, from, sweep});
    at_ = to;
  }
  P2 At() const { return at_; }
  Loop Done() const { return loop_; }

 private:
  P2 at_;
  Loop loop_;
};

inline P2 Polar(double r, double a) { return {r * std::cos(a), r * std::sin(a)}; }

// The loop turned by `angle` about the origin and moved by `by`.
inline Loop Placed(Loop loop, double angle, P2 by) {
  const auto move = [&](P2 p) {
    return P2{p.x * std::cos(angle) - p.y * std::sin(angle) + by.x, p.x * std::sin(angle) + p.y * std::cos(angle) + by.y};
  };
  for (Piece& p : loop) p.a = move(p.a), p.b = move(p.b), p.c = move(p.c), p.from += angle;
  return loop;
}

// The points of a piece at most half a millimetre apart.
inline std::vector<P2> Samples(const Wall& w) {
  if (!w.arc) return {w.a, w.b};
  std::vector<P2> s;
  const int n = std::max(8, int(w.sweep * w.r / 0.5));
  for (int i = 0; i <= n; ++i) s.push_back(w.At(w.a0 + w.sweep * i / n));
  return s;
}

inline bool SegmentsCross(P2 a, P2 b, P2 c, P2 d) {
  const auto side = [](P2 p, P2 q, P2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// The loop's pieces meet only at their joints, and no two pieces that do
// not share a joint come nearer than `gap`; neighbours may cross within
// `slack` of their joint.
inline bool Simple(const std::vector<Wall>& walls, double gap, double slack = 0) {
  std::vector<std::vector<P2>> chains;
  for (const Wall& w : walls) chains.push_back(Samples(w));
  const size_t n = walls.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
      const P2 joint = j == i + 1 ? chains[j].front() : chains[i].front();
      for (size_t k = 0; k + 1 < chains[i].size(); ++k) {
        if (!neighbours && walls[j].Distance(chains[i][k]) < gap) return false;
        if (neighbours && drawn_walls::Dist(chains[i][k], joint) < slack) continue;
        for (size_t m = 0; m + 1 < chains[j].size(); ++m)
          if (SegmentsCross(chains[i][k], chains[i][k + 1], chains[j][m], chains[j][m + 1])) return false;
      }
    }
  return true;
}

inline bool Simple(const Loop& loop, double gap, double slack = 0) {
  std::vector<Wall> w;
  for (const Piece& p : loop) w.push_back(p.AsWall());
  return Simple(w, gap, slack);
}

// ---- the families ---------------------------------------------------------------

// n tips about the origin 38 to 50 out, with notches 14 to 24 out between
// them, in turn.
inline std::vector<P2> StarCorners(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<P2> v;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * (k + 0.15 * (u(rng) - 0.5)) / n;
    const double tip = 38 + 12 * u(rng), notch = 14 + 10 * u(rng), between = kPi / n * (1 + 0.3 * (u(rng) - 0.5));
    v.push_back(Polar(tip, a));
    v.push_back(Polar(notch, a + between));
  }
  return v;
}

// Five to seven tips about the origin with notches between them; each side
// a line or an arc bulging out or in by 15 to 60 degrees.
inline Loop Star(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  while (true) {
    const std::vector<P2> v = StarCorners(rng, 5 + int(u(rng) * 3));
    LoopBuilder b(v[0]);
    for (size_t i = 1; i <= v.size(); ++i) {
      const P2 to = v[i % v.size()];
      const double kind = u(rng), side = u(rng) < 0.5 ? 1 : -1, sweep = (15 + 45 * u(rng)) * kPi / 180;
      if (kind < 0.5) b.Line(to);
      else b.Arc(to, side * sweep);
    }
    Loop loop = b.Done();
    if (Simple(loop, 0.5)) return loop;
  }
}

// Two round lobes joined by a straight neck `width` wide, turned and moved
// at random.
inline Loop Dumbbell(std::mt19937& rng, double width) {
  std::uniform_real_distribution<double> u(0, 1);
  const double h = width / 2;
  const double r1 = std::max(11 + 5 * u(rng), h / 0.85), r2 = std::max(8 + 5 * u(rng), h / 0.85);
  const double gap = 2 + 8 * u(rng);
  const P2 c1{-(r1 + gap), 0}, c2{r2 + gap, 0};
  const double a1 = std::asin(h / r1), a2 = std::asin(h / r2);
  LoopBuilder b({c1.x + r1 * std::cos(a1), -h});
  b.Line({c2.x - r2 * std::cos(a2), -h});
  b.ArcAbout(c2, 2 * kPi - 2 * a2);
  b.Line({c1.x + r1 * std::cos(a1), h});
  b.ArcAbout(c1, 2 * kPi - 2 * a1);
  const double turn = 2 * kPi * u(rng), dx = 20 * (u(rng) - 0.5), dy = 20 * (u(rng) - 0.5);
  return Placed(b.Done(), turn, {dx, dy});
}

// A straight slot with half-circle ends, or a slot bent round a centre.
inline Loop Slot(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  const double w = 6 + 9 * u(rng);
  if (u(rng) < 0.5) {
    const double l = 15 + 30 * u(rng);
    LoopBuilder b({-l, -w});
    b.Line({l, -w});
    b.ArcAbout({l, 0}, kPi);
    b.Line({-l, w});
    b.ArcAbout({-l, 0}, kPi);
    return Placed(b.Done(), 2 * kPi * u(rng), {0, 0});
  }
  const double rc = 25 + 20 * u(rng), span = (60 + 140 * u(rng)) * kPi / 180, a0 = 2 * kPi * u(rng);
  LoopBuilder b(Polar(rc + w, a0));
  b.ArcAbout({0, 0}, span);
  b.ArcAbout(Polar(rc, a0 + span), kPi);
  b.ArcAbout({0, 0}, -span);
  b.ArcAbout(Polar(rc, a0), kPi);
  return b.Done();
}

// A rectangle with one to three V notches, straight slots or slots with a
// round end cut into its bottom and top edges.
inline Loop Notches(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  while (true) {
    const double w = 70 + 40 * u(rng), h = 50 + 30 * u(rng);
    LoopBuilder b({-w / 2, -h / 2});
    // Notches along the edge from x0 to x1 at height y, cut towards the
    // inside (`in` is +1 up, -1 down).
    const auto edge = [&](double x0, double x1, double y, double in) {
      const int count = 1 + int(u(rng) * 3);
      const double dir = x1 > x0 ? 1 : -1, length = std::fabs(x1 - x0);
      for (int k = 0; k < count; ++k) {
        const double at = x0 + dir * length * (k + 0.3 + 0.4 * u(rng)) / count;
        const double half = 1 + 6 * u(rng), depth = 8 + 17 * u(rng);
        b.Line({at - dir * half, y});
        const double kind = u(rng);
        if (kind < 0.4) {
          b.Line({at, y + in * depth});
        } else if (kind < 0.7) {
          b.Line({at - dir * half, y + in * depth});
          b.Line({at + dir * half, y + in * depth});
        } else {
          b.Line({at - dir * half, y + in * (depth - half)});
          b.Arc({at + dir * half, y + in * (depth - half)}, -dir * in * kPi);
        }
        b.Line({at + dir * half, y});
      }
      b.Line({x1, y});
    };
    edge(-w / 2, w / 2, -h / 2, 1);
    b.Line({w / 2, h / 2});
    edge(w / 2, -w / 2, h / 2, -1);
    b.Line({-w / 2, -h / 2});
    Loop loop = b.Done();
    if (Simple(loop, 0.5)) return loop;
  }
}

// A polygon of five to seven corners whose sides are lines, bumps, round
// dents of 60 to 200 degrees or V dents.
inline Loop Dents(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  while (true) {
    const int n = 5 + int(u(rng) * 3);
    std::vector<P2> v;
    for (int k = 0; k < n; ++k) {
      const double r = 40 + 15 * u(rng), a = 2 * kPi * (k + 0.4 * (u(rng) - 0.5)) / n;
      v.push_back(Polar(r, a));
    }
    LoopBuilder b(v[0]);
    for (int i = 1; i <= n; ++i) {
      const P2 from = b.At(), to = v[size_t(i % n)];
      const auto along = [&](double t) { return P2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}; };
      const double kind = u(rng);
      if (kind < 0.25) {
        b.Line(to);
      } else if (kind < 0.45) {
        b.Arc(to, (20 + 40 * u(rng)) * kPi / 180);
      } else if (kind < 0.75) {
        const double t0 = 0.2 + 0.2 * u(rng), t1 = t0 + 0.15 + 0.3 * u(rng);
        b.Line(along(t0));
        b.Arc(along(t1), -(60 + 140 * u(rng)) * kPi / 180);
        b.Line(to);
      } else {
        const double t = 0.3 + 0.4 * u(rng), half = 0.05 + 0.15 * u(rng), depth = 8 + 14 * u(rng);
        const double len = drawn_walls::Dist(from, to);
        const P2 tip = along(t), in{-(to.y - from.y) / len * depth, (to.x - from.x) / len * depth};
        b.Line(along(t - half));
        b.Line({tip.x + in.x + (u(rng) - 0.5) * depth, tip.y + in.y + (u(rng) - 0.5) * depth});
        b.Line(along(t + half));
        b.Line(to);
      }
    }
    Loop loop = b.Done();
    if (Simple(loop, 0.5)) return loop;
  }
}

// A star whose sides are lines and arcs that leave a tip or a notch nearly
// back along the line before them, a few degrees to either side: turned
// the one way the arc crosses the line again a few tenths on, leaving a
// thin loop at the corner; the other way the corner is a cusp.
inline Loop Cusps(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  while (true) {
    const std::vector<P2> v = StarCorners(rng, 4 + int(u(rng) * 3));
    LoopBuilder b(v[0]);
    bool lineBefore = false;
    P2 before{};
    for (size_t i = 1; i <= v.size(); ++i) {
      const P2 from = b.At(), to = v[i % v.size()];
      const double turn = (u(rng) < 0.5 ? 1 : -1) * (0.3 + 3.7 * u(rng)) * kPi / 180;
      if (lineBefore && i < v.size() && u(rng) < 0.7) {
        // Back along the line before, turned a little: the arc's sweep is
        // twice its start direction's angle to the chord.
        const double back = std::atan2(before.y - from.y, before.x - from.x) + turn;
        double chord = std::atan2(to.y - from.y, to.x - from.x) - back;
        chord = std::remainder(chord, 2 * kPi);
        b.Arc(to, 2 * chord);
        lineBefore = false;
      } else {
        b.Line(to);
        lineBefore = true;
        before = from;
      }
    }
    Loop loop = b.Done();
    if (Simple(loop, 0.5, 1.5)) return loop;
  }
}

// Four to six corners about the origin, each side a line or an arc of 150
// to 200 degrees bulging out or in.
inline Loop WideArcs(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  while (true) {
    const int n = 4 + int(u(rng) * 3);
    std::vector<P2> v;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * (i + 0.5 * (u(rng) - 0.5)) / n, r = 30 + 15 * u(rng);
      v.push_back(Polar(r, a));
    }
    LoopBuilder b(v[0]);
    for (int i = 1; i <= n; ++i) {
      const P2 to = v[size_t(i % n)];
      const double kind = u(rng), sweep = (150 + 50 * u(rng)) * kPi / 180;
      if (kind < 0.3) b.Line(to);
      else b.Arc(to, kind < 0.8 ? sweep : -sweep);
    }
    Loop loop = b.Done();
    if (Simple(loop, 1.0)) return loop;
  }
}

// ---- drawings whose offsets once failed -----------------------------------------

// Lines (x1, y1, x2, y2) and counter-clockwise arcs (centre, radius, start
// and end in degrees) as one loop, in the order a drawing lists them.
inline Loop DrawnLoop(const std::vector<std::array<double, 4>>& lines,
                      const std::vector<std::array<double, 5>>& arcs) {
  Loop loop;
  for (const auto& [x1, y1, x2, y2] : lines) loop.push_back({false, {x1, y1}, {x2, y2}, {}, 0, 0, 0});
  for (const auto& [cx, cy, r, d0, d1] : arcs) {
    double sweep = (d1 - d0) * kPi / 180;
    while (sweep <= 0) sweep += 2 * kPi;
    const double from = d0 * kPi / 180;
    loop.push_back({true, {cx + r * std::cos(from), cy + r * std::sin(from)},
                    {cx + r * std::cos(from + sweep), cy + r * std::sin(from + sweep)}, {cx, cy}, r, from, sweep});
  }
  return loop;
}

// Nine arcs and lines with a V dent at (-1.6, -35.2); where two bumps meet
// at (21.0, 40.1) their arcs cross again 0.66 on.
inline Outline Dented() {
  return {"Dented",
          {DrawnLoop({{-15.066430233, 39.372792743, -35.462250481, 4.054593191},
                      {-35.462250481, 4.054593191, -19.824594271, -49.962935793},
                      {-19.824594271, -49.962935793, -1.618491340, -35.215715351},
                      {-1.618491340, -35.215715351, 4.638194656, -55.035244076},
                      {4.638194656, -55.035244076, 36.001441296, -10.507582416}},
                     {{28.595458135, 36.161034081, 8.585973846, -15.897702130, 152.770666174},
                      {15.992099198, 43.265821205, 5.897300265, -32.587938068, 132.572355640},
                      {-1.275341230, 42.647245549, 14.174490364, -166.643442314, 20.489106009},
                      {38.842757005, 11.604371146, 22.293756195, -97.322201359, 95.120464381}})}};
}

// Five arcs and three lines meeting at two acute tips near (0, 38) and
// (0, -38), where an arc crosses the line again 0.4 on.
inline Outline StarTips() {
  return {"StarTips",
          {DrawnLoop({{19.314000539, 16.351339717, -1.739197803, 37.951753014},
                      {-19.344555096, -16.315180522, 1.362895790, -37.967128952},
                      {19.007633892, -16.706489193, 37.919652546, -2.336732030}},
                     {{26.872920593, 5.271089017, 13.413024564, -34.554962025, 124.301713219},
                      {-11.368496314, 28.291734171, 13.639624403, -123.256746292, 45.091249673},
                      {-29.402316519, 9.271516203, 13.014080505, 35.809680504, -131.279773131},
                      {-28.453709026, -8.161027976, 12.225665179, 141.248979448, -41.833640518},
                      {12.865556835, -29.561250614, 14.246754078, 64.461267557, -143.841530199}})}};
}

// One line and five arcs meeting in notches; at the notch near (12.1,
// -19.7) the arcs cross again just past it.
inline Outline StarNotches() {
  return {"StarNotches",
          {DrawnLoop({{50.343977437, 3.230966854, 13.119553717, 19.007992778}},
                     {{-4.194257810, 33.526848989, 22.595691077, 151.351262625, -39.982213609},
                      {-19.903462856, 22.362033478, 22.380591138, 100.608540796, -98.198676357},
                      {-23.312480270, -22.216466673, 22.427703055, -90.461018590, 89.444578377},
                      {-5.964332573, -31.773136551, 21.746190953, -143.712175126, 33.815804525},
                      {31.761686870, -9.118543934, 22.311699608, -151.774101553, 33.607414455}})}};
}

// The dumbbell of lobes of radius 12 about (-18, 0) and 8 about (18, 0)
// joined by a straight neck `neck` wide.
inline Outline NeckDumbbell(double neck) {
  const double h = neck / 2, a1 = std::asin(h / 12), a2 = std::asin(h / 8);
  LoopBuilder b({-18 + 12 * std::cos(a1), -h});
  b.Line({18 - 8 * std::cos(a2), -h});
  b.ArcAbout({18, 0}, 2 * kPi - 2 * a2);
  b.Line({-18 + 12 * std::cos(a1), h});
  b.ArcAbout({-18, 0}, 2 * kPi - 2 * a1);
  return {"Neck" + std::to_string(int(neck)), {b.Done()}};
}

// Two round lobes joined by a straight neck along x, as wide as the tool
// plus k step-overs each side: a pocket's tool-centre region (k = 0), or
// its k-th ring inside it, pinches to nothing in the neck. The left lobe is
// the larger; the neck's middle is the origin.
inline Outline FittingNeck(double toolRadius, double step, int k) {
  const double h = toolRadius + k * step, r1 = 1.3 * h + 8, r2 = 1.15 * h + 6, x = 2 + h;
  const double a1 = std::asin(h / r1), a2 = std::asin(h / r2);
  const P2 c1{-x - r1 * std::cos(a1), 0}, c2{x + r2 * std::cos(a2), 0};
  LoopBuilder b({-x, -h});
  b.Line({x, -h});
  b.ArcAbout(c2, 2 * kPi - 2 * a2);
  b.Line({-x, h});
  b.ArcAbout(c1, 2 * kPi - 2 * a1);
  return {"FittingNeck", {b.Done()}};
}

// Three concave arcs and a line: the outline whose zigzag once failed at
// (1e5, -1e5).
inline Outline ConcaveSides() {
  return {"ConcaveSides",
          {DrawnLoop({{99.104649681, 80.890628218, 0, 80.890628218}},
                     {{49.552324841, -161.457991772, 168.890840498, 72.938468780, 107.061531220},
                      {-101.099655158, 40.445314109, 204.248836250, 348.578813725, 11.421186275},
                      {200.204304839, 40.445314109, 204.248836250, 168.578813725, 191.421186275}})}};
}

// The outline moved by `by`.
inline Outline Moved(Outline o, P2 by) {
  for (Loop& loop : o.loops) loop = Placed(loop, 0, by);
  return o;
}

// ---- islands --------------------------------------------------------------------

inline double LeastWallDistance(const std::vector<Wall>& walls, P2 p) {
  double d = 1e300;
  for (const Wall& w : walls) d = std::min(d, w.Distance(p));
  return d;
}

// A point inside the walls farther than `clear` from every one; false when
// a hundred thousand tries find none.
inline bool FreePoint(std::mt19937& rng, const std::vector<Wall>& walls, double clear, P2* p) {
  const drawn_walls::Walls inside(walls, 8);
  std::uniform_real_distribution<double> x(inside.x0, inside.x1), y(inside.y0, inside.y1);
  for (int tries = 0; tries < 100000; ++tries) {
    *p = {x(rng), y(rng)};
    if (inside.Inside(*p) && LeastWallDistance(walls, *p) > clear) return true;
  }
  return false;
}

// Circles and squares inside the outline, 0.5 at least from it and from
// each other: where they stand closer than the tool the region splits.
inline void AddIslands(std::mt19937& rng, Outline& o, int count) {
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < count; ++i) {
    const double size = 3 + 4 * u(rng);
    P2 c;
    if (!FreePoint(rng, o.Walls(), size * std::sqrt(2.0) + 0.5, &c)) return;
    if (u(rng) < 0.6) {
      LoopBuilder b({c.x + size, c.y});
      b.ArcAbout(c, -2 * kPi);
      o.loops.push_back(b.Done());
    } else {
      // Clockwise, as islands run; each side from the corner after it.
      const P2 q[4] = {{c.x - size, c.y - size}, {c.x + size, c.y - size}, {c.x + size, c.y + size}, {c.x - size, c.y + size}};
      Loop square;
      for (int k = 0; k < 4; ++k) square.push_back({false, q[k], q[(k + 3) % 4], {}, 0, 0, 0});
      o.loops.push_back(square);
    }
  }
}

// The outline of a family and seed: `family` one of star, dumbbell, slot,
// notches, dents, cusps, wide arcs; with islands for every third seed of the
// families wide enough to hold them.
inline Outline RandomOutline(const std::string& family, int seed) {
  std::mt19937 rng(120000 + seed * 7 + int(family.size()));
  Outline o{family, {}};
  if (family == "Star") o.loops.push_back(Star(rng));
  else if (family == "Dumbbell") o.loops.push_back(Dumbbell(rng, 6 + 8 * std::uniform_real_distribution<double>(0, 1)(rng)));
  else if (family == "Slot") o.loops.push_back(Slot(rng));
  else if (family == "Notches") o.loops.push_back(Notches(rng));
  else if (family == "Dents") o.loops.push_back(Dents(rng));
  else if (family == "Cusps") o.loops.push_back(Cusps(rng));
  else o.loops.push_back(WideArcs(rng));
  if (seed % 3 == 2 && family != "Slot" && family != "Dumbbell") AddIslands(rng, o, 1 + seed % 2);
  return o;
}

}  // namespace outline_families
