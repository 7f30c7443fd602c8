#pragma once
// What the curve commands offer beyond their handlers.
#include "core/model/draw_base.h"
#include "core/window/draw_form.h"

namespace jv {

// Lines in the curve's own colour, line type and width that follow it,
// `perSpan` to each span between two of its points, drawn at once and
// recorded as one undo group; pieces shorter than the store takes are
// joined to the next (StoredChainPoints). What is to be said of it: 0,
// kTextChainPiecesJoined, or kTextChainTooShort when no line is made. The
// curve itself is left as it is.
int CurveToLines(TDrawForm& form, jv::tgDrawBase curve, int perSpan);

}  // namespace jv
