// Random star-shaped polygons on Clipper's integer grid, for comparing the
// kernel's region operations with Clipper.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "geometry/base/point2.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/edge_query.h"

inline constexpr double kScale = 1e6;  // Clipper's integer grid: 1e-6 drawing units

// One vertex in each of n equal sectors around the centre, which sees the
// whole boundary; counter-clockwise.
inline std::vector<Point2> StarPolygon(std::mt19937& rng, Point2 centre = {0, 0}) {
  std::uniform_int_distribution<int> count(5, 16);
  std::uniform_real_distribution<double> within(0, 0.8);
  std::uniform_real_distribution<double> radius(3, 10);
  const int n = count(rng);
  std::vector<Point2> pts;
  for (int k = 0; k < n; ++k) {
    const double a = (k + within(rng)) / n * 2 * 3.14159265358979323846;
    const double r = radius(rng);
    // Snapped to the grid so that both sides work on the same polygon.
    pts.push_back({std::round((centre.x + r * std::cos(a)) * kScale) / kScale,
                   std::round((centre.y + r * std::sin(a)) * kScale) / kScale});
  }
  return pts;
}

// The polygon as a region; its joint repair straightens nearly collinear
// corners, so the oracle is given the repaired corners.
inline ContourSet* KernelPolygon(std::vector<Point2>* pts) {
  PtrList* edges = NewPtrList();
  for (size_t i = 0; i < pts->size(); ++i)
    AppendPtrListItem(
        edges, NewEdge(nullptr, NewLineCurve(&(*pts)[i], &(*pts)[(i + 1) % pts->size()]), 1));
  Contour* c = NewContour(nullptr, edges);
  CloseContourGaps(c, GetContourToleranceFactor() * PointTolerance);
  pts->clear();
  for (void* e : PtrItems(c->edges)) {
    Point2 p;
    GetEdgeStartPoint(static_cast<Edge*>(e), &p);
    pts->push_back(p);
  }
  return NewContourSetOfContour(c);
}
