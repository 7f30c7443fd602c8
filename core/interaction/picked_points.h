#pragma once
// A point step answered with a picked element: the element becomes a point,
// chosen by the click position (the current point) and the Shift key.
#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

#include <optional>

namespace jv {

// Nothing (the caller beeps) for curves, hatchings, dimensions and texts.
std::optional<DPoint> PickedEndPoint(const jv::tgDrawBase& e, DPoint current, bool shift);
// The angle-line commands: a circle or arc gives the point where a line of
// `commandAngle` touches its full circle.
std::optional<DPoint> PickedTangentPoint(const jv::tgDrawBase& e, DPoint current, bool shift,
                                         double commandAngle);

}  // namespace jv
