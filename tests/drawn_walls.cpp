/*
 * Sorts wall pieces into square cells by their bounding boxes, so that a distance query measures
 * just the walls near its point. Row crossings go through all the walls instead, and the inside
 * test counts them.
 */
#include "tests/drawn_walls.h"

namespace drawn_walls {

Walls::Walls(std::vector<Wall> walls, double cell) : walls_(std::move(walls)), cell_(cell) {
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

double Walls::Distance(P2 p, double cap) const {
  double d = cap;
  // A wall nearer than one cell reaches into the point's own cell or a neighbour, so nine cells
  // are enough while the cap is at most cell_.
  const int r0 = CellRow(p.y), c0 = Col(p.x);
  for (int r = std::max(0, r0 - 1); r <= std::min(rows_ - 1, r0 + 1); ++r)
    for (int c = std::max(0, c0 - 1); c <= std::min(cols_ - 1, c0 + 1); ++c)
      for (int i : cells_[size_t(r) * cols_ + c]) {
        // A wall whose box lies farther away than the nearest so far.
        const std::array<double, 4>& b = boxes_[size_t(i)];
        // The widest gap along one axis never exceeds the true distance, so no nearer wall is
        // skipped.
        if (std::max({b[0] - p.x, p.x - b[2], b[1] - p.y, p.y - b[3]}) >= d) continue;
        d = std::min(d, walls_[size_t(i)].Distance(p));
      }
  return d;
}

std::vector<double> Walls::Row(double y) const {
  std::vector<double> xs;
  for (const Wall& w : walls_) w.RowCrossings(y, [&](double x) { xs.push_back(x); });
  std::sort(xs.begin(), xs.end());
  return xs;
}

bool Walls::Inside(P2 p) const {
  const std::vector<double> xs = Row(p.y);
  // Crossings at 2 and 8 leave one at or before x = 5, inside, and two before 9, outside.
  return (std::upper_bound(xs.begin(), xs.end(), p.x) - xs.begin()) % 2 == 1;
}

}  // namespace drawn_walls
