// The nearest point of a contour to a given point. Of two candidates at
// nearly the same distance the one whose offset is more nearly perpendicular
// to its edge wins; withEnds lets the edges' end points compete too.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

int FindNearestLocation(const Contour* c, const Point2* p, bool withEnds, ContourLocation* location,
                        Point2* foot);
// Over the edges that carry a role of the mask.
int FindNearestLocationWithRole(const Contour* c, const Point2* p, std::uint32_t mask, bool withEnds,
                                ContourLocation* location, Point2* foot);
// Over the part of the contour from one location forward to the other.
int FindNearestLocationInRange(const Contour* c, const ContourLocation* from,
                               const ContourLocation* to, const Point2* p, bool withEnds,
                               ContourLocation* location, Point2* foot);
// -1 when there is no nearest location.
double DistanceToContour(const Contour* c, const Point2* p);
// The contour (its node in the list) holding the nearest location.
Contour* FindNearestContour(const ContourSet* set, const Point2* p, bool withEnds,
                            ContourLocation* location, Point2* foot);
PtrNode* FindNearestContourNode(const PtrList* contours, const Point2* p, bool withEnds,
                                ContourLocation* location, Point2* foot);
// ProjectPointOnEdge for an edge that carries a role of the mask, else 0.
int ProjectPointOnRoleEdge(const Edge* e, const Point2* p, std::uint32_t mask, CurveParam* param,
                           Point2* foot);

// FindNearestLocation for many points against one contour that does not
// change meanwhile: its edges bucketed in square cells, so that a point is
// measured against the edges near it, not against every edge (an offset
// measures a point or two of every piece of a contour of thousands of
// short edges against it). The answer is FindNearestLocation's: the edges
// that may hold the nearest foot, or one as near within the tolerance,
// are offered in contour order as it offers them.
class NearestLocator {
 public:
  // Cells as wide as half the distance the points are expected at, at
  // least: a point is then measured against the edges of a few cells.
  explicit NearestLocator(const Contour* c, double distance = 0);
  int Find(const Point2* p, bool withEnds, ContourLocation* location, Point2* foot) const;
  // The least distance from p to the contour where it is at most `reach`,
  // else infinity: only the edges near p are measured, however far the
  // contour lies.
  double LeastWithin(const Point2* p, double reach) const;

 private:
  const Contour* contour_;
  std::vector<Edge*> edges_;  // in contour order
  std::vector<int> loose_;    // edges without a box over their range: always offered
  double x0_ = 0, y0_ = 0, cell_ = 0;
  int cols_ = 0, rows_ = 0;
  std::vector<std::vector<int>> cells_;  // edge indices, rows then columns
};
