/*
 * Keeps views for undo and redo in two bounded stacks: a step saves the current view on one stack
 * and takes the newest view from the other. It also formats the scale for display.
 */
#include "core/display/view_history.h"

#include <algorithm>
#include <charconv>

namespace jv {

void ViewStack::Push(const ViewRecord& v) {
  if (count_ == kCapacity) {
    std::move(views_.begin() + 1, views_.end(), views_.begin());
    views_[kCapacity - 1] = v;
    return;
  }
  views_[count_++] = v;
}

bool ViewStack::Pop(ViewRecord& v) {
  if (count_ == 0) return false;
  v = views_[--count_];
  return true;
}

ViewStep ViewHistory::Step(ViewState& view, ViewStack& from, ViewStack& to) {
  if (from.Count() == 0) {
    if (view.Beep) view.Beep();
    return ViewStep::Refused;
  }
  // The current view must be saved before it is overwritten below; it becomes what the opposite
  // step returns to.
  to.Push(Current(view));
  ViewRecord v;
  from.Pop(v);
  view.ViewOffset = v.ViewOffset;
  view.ViewScale = v.ViewScale;
  if (v.ViewScale < 0.00005) {
    if (view.Beep) view.Beep();
    view.ViewScale = 1.0;
    return ViewStep::ScaleReset;
  }
  return ViewStep::Restored;
}

std::string ScaleText(double scale) {
  // Independent of the locale: the pane always shows a decimal point.
  char buf[64] = "S ";
  const auto r = std::to_chars(buf + 2, buf + sizeof buf, scale, std::chars_format::fixed, 3);
  return std::string(buf, r.ptr);
}

}  // namespace jv
