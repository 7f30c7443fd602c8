/*
 * Decides whether a point is inside closed walls by collecting, entry by entry, where the row
 * through it meets them and testing whether an odd number of those crossings lies to its right.
 */
#include "core/contours/walls_inside.h"

#include <algorithm>
#include <cmath>

#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {

tgContour AsWall(tgContour e) {
  if (e.Kind == kContourRemoved) {
    e.Kind = kContourCounterClockwise;
    e.StartAngle() = 0, e.EndAngle() = kTwoPi;
  }
  return e;
}

void RowCrossings(const tgContour& entry, double y, std::vector<double>& xs) {
  const tgContour e = AsWall(entry);
  if (e.IsLine()) {
    // An end at exactly y counts as below, so a horizontal line adds nothing and never divides by
    // zero.
    if ((e.Y1() > y) != (e.Y2() > y)) xs.push_back(e.X1() + (e.X2() - e.X1()) * (y - e.Y1()) / (e.Y2() - e.Y1()));
    return;
  }
  if (!e.IsArc()) return;
  const double r = std::fabs(e.R()), dy = y - e.CY();
  // A row that only touches the circle adds no crossing.
  if (std::fabs(dy) >= r) return;
  const double dx = std::sqrt(r * r - dy * dy);
  for (const double x : {e.CX() - dx, e.CX() + dx}) {
    const double t = ShareOnEntry(e, x, y);
    if (t < 0 || t > 1) continue;
    // At an end the arc counts when the rest of it lies above the line.
    if (t == 0 || t == 1) {
      const EntryPoint other = PointOnEntry(e, t == 0 ? 1e-6 : 1 - 1e-6);
      if (!(other.y > y)) continue;
    }
    xs.push_back(x);
  }
}

bool InsideWalls(std::span<const tgContour> walls, double x, double y) {
  std::vector<double> xs;
  for (const tgContour& w : walls) RowCrossings(w, y, xs);
  return std::ranges::count_if(xs, [x](double c) { return c > x; }) % 2 == 1;
}

}  // namespace jv
