#pragma once
// Whether the work of a stage lies where the NC words can write it from the
// machining origin, asked before the pocket kernel runs: far out its rings
// and passes would be offsets finer than the numbers there can tell.
#include <optional>
#include <span>

#include "core/contours/contour_buffer.h"
#include "core/machining/cam_state.h"

namespace jv {

// The first coordinate, from the origin, of the entries' extents (a picked
// circle's included) or of the point that lies past what a word holds
// (kNcWordMax); none when all fit.
std::optional<double> FirstPastWords(std::span<const tgContour> work, CamPoint p, CamPoint origin);

}  // namespace jv
