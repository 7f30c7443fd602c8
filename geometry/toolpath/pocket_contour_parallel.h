// Contour-parallel pocketing: every region is cleared by closed rings one
// step-over apart, parallel to its boundary, cut as a ring tree.
#pragma once

#include "geometry/base/ptr_list.h"
#include "geometry/toolpath/tool_path.h"
#include "geometry/toolpath/tool_path_options.h"

// Result codes besides 1 (success).
inline constexpr int kPocketNoRegions = -5;
inline constexpr int kPocketNoRingTree = -6;  // memory ran out building a ring tree

// Appends the pocket of every region (a PtrList of ContourSet whose outer
// contour is already the tool-centre boundary) to path. Reads stepOver,
// toolRadius, the start point, innerStart and flagWord; writes startValid and
// innerStart back (a start point outside some region turns into an inner
// start). 1 on success, kPocketNoRegions for a null or empty list (options
// and path untouched), kPocketNoRingTree when a ring tree cannot be built
// (the path keeps what was appended before).
int PocketContourParallel(PtrList* regions, ToolPathOptions* options, ToolPath* path);
