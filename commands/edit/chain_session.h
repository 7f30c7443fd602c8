#pragma once
// The contour chaining as the editing commands run it from the drawing
// window: one chained contour at a time, continued by the window's left
// clicks while its ChainState is set.
#include "core/contours/contour_chaining.h"
#include "core/window/draw_form.h"

namespace jv::edit {

jorvak::ContourBuffer& ChainedContour();

// Starts chaining at the picked element from the current point and runs
// the first step at once, dispatching its end event (20, 21, 9999) to the
// running command. False (nothing changed) when the chaining cannot start.
bool StartChaining(TDrawForm& f, int element);
// The elements of the chained contour back in their own colours (the
// chaining shows them in its own).
void RedrawChained(TDrawForm& f);

}  // namespace jv::edit
