#pragma once
// The pick-and-chain steps the contour analysis commands share: a picked
// line or arc starts the window's chaining, whose end event (closed, open
// or abandoned) then reaches the command at `chainStep`.
#include "core/window/draw_form.h"

namespace jv::edit {

inline constexpr int kContourPickMask = 0x0A;  // lines and arcs

// Starts the window's chaining at `element` from the current point: an open
// chain is taken whole, running with the pick on its left. Its first step
// runs at once and an unbranched chain's end event (20, 21, 9999) reaches
// the running command. False (nothing changed) when the chaining cannot
// start.
bool StartChaining(TDrawForm& f, int element);
// Event 4 at the pick step. Beeps for other events; false while the
// command stays at the pick step.
bool PickAndChain(TDrawForm& f, int event, int chainStep);
// The chained elements back in their own colours.
void RedrawChainedContour(TDrawForm& f);

}  // namespace jv::edit
