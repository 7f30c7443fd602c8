// Offsetting only the island parts of a composed region (edges of role 2)
// while its boundary parts (role 1) stay; moved parts that end on the
// boundary are tied back to it by link edges.
#pragma once

#include <cstdint>

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Appends the resulting regions to out (created when null); null when a
// list cannot be made. arcLinks: the ties are half circles, not lines.
PtrList* OffsetRegionIslands(ContourSet* region, double distance, std::uint8_t arcLinks,
                             PtrList* out);
// Offsets one island run into out and ties an open run's result back to
// the run's ends.
PtrList* OffsetIslandRun(Contour* run, double distance, std::uint8_t arcLinks, PtrList* out);
