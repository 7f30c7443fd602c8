// Turning loose curves into regions ready for pocketing: the curves are
// chained (or composed from boundary and island curves) into regions, and
// the neighbourhood of a second set of curves is cut away. The caller's
// curve lists are never changed; the work is done on copies.
//
// Result codes: -1 no region could be formed, 0 failure (memory, or an
// offset gave nothing), 1 success, 2 success with curves left over (dropped).
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

inline constexpr int kRegionBuildNone = -1;
inline constexpr int kRegionBuildFailed = 0;
inline constexpr int kRegionBuildDone = 1;
inline constexpr int kRegionBuildLeftovers = 2;

// Only the excluded curves are grown by |distance|; the regions themselves
// are not offset.
int BuildRegionsFromCurves(PtrList* curves, PtrList* excluded, double distance, double gap,
                           PtrList* out);
int BuildBoundaryRegionsFromCurves(PtrList* curves, PtrList* excluded, double distance, double gap,
                                   PtrList* out);
int BuildIslandRegionsFromCurves(PtrList* curves, PtrList* excluded, double distance, double gap,
                                 PtrList* out);
// role 0 writes no edge roles, 1 marks boundary edges, 2 island edges.
int BuildRegionsWithRole(PtrList* curves, PtrList* excluded, double distance, double gap, int role,
                         PtrList* out);
// Moves every region of regions to out, less the union of the excluded
// curves' regions grown by |distance|; 1, or 0 on failure.
int SubtractGrownCurveRegions(PtrList* regions, PtrList* excluded, double distance, double gap,
                              PtrList* out);
// The same for single contours: the first contour of every resulting region
// goes to out; the input contours and their list are freed.
int SubtractGrownCurveRegionsFromContours(PtrList* contours, PtrList* excluded, double distance,
                                          double gap, PtrList* out);
// Composes regions of boundary and island curves, offsets their island parts
// by distance (arcLinks: half-circle ties) and cuts away the grown excluded
// curves' regions.
int OffsetRegion(PtrList* boundaryCurves, PtrList* islandCurves, double distance,
                 std::uint8_t arcLinks, PtrList* excluded, double excludeDistance, double gap,
                 PtrList* out);
// Chains the curves into contours, open ones included; regions go to
// outRegions and the contours (open ones started at the end nearer to
// start) to outContours, each when given.
int BuildRegionsAndContoursFromCurves(PtrList* curves, PtrList* excluded, double distance,
                                      const Point2* start, double gap, PtrList* outRegions,
                                      PtrList* outContours);
