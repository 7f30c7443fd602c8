// Turning loose geometry into regions: curves of two roles chained into
// closed contours and nested, and offset results grouped by containment.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Takes the curves over; those of no closed contour go back to the list of
// their role. Returns out (created when null), null only when the working
// lists cannot be made.
PtrList* ComposeRegionsFromCurves(PtrList* curvesA, std::uint32_t rolesA, PtrList* curvesB,
                                  std::uint32_t rolesB, double gap, PtrList* out);
// As above, the closed contours (counter-clockwise) not nested.
PtrList* ComposeContoursFromCurves(PtrList* curvesA, std::uint32_t rolesA, PtrList* curvesB,
                                   std::uint32_t rolesB, double gap, PtrList* out);
// Contours of final orientation grouped into regions; the contours used
// leave the input list, those inside leading holes are freed.
PtrList* GroupContoursIntoRegions(PtrList* contours, PtrList* out);

PtrList* CurvesToEdges(PtrList* curves, std::uint32_t roles, PtrList* edges);
PtrList* ChainEdgesIntoContours(ContourSet* owner, PtrList* edges, double gap);
Contour* ChainOneContour(ContourSet* owner, PtrList* edges, double gap);
void GrowEdgeChain(Contour* contour, PtrList* edges);

// Chain end kinds: the chain's end E or start S meets an edge's start or end.
inline constexpr int kChainEndToStart = 10;
inline constexpr int kChainEndToEnd = 11;
inline constexpr int kChainStartToStart = 0;
inline constexpr int kChainStartToEnd = 1;
PtrNode* NearestChainEnd(const PtrList* edges, const Point2* s, const Point2* e, int* kind,
                         double* distance);
void ReturnUnusedCurves(PtrList* edges, PtrList* curvesA, std::uint32_t rolesA, PtrList* curvesB,
                        std::uint32_t rolesB);

// Up to two contours (boundary edges, island edges) appended to out.
PtrList* SplitContourByRole(const Contour* c, PtrList* out);
// A copy restarted near the point or at the location (either may be null);
// null when the restart fails.
Contour* CopyContourFrom(const Contour* c, const Point2* point, const ContourLocation* location);
