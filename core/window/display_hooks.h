#pragma once
// Display work the dispatcher asks for but other parts of the drawing
// window carry out (highlight, rubber bands, candidate figures, full
// redraw, the machining state). Each part fills its hook when it arrives;
// an empty hook does nothing.
#include <functional>

#include "core/window/input_state.h"

namespace jv {

struct DisplayHooks {
  std::function<void()> ClearHighlight;
  // Draws an element in its own colour (the one a start event shows again).
  std::function<void(int element)> DrawElementInOwnColour;
  std::function<void()> EndPreview;
  // Draws the candidate figures again in XOR (erasing them) and empties the
  // list; does nothing when none are shown.
  std::function<void()> EraseCandidates;
  // Empties the hole list of the machining part; true when it held entries.
  std::function<bool()> EmptyHoleList;
  std::function<void()> RedrawAll;
  // The running rubber band with the preview flags (4: draw the last figure again).
  std::function<void(int flags)> RedrawPreview;
  std::function<void()> SetPenModeCopy;
  std::function<WorldPoint()> MachiningOrigin;
  // Draws the local-origin mark in XOR (a second call erases it).
  std::function<void()> DrawLocalOrigin;
  // The grid pitch free points are rounded to; DrawGrid draws the grid at once.
  std::function<void(double pitch)> SetGridPitch;
  std::function<void()> DrawGrid;
  // View and edit history of the tool bar's actions.
  std::function<void()> ZoomToFit;
  std::function<void()> ViewUndo;
  std::function<void()> ViewRedo;
  std::function<void()> UndoEdit;
  std::function<void()> RedoEdit;
};

}  // namespace jv
