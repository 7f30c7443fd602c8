// The nearest point of a contour to a given point. Of two candidates at
// nearly the same distance the one whose offset is more nearly perpendicular
// to its edge wins; withEnds lets the edges' end points compete too.
#pragma once

#include <cstdint>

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
