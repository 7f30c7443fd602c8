/*
 * Gives the entries of a contour buffer their direction and tests points against the contour.
 * Start and end points are worked out from an entry's kind, so turning an arc round changes its
 * kind and leaves its angles alone. Reversing a whole buffer turns each entry in use this way, and
 * the inside test reads the same entries but ignores their direction.
 */
#include "core/contours/contour_buffer.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

void PointAtAngle(const tgContour& e, double angle, double& x, double& y) {
  x = e.CX() + e.R() * std::cos(angle);
  y = e.CY() + e.R() * std::sin(angle);
}

// Length of the ray that decides inside from outside; contours lie within it.
constexpr double kRayLength = 1000.0;

}  // namespace

void EntryStart(const tgContour& e, double& x, double& y) {
  // With centre (0, 0), radius 10 and angles 0 and pi/2, a clockwise arc starts at (0, 10) and a
  // counter-clockwise one at (10, 0).
  if (e.Kind == kContourClockwise) return PointAtAngle(e, e.EndAngle(), x, y);
  if (e.Kind == kContourCounterClockwise) return PointAtAngle(e, e.StartAngle(), x, y);
  x = e.X1();
  y = e.Y1();
}

void EntryEnd(const tgContour& e, double& x, double& y) {
  if (e.Kind == kContourClockwise) return PointAtAngle(e, e.StartAngle(), x, y);
  if (e.Kind == kContourCounterClockwise) return PointAtAngle(e, e.EndAngle(), x, y);
  x = e.X2();
  y = e.Y2();
}

bool LineHasDirection(const tgContour& line) {
  return PointDistance(line.X1(), line.Y1(), line.X2(), line.Y2()) > 0;
}

tgContour ReversedEntry(tgContour e) {
  if (e.Kind == kContourLine) {
    std::swap(e.X1(), e.X2());
    std::swap(e.Y1(), e.Y2());
  } else if (e.Kind == kContourClockwise) {
    e.Kind = kContourCounterClockwise;
  } else if (e.Kind == kContourCounterClockwise) {
    e.Kind = kContourClockwise;
  }
  return e;
}

void ReverseContourBuffer(ContourBuffer& b) {
  const int n = std::clamp<int>(b.ContourCount, 0, kContourCapacity);
  // Both steps are needed for ends to keep meeting: A-B, B-C becomes C-B, B-A.
  std::reverse(b.Entries.begin(), b.Entries.begin() + n);
  for (int i = 0; i < n; ++i) b.Entries[i] = ReversedEntry(b.Entries[i]);
}

void ContourStartPoint(const ContourBuffer& b, double& x, double& y) {
  EntryStart(b.Entries[0], x, y);
}

bool PointInContour(const ContourBuffer& b, double x, double y) {
  const double rx2 = x, ry2 = y + kRayLength;
  const int n = std::clamp<int>(b.ContourCount, 0, kContourCapacity);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const tgContour& e = b.Entries[i];
    if (e.Kind == kContourLine) {
      if (!LineHasDirection(e)) continue;
      double px, py;
      if (IntersectLines(e.X1(), e.Y1(), e.X2(), e.Y2(), x, y, rx2, ry2, px, py) == 0) continue;
      if (ProjectsInsideSegment(e.X1(), e.Y1(), e.X2(), e.Y2(), px, py) &&
          ProjectsInsideSegment(x, y, rx2, ry2, px, py))
        ++count;
    } else if (e.IsArc()) {
      double p[4];
      // A line that only touches the circle does not pass from one side to the other, so it adds
      // no crossing.
      if (IntersectLineCircle(x, y, rx2, ry2, e.CX(), e.CY(), e.R(), p[0], p[1], p[2], p[3]) != 2) continue;
      for (int k = 0; k < 4; k += 2) {
        if (AngleInArc(e.CX(), e.CY(), e.StartAngle(), e.EndAngle(), p[k], p[k + 1]) &&
            ProjectsInsideSegment(x, y, rx2, ry2, p[k], p[k + 1]))
          ++count;
      }
    }
  }
  // For the upper half of a radius 5 circle about (0, 0), closed along y = 0, the ray from (0, 2)
  // crosses only the arc, giving 1, inside; from (0, -2) it crosses line and arc, giving 2,
  // outside.
  return count % 2 == 1;
}

}  // namespace jv
