// Grouping closed contours into regions: an outer boundary running
// counter-clockwise first, then the contours directly inside it as clockwise
// islands; contours nested deeper make regions of their own.
#pragma once

#include <cstdint>

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Working record of the nesting, one per closed contour.
struct NestingRecord {
  double rightmostX;
  ContourLocation where;  // its edge's owner is the contour
  std::uint8_t ccw;
  std::uint8_t topLevel;
};

// Chains the curves (consumed as by BuildContoursFromCurves) and nests the
// closed contours; open ones are freed. Returns results (new when null).
PtrList* ChainCurvesIntoRegions(PtrList* curves, Curve* start, double gap, PtrList* results);
PtrList* NestContoursIntoRegions(PtrList* contours, PtrList* results);
// Mode 0 collects islands by containment, any other mode by orientation.
PtrList* NestContours(PtrList* contours, PtrList* results, int mode);
PtrList* SortContoursForNesting(const PtrList* contours);
// Whether a may stay before b; a tolerance order, so only for exchange sorts.
bool CompareNestingRecords(const NestingRecord* a, const NestingRecord* b);
void TakeNextRegion(PtrList* contours, PtrList* records, PtrList* results, int mode);
PtrList* CollectIslands(Contour* outer, bool ccw, PtrList* contours, PtrList* records);
PtrList* CollectIslandsByOrientation(Contour* outer, bool ccw, PtrList* contours,
                                     PtrList* records);
bool IsTopLevelContour(const PtrList* records, const Contour* c);
// The region of the contour reaching farthest right; the curves of contours
// outside it go back to the list. Null when no contour was built.
ContourSet* BuildOuterRegionFromCurves(PtrList* curves, Curve* start, double gap);
void OrderOutermostFirst(PtrList* contours);
double GetRightmostLocation(const Contour* c, ContourLocation* where);
void FreeNestingRecord(NestingRecord* record);
