#pragma once
// What the curve commands offer beyond their handlers.
#include "core/model/draw_base.h"
#include "core/window/draw_form.h"

namespace jv {

// Lines in the curve's own colour, line type and width that follow it,
// `perSpan` to each span between two of its points, drawn at once and
// recorded as one undo group; the number recorded (the store refuses lines
// under 0.001). The curve itself is left as it is.
int CurveToLines(TDrawForm& form, jv::tgDrawBase curve, int perSpan);

}  // namespace jv
