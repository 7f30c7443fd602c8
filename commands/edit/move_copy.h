#pragma once
// The move and copy protocol of the transform commands.
#include "commands/edit/transform_selection.h"
#include "core/window/draw_form.h"

namespace jv::edit {

// The main window's copy switch, read when an operation runs.
bool CopySwitchDown();
// Both components below 0.00005 in magnitude.
bool ZeroVector(double dx, double dy);
// The vector given by a typed (event 1) or snapped point: typed
// coordinates count as typed, the local origin that the input box adds
// taken off again.
void VectorInput(const TDrawForm& f, int event, double& dx, double& dy);
// Transforms the work-marked elements in place: each one recorded (undo
// kind 12, one group) and, when its type takes part, redrawn trapped.
void MoveMarked(TDrawForm& f, const ElementTransform& transform);
// Releases the work-marked elements and appends `passes` rounds of copies,
// round k made by transformOfPass(k); only the last round is trapped.
void CopyMarked(TDrawForm& f, int passes, const std::function<ElementTransform(int)>& transformOfPass);

// The count step of the multiple copies: the count (1-256, typed and
// truncated), 0 when the copy switch was released meanwhile (the operation
// moves), -1 when the step stays (after a beep or `rangeMessage`).
int CopyCountStep(TDrawForm& f, int event, int rangeMessage);

// Marks the selection (types below `belowType`) and runs the move or
// `copies` rounds of copies; false, with `emptyMessage`, when nothing is
// trapped.
bool TransformSelection(TDrawForm& f, int copies, const std::function<ElementTransform(int)>& transformOfPass,
                        int emptyMessage, int belowType = 256);

}  // namespace jv::edit
