// Zigzag pocketing: every region is cleared by straight passes one
// step-over apart in the options' direction, cut back and forth cell by cell
// and joined along the region's boundary.
#pragma once

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"
#include "geometry/toolpath/tool_path.h"
#include "geometry/toolpath/tool_path_options.h"

// Result codes besides 1 (success) and 0 (a region gave no pass).
inline constexpr int kZigzagNoRegions = -5;
inline constexpr int kZigzagNoPaths = -4;  // a region gave no cells

// Appends the zigzag pocket of every region (a PtrList of ContourSet whose
// outer contour is already the tool-centre boundary) to path and finishes
// the path. Reads stepOver, toolRadius, angle and the start point; the
// region holding the start point is cut first, the others without it
// (startValid is cleared meanwhile and restored before returning).
// 1 on success, kZigzagNoRegions for a null or empty list, else the first
// result below 1 of a region.
int PocketZigzag(PtrList* regions, ToolPathOptions* options, ToolPath* path);

// The chains of edges that clear one region (turned so that the passes
// run at the angle), in cutting order; start may be null. Null when the
// region gives no cells or, without a start point, the walk cannot start;
// an empty list when the start point lies in no cell.
PtrList* BuildZigzagPaths(ContourSet* region, double stepOver, double toolRadius, double angle,
                          const Point2* start);

// The passes of one region appended to path as contour passes:
// kZigzagNoPaths when no paths could be built, else the result of the last
// pass appended (0 when the region gave none).
int ZigzagRegion(ContourSet* region, const ToolPathOptions* options, ToolPath* path);
