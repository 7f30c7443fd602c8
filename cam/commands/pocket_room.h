#pragma once
// What the pocket's outlines allow, found from the drawn walls alone,
// without the kernel's offset: where two outlines cross, and where a round
// tool has room in the material (inside an odd number of the outlines,
// farther than the offset distance from every wall). The pocket writer
// checks the kernel's regions and tool path against these, so that a
// pocket refused or cut short says why.
#include <optional>
#include <span>

#include "core/contours/contour_buffer.h"
#include "core/contours/walls_inside.h"
#include "core/machining/cam_state.h"
#include "geometry/base/ptr_list.h"
#include "geometry/toolpath/tool_path.h"

namespace jv {

// The first point where two entries of the work contours cross (pass
// through each other, not only touch or run along each other). Entries
// that share an end cross where they meet again, unless in a lens at a
// tip or notch (neighbour_crossings.h), which the offset takes apart.
std::optional<CamPoint> FindOutlineCrossing(std::span<const tgContour> work);

// A point of the material farther than `distance` (and a hair) from every
// wall, on a raster of at most about 200 by 200 points over the outlines,
// or the clearest point of a spot smaller than the raster between them,
// that lies in none of the regions (a list of ContourSet; null or empty: a
// point where the tool has room at all). None when every such point lies
// in a region, or there is none.
std::optional<CamPoint> FindRoomOutside(std::span<const tgContour> work, double distance, const PtrList* regions);

// A point of the material farther than `distance` (and a hair) from every
// wall, on a raster of at most about 200 by 200 points over the outlines,
// that lies farther than `radius` (and a hair) from every cutting move of
// the path: its passes, feed links and plunges. None when the path cuts all
// of them.
std::optional<CamPoint> FindRoomUncut(std::span<const tgContour> work, double distance, const ToolPath& path,
                                      double radius);

}  // namespace jv
