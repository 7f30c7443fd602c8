// Crossings of a ray from a point with the edges of a contour or a region:
// the basis of the point classification. A count >= 0, or the first negative
// answer of an edge: -1 the point lies on it (with reportOn), another
// negative value when the ray met it ambiguously and another direction has
// to be tried.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"

// Rays towards +x.
int CountRayCrossingsOfContour(const Contour* c, const Point2* p, std::uint8_t reportOn);
int CountRayCrossingsInRegion(const ContourSet* set, const Point2* p, std::uint8_t reportOn);
// Rays along (cosA, sinA).
int CountDirectedCrossingsOfContour(const Contour* c, const Point2* p, double cosA, double sinA,
                                    std::uint8_t reportOn);
int CountDirectedCrossingsInRegion(const ContourSet* set, const Point2* p, double cosA, double sinA,
                                   std::uint8_t reportOn);
