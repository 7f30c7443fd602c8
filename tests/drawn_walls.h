#pragma once
// Walls as drawn, lines and arcs, measured exactly: the distance from a
// point to the nearest one, which side of them a point lies on (inside an
// odd number of them), and where a row of a raster crosses them. Tests of
// offsets and pockets measure their results against these, not against
// the kernel's own queries.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace drawn_walls {

struct P2 {
  double x = 0, y = 0;
};

inline double Dist(P2 a, P2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline double Angle0To2Pi(double a) {
  a = std::fmod(a, 2 * std::numbers::pi);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

// A wall piece: a line from a to b, or an arc about c counter-clockwise
// from angle a0 through sweep (a whole circle for 2 pi).
struct Wall {
  bool arc = false;
  P2 a, b, c;
  double r = 0, a0 = 0, sweep = 0;

  P2 At(double angle) const { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }
  bool InSweep(double angle) const { return Angle0To2Pi(angle - a0) <= sweep; }
  double Distance(P2 p) const {
    if (!arc) {
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    }
    if (InSweep(std::atan2(p.y - c.y, p.x - c.x))) return std::fabs(Dist(p, c) - r);
    return std::min(Dist(p, At(a0)), Dist(p, At(a0 + sweep)));
  }
  void Box(double& x0, double& y0, double& x1, double& y1) const {
    auto add = [&](P2 q) { x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y); };
    if (!arc) {
      add(a), add(b);
      return;
    }
    add(At(a0)), add(At(a0 + sweep));
    for (int k = 0; k < 4; ++k)
      if (InSweep(k * std::numbers::pi / 2)) add(At(k * std::numbers::pi / 2));
  }
  // Where the line at height y crosses the piece, half-open at the ends.
  template <class Visit>
  void RowCrossings(double y, Visit visit) const {
    if (!arc) {
      if ((a.y > y) != (b.y > y)) visit(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
      return;
    }
    const double dy = y - c.y;
    if (std::fabs(dy) >= r) return;
    const double dx = std::sqrt(r * r - dy * dy);
    for (const double x : {c.x + dx, c.x - dx})
      if (InSweep(std::atan2(dy, x - c.x))) visit(x);
  }
};

inline Wall WallLine(double x0, double y0, double x1, double y1) {
  return {false, {x0, y0}, {x1, y1}, {}, 0, 0, 0};
}
// Counter-clockwise from deg0 to deg1 (degrees; deg1 below deg0 wraps).
inline Wall WallArc(double cx, double cy, double r, double deg0, double deg1) {
  const double k = std::numbers::pi / 180;
  double sweep = (deg1 - deg0) * k;
  while (sweep <= 0) sweep += 2 * std::numbers::pi;
  return {true, {}, {}, {cx, cy}, r, Angle0To2Pi(deg0 * k), sweep};
}
inline Wall WallCircle(double cx, double cy, double r) {
  return {true, {}, {}, {cx, cy}, r, 0, 2 * std::numbers::pi};
}

// The walls bucketed in square cells, for distances up to a cap. Its
// queries do most of the work of the tests that measure against walls:
// they are compiled optimised in test_drawn_walls, while the tests' own
// code is not.
class Walls {
 public:
  Walls(std::vector<Wall> walls, double cell);

  // The distance to the nearest wall, or `cap` when none is nearer (cap
  // at most one cell).
  double Distance(P2 p, double cap) const;
  // The walls' crossings with the line at height y, in increasing x: the
  // material lies between the first and second, the third and fourth...
  std::vector<double> Row(double y) const;
  bool Inside(P2 p) const;

  double x0, y0, x1, y1;

 private:
  int Col(double x) const { return std::clamp(int((x - x0) / cell_), 0, cols_ - 1); }
  int CellRow(double y) const { return std::clamp(int((y - y0) / cell_), 0, rows_ - 1); }

  std::vector<Wall> walls_;
  std::vector<std::array<double, 4>> boxes_;  // x0, y0, x1, y1 of each wall
  double cell_;
  int cols_ = 0, rows_ = 0;
  std::vector<std::vector<int>> cells_;
};

}  // namespace drawn_walls
