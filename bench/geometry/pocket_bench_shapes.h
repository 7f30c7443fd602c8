// The two pocket shapes both pocket benchmarks cut, their boundary curves,
// and the plain polygon offset loop they are measured against (Clipper:
// shrink by the tool radius, then by the step-over until nothing is left).
#pragma once

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/ptr_list.h"

namespace pocket_bench {

constexpr double kToolRadius = 3;
constexpr double kStepOver = 2;
constexpr double kGrid = 1e5;           // Clipper units per millimetre (1e-5 grid)
constexpr double kArcTolerance = 1e-3;  // NC resolution at 3 decimals

struct Island {
  Point2 centre;
  double radius;
};

struct Shape {
  std::vector<Point2> outline;  // counter-clockwise
  std::vector<Island> islands;
  Point2 start;                 // where the zigzag pocket starts
};

// 100 x 60 with a central island of diameter 20.
inline Shape RectangleWithIsland() {
  return {{{-50, -30}, {50, -30}, {50, 30}, {-50, 30}}, {{{0, 0}, 10}}, {10, 10}};
}

// A 1000-vertex wavy outline with 20 islands.
inline Shape WavyOutlineWithIslands() {
  Shape s;
  for (int k = 0; k < 1000; ++k) {
    const double t = 2 * std::numbers::pi * k / 1000, m = 1 + 0.03 * std::sin(7 * t);
    s.outline.push_back({100 * m * std::cos(t), 60 * m * std::sin(t)});
  }
  for (double x : {-60, -30, 0, 30, 60})
    for (double y : {-30, -10, 10, 30}) s.islands.push_back({{x, y}, 4});
  s.start = {-45, 0};
  return s;
}

// The outline's lines and the islands' circles, as the drawing gives them.
inline PtrList* ShapeCurves(const Shape& shape) {
  PtrList* curves = NewPtrList();
  const size_t n = shape.outline.size();
  for (size_t i = 0; i < n; ++i)
    AppendPtrListItem(curves, NewLineCurve(&shape.outline[i], &shape.outline[(i + 1) % n]));
  for (const Island& island : shape.islands)
    AppendPtrListItem(curves, NewCircleCurve(&island.centre, island.radius));
  return curves;
}

inline ClipperLib::IntPoint GridPoint(double x, double y) {
  return {static_cast<ClipperLib::cInt>(std::llround(x * kGrid)),
          static_cast<ClipperLib::cInt>(std::llround(y * kGrid))};
}

// The outline and the islands (clockwise, flattened within the arc
// tolerance) on the integer grid.
inline ClipperLib::Paths ClipperShape(const Shape& shape) {
  ClipperLib::Paths paths(1);
  for (const Point2& p : shape.outline) paths[0].push_back(GridPoint(p.x, p.y));
  for (const Island& island : shape.islands) {
    const double step = 2 * std::acos(1 - kArcTolerance / island.radius);
    const int count = static_cast<int>(std::ceil(2 * std::numbers::pi / step));
    ClipperLib::Path hole;
    for (int k = 0; k < count; ++k) {
      const double t = -2 * std::numbers::pi * k / count;
      hole.push_back(GridPoint(island.centre.x + island.radius * std::cos(t),
                               island.centre.y + island.radius * std::sin(t)));
    }
    paths.push_back(hole);
  }
  return paths;
}

// The rings of the offset loop.
inline int ClipperOffsetLoop(const ClipperLib::Paths& shape) {
  ClipperLib::Paths current = shape;
  int rings = 0;
  double delta = -kToolRadius * kGrid;
  while (true) {
    ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kGrid);
    offset.AddPaths(current, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths next;
    offset.Execute(next, delta);
    if (next.empty()) break;
    rings += static_cast<int>(next.size());
    current.swap(next);
    delta = -kStepOver * kGrid;
  }
  return rings;
}

}  // namespace pocket_bench
