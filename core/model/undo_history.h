// Undo and redo, group by group. Elements are never removed, so undo and
// redo only flip Deleted flags and swap element images.
#pragma once

#include "core/model/drawing.h"
#include "core/model/element_painter.h"

namespace jv {

inline constexpr int kUndoGrowth = 1000;

// Appends {UndoGroup, kind, index, current image}; false and nothing
// recorded for index -1 (a constructor that refused its element).
bool RecordUndo(Drawing& d, int kind, int index);
// The same with an image the caller kept from before its change.
bool RecordUndoData(Drawing& d, int kind, int index, const tgDrawBase& image);
// The same on the redo list with RedoGroup.
bool RecordRedo(Drawing& d, int kind, int index);
// Closes the group of one operation and marks the drawing modified.
void CommitUndoGroup(Drawing& d);
// Empties both lists and their group counters.
void ClearUndoHistory(Drawing& d);

// What undo and redo say when they find nothing to take back (the
// drawing's, and the NC editor's).
inline constexpr int kNothingToUndoText = 0x0273;
inline constexpr int kNothingToRedoText = 0x0274;

enum class HistoryStep {
  Beep,     // nothing to take back: the window beeps
  NotFound, // no record of the last group: nothing else happens
  Done,     // the window restarts the running command with the start event
};

// The painter (may be null) erases and draws the elements touched.
HistoryStep UndoEdit(Drawing& d, ElementPainter* painter = nullptr);
HistoryStep RedoEdit(Drawing& d, ElementPainter* painter = nullptr);

}  // namespace jv
