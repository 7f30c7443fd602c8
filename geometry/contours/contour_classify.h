// Which side of a contour or region a point lies on, and how a contour is
// oriented. Contour codes: 0 the region side (left of the direction of
// travel), 1 the other side, 2 on the contour, 3 undecided. Region codes:
// 0 inside, 1 outside, 2 on the boundary, 3 undecided.
#pragma once

#include <vector>

#include "geometry/base/box_grid.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Orientation codes.
inline constexpr int kCounterClockwise = 0;
inline constexpr int kClockwise = 1;
inline constexpr int kNoOrientation = 2;  // open, or no area

int ClassifyPointInContour(const Contour* c, const Point2* p);
// Odd crossing totals over all contours are inside.
int ClassifyPointInRegion(const ContourSet* set, const Point2* p);
// ClassifyPointInRegion for many points against one region that does not
// change meanwhile: the first ray, along +x, is measured only against the
// edges whose boxes lie along it.
class RegionPointClassifier {
 public:
  explicit RegionPointClassifier(const ContourSet* set);
  int Classify(const Point2* p);

 private:
  const ContourSet* set_;
  std::vector<const Curve*> curves_;  // in region order; null for an edge without one
  BoxGrid grid_;
  std::vector<int> found_;
};
// ClassifyPointInRegionList for many points, likewise.
class RegionListPointClassifier {
 public:
  explicit RegionListPointClassifier(const PtrList* sets);
  int Classify(const Point2* p);

 private:
  std::vector<RegionPointClassifier> each_;
};
// The first region result that is 0 or 2; 1 when none is.
int ClassifyPointInRegionList(const PtrList* sets, const Point2* p);
// 0 when the point lies on the region side of every contour, else 1.
int ClassifyPointInContourList(const PtrList* contours, const Point2* p);
// Over the contours in order: on the wrong side of one, the node before it
// (result 1 when there is none, else 0); on one, its node (result 2); else
// no node and 0. An empty list gives 1.
int FindContourAroundPoint(const PtrList* contours, const Point2* p, PtrNode** node);
// a when a's middle lies on b's region side, else b when b's lies on a's,
// else null.
Contour* FindInnerContour(Contour* a, Contour* b);

// ---- Orientation and signed area (positive counter-clockwise)
double EdgeAreaTerm(const Edge* e, const Point2* reference);
double ContourArea(const Contour* c);
double ContourListArea(const PtrList* contours);
double ContourSetArea(const ContourSet* set);  // outer boundary less islands
int GetContourOrientation(const Contour* c);
// wanted 1: counter-clockwise, 0: clockwise; open contours stay as they are.
void OrientContour(Contour* c, int wanted);
