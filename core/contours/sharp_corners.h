// Sharp corners of an offset. The passes round every outside corner with an
// arc about the corner of the contour; the command that keeps corners sharp
// then carries the two neighbours of each such arc on along their own lines
// and circles until they meet, in place of the arc. A corner stays round
// where its neighbours are no longer the offsets of the corner's two
// elements (a loop was cut there), where they never meet, and where their
// point would come nearer the contour than the distance or cross the rest
// of the offset.
#pragma once

#include <optional>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/offset_loops.h"

namespace jv {

// Where `prev`, carried on past its end, meets `next`, carried back before
// its start, and how far each is carried: of the points where their curves
// meet, the one they reach with the least length between them. None when
// the curves do not meet, or an arc would come round onto itself.
struct CornerPoint {
  EntryPoint p;
  double prevLength = 0, nextLength = 0;
};
std::optional<CornerPoint> SharpCornerPoint(const tgContour& prev, const tgContour& next);

// The entry carried on past its end (or back before its start) along its
// line or circle by `length`.
tgContour ExtendedAtEnd(const tgContour& e, double length);
tgContour ExtendedAtStart(const tgContour& e, double length);

// Replaces the corner arcs of an offset loop (or chain) at `distance` from
// the walls by sharp corners wherever that keeps the distance and crosses
// nothing.
void SharpenCorners(std::vector<tgContour>& loop, const OffsetWalls& walls, double distance);

}  // namespace jv
