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

// The walls bucketed in square cells, for distances up to a cap.
class Walls {
 public:
  Walls(std::vector<Wall> walls, double cell) : walls_(std::move(walls)), cell_(cell) {
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    for (const Wall& w : walls_) {
      w.Box(x0, y0, x1, y1);
      std::array<double, 4> box = {1e300, 1e300, -1e300, -1e300};
      w.Box(box[0], box[1], box[2], box[3]);
      boxes_.push_back(box);
    }
    cols_ = int((x1 - x0) / cell_) + 1;
    rows_ = int((y1 - y0) / cell_) + 1;
    cells_.resize(size_t(cols_) * rows_);
    for (size_t i = 0; i < walls_.size(); ++i) {
      double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
      walls_[i].Box(bx0, by0, bx1, by1);
      for (int r = CellRow(by0); r <= CellRow(by1); ++r)
        for (int c = Col(bx0); c <= Col(bx1); ++c) cells_[size_t(r) * cols_ + c].push_back(int(i));
    }
  }

  // The distance to the nearest wall, or `cap` when none is nearer (cap
  // at most one cell).
  double Distance(P2 p, double cap) const {
    double d = cap;
    const int r0 = CellRow(p.y), c0 = Col(p.x);
    for (int r = std::max(0, r0 - 1); r <= std::min(rows_ - 1, r0 + 1); ++r)
      for (int c = std::max(0, c0 - 1); c <= std::min(cols_ - 1, c0 + 1); ++c)
        for (int i : cells_[size_t(r) * cols_ + c]) {
          // A wall whose box lies farther away than the nearest so far.
          const std::array<double, 4>& b = boxes_[size_t(i)];
          if (std::max({b[0] - p.x, p.x - b[2], b[1] - p.y, p.y - b[3]}) >= d) continue;
          d = std::min(d, walls_[size_t(i)].Distance(p));
        }
    return d;
  }
  // The walls' crossings with the line at height y, in increasing x: the
  // material lies between the first and second, the third and fourth...
  std::vector<double> Row(double y) const {
    std::vector<double> xs;
    for (const Wall& w : walls_) w.RowCrossings(y, [&](double x) { xs.push_back(x); });
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  bool Inside(P2 p) const {
    const std::vector<double> xs = Row(p.y);
    return (std::upper_bound(xs.begin(), xs.end(), p.x) - xs.begin()) % 2 == 1;
  }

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
