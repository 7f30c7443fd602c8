#pragma once
// Back and forth through the views of the drawing window: every view change
// made on the user's behalf (pans, zoom to fit by key, box and wheel zoom)
// first pushes the current view.
#include "core/display/view_transform.h"

#include <array>
#include <string>

namespace jv {

struct ViewRecord {
  IPoint ViewOffset;
  double ViewScale = 1.0;
};

// A stack that keeps the newest 32 views: a push onto a full stack drops
// the oldest one.
class ViewStack {
 public:
  static constexpr int kCapacity = 32;
  void Push(const ViewRecord& v);
  bool Pop(ViewRecord& v);
  int Count() const { return count_; }

 private:
  std::array<ViewRecord, kCapacity> views_{};
  int count_ = 0;
};

enum class ViewStep {
  Refused,      // nothing to go back (or forth) to: the window beeped
  Restored,     // the view changed: show the scale and redraw
  ScaleReset,   // the stored scale was unusable and is now 1.0: the window
                // beeped; show the warning box, the scale, and redraw
};

// Texts of the warning box, CP932 bytes as every text of the program.
inline constexpr const char* kViewUndoWarning = "Undo \x89\xbd\x82\xa9\x82\xd6\x82\xf1\x81\x48";
inline constexpr const char* kViewUndoCaption = "ViewUndo Worninng";
inline constexpr const char* kViewRedoWarning = "Redo \x89\xbd\x82\xa9\x82\xd6\x82\xf1\x81\x48";
inline constexpr const char* kViewRedoCaption = "ViewRedo Worninng";

class ViewHistory {
 public:
  void PushView(const ViewState& view) { undo_.Push(Current(view)); }
  ViewStep ViewUndo(ViewState& view) { return Step(view, undo_, redo_); }
  ViewStep ViewRedo(ViewState& view) { return Step(view, redo_, undo_); }
  int UndoCount() const { return undo_.Count(); }
  int RedoCount() const { return redo_.Count(); }

 private:
  static ViewRecord Current(const ViewState& v) { return {v.ViewOffset, v.ViewScale}; }
  static ViewStep Step(ViewState& view, ViewStack& from, ViewStack& to);
  ViewStack undo_;
  ViewStack redo_;
};

// The text of the scale pane: "S 2.500".
std::string ScaleText(double scale);

}  // namespace jv
