// Cells for zigzag clearing: a region cut by horizontal lines at the places
// where its boundary turns back in y, so that every horizontal line crosses
// each cell's material in one interval.
#pragma once

#include <cstdint>

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

struct Link;

// Roles of the cut edges in the cells: while tracing, then by direction.
inline constexpr std::uint32_t kCellCutTracing = 0x200;
inline constexpr std::uint32_t kCellCutTowardsPlusX = 0x10;
inline constexpr std::uint32_t kCellCutTowardsMinusX = 0x8;

// One place where a cut starts.
struct SplitPoint {
  Point2 point;
  Point2 cutPoint;  // where the cut meets the boundary
  Edge* edge;       // not owned; the edge the point lies on
  Link* link;       // not owned; the cut's link at cutPoint, null while none
  CurveParam param;
};

// One closed contour per cell appended to cells (created when null): cuts
// towards +x, then towards -x on every piece. A role mask of 0 takes every
// edge, else only edges sharing a bit with it give split points.
PtrList* MakeRegionCells(ContourSet* region, std::uint32_t firstMask, std::uint32_t secondMask,
                         PtrList* cells);
// jointFlag: every reversing right-turn joint is a split point, without the
// plateau test.
PtrList* MakeRegionCellsWithFlag(ContourSet* region, std::uint32_t firstMask,
                                 std::uint32_t secondMask, bool jointFlag, PtrList* cells);
// One pass: the cells of the region cut towards +x; a copy of the first
// contour when nothing is cut. Null when the split points cannot be made.
PtrList* CutRegionAtSplitPoints(ContourSet* region, std::uint32_t mask, bool jointFlag,
                                PtrList* cells);
// The split points of one contour, appended to out; false when memory ran out.
bool CollectSplitPoints(const Contour* contour, std::uint32_t mask, bool jointFlag, PtrList* out);

// One pass with the region turned by 180 degrees (cuts towards -x).
PtrList* MakeRegionCellsMirrored(ContourSet* region, std::uint32_t mask, PtrList* cells);
// The single curve replacing the smooth run of lines (or arcs on one circle)
// from edge (default the first) on; null when the run goes all around.
Curve* MergeSmoothRun(const Contour* contour, const Edge* edge, double angleTolerance);
