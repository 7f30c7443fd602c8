// Where a curve meets something else, for the contour layer: crossings of a
// ray (point-in-contour tests), intersections of two edge curves with their
// contact codes (link building) and crossings with a family of parallel
// lines (scan-line hatching).
#pragma once

#include <cstdint>

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/curves/bulge_arc.h"

// Ray results besides a count >= 0.
inline constexpr int kRayOnCurve = -1;   // p lies on the curve (only when asked)
inline constexpr int kRayAmbiguous = -2;  // through a range end or along the curve: try another ray

// Crossings of the ray from p towards +x with the curve's range.
int CountRayCrossings(const Curve* c, const Point2* p, std::uint8_t reportOn);
// The same for the ray from p along (cosA, sinA).
int CountRayCrossingsInDirection(const Curve* c, const Point2* p, double cosA, double sinA,
                                 std::uint8_t reportOn);
// The same for a bare arc geometry taken whole (parameters 0..1): its end
// points are turned about p and its bulge kept.
int CountArcGeomRayCrossingsInDirection(const ArcGeom* g, const Point2* p, double cosA, double sinA,
                                        std::uint8_t reportOn);

// Appends the hits of two edge curves as CurveHits (codes: 1 crossing, 2
// touching, -1 end of a shared stretch at an end of both ranges, -2 end of a
// shared stretch) and returns how many were added. concave lets nearly
// parallel lines cross and drops the shared stretches of arcs on one circle.
int IntersectEdgeCurves(const Curve* a, const Curve* b, std::uint8_t joined, std::uint8_t concave,
                        PtrList* hits);

// One crossing of a curve with one line of a parallel family.
struct LineCrossing {
  Point2 point;
  CurveParam param;
  void* owner;  // given by the caller, as a rule the Edge
  std::int32_t interior;  // 1: a proper crossing inside the range
};

LineCrossing* NewLineCrossing(const Point2* point, const CurveParam* param, void* owner,
                              int interior);
// Null (nothing appended) when memory is exhausted.
LineCrossing* AddLineCrossing(PtrList* list, const Point2* point, const CurveParam* param,
                              void* owner, int interior);
void FreeLineCrossing(LineCrossing* crossing);
void FreeLineCrossingItem(void* crossing);

// Line i (0 <= i < count) of the family with unit direction (dx, dy) lies
// at signed distance i·spacing from the line through base; every crossing
// with line i is appended to lines[i]. The number of crossings, -1 when a
// record cannot be made (those made so far stay).
int IntersectCurveWithLines(const Curve* c, const Point2* base, double spacing, double dx, double dy,
                            void* owner, PtrList* const* lines, int count);
