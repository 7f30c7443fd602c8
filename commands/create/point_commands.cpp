// The point commands: a point at an input point, at an offset, at a
// crossing, at defining points and at equal divisions; and the two that act
// on every point of the current page and layer.
#include <cmath>

#include "platform/ui/error_boxes.h"
#include "core/window/command_host.h"
#include "commands/create/command_support.h"
#include "commands/create/create_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/display/marks.h"
#include "core/interaction/rubber_band.h"
#include "core/model/undo_history.h"
#include "platform/text/cp932.h"

namespace {

using namespace jv;

// Kept between the steps of one operation.
DPoint g_basePoint;
// Both are indexes into drawing.Elements kept from an earlier step, so they are checked against
// the current size before use.
int g_firstElement = -1;
int g_divisionElement = -1;

// One point element, recorded on its own.
void MakeOnePoint(TDrawForm& form, DPoint p) {
  // A point that is not recorded leaves no undo group to close.
  if (RecordNew(form, AddPoint(form, p), false)) CloseUndoGroup(form);
}

// Several points of one operation, one undo group.
void MakePoints(TDrawForm& form, const std::vector<DPoint>& points) {
  // The |= does not short-circuit, so RecordNew runs for each point even after one has succeeded.
  // A single point passes false, just as MakeOnePoint does, and an empty list closes no group.
  bool recorded = false;
  for (DPoint p : points) recorded |= RecordNew(form, AddPoint(form, p), points.size() > 1);
  if (recorded) CloseUndoGroup(form);
}

// Common step 0 of most commands here: it sets the prompt and the accepted input, then moves to
// step 1, where the next event is handled.
void BeginPointStep(TDrawForm& form, int prompt, int pickMask, int flags) {
  form.ShowPrompt(prompt);
  form.SetInputState(pickMask, flags, 0, 0);
  SetCommandStep(1);
}

// The points of the current page and layer that are not deleted.
template <class F>
void ForEachCurrentPoint(TDrawForm& form, F&& f) {
  // Hands over the index, not the record, so the callback can change the element. The filter runs
  // before the call, so a callback may mark its own element deleted without disturbing the walk.
  jv::Drawing& d = form.drawing;
  for (int i = 0; i < static_cast<int>(d.Elements.size()); ++i) {
    const jv::tgDrawBase& e = d.Elements[i];
    if (e.Type == jv::kPoint && !e.Deleted && e.Page == d.CurrentPage && e.Layer == d.CurrentLayer) f(i);
  }
}

// Bits 1, 2 and 3: lines, circles and arcs.
constexpr int kRoundOrLineMask = 0x0E;

}  // namespace

// Without a usable point the step stays open; with one, the point is made and the command starts
// over.
void TDrawForm::PointCommand(int event) {
  if (CommandStep() == 0) return BeginPointStep(*this, 0x1001, kPointPickMask, 0x11);
  const std::optional<DPoint> p = PointInput(*this, event);
  if (!p) return;
  MakeOnePoint(*this, *p);
  Restart(*this);
}

void TDrawForm::RelativePointCommand(int event) {
  switch (CommandStep()) {
    case 0: return BeginPointStep(*this, 0x1011, kPointPickMask, 0x11);
    case 1: {
      // The base must be a snapped point or a picked element's point.
      if (event != kEventSnappedPoint && event != kEventPickedElement) return Beep();
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      g_basePoint = *p;
      ShowPrompt(0x1012);
      // The pick mask of 0 turns picking off: the offset has to be typed, which is why the input
      // box gets the focus next.
      SetInputState(0, kInputCoordinates, 0, 0);
      if (MainWindowHost) MainWindowHost->FocusInputBox();
      SetCommandStep(2);
      return;
    }
    default: {
      if (event != kEventTyped) return Beep();
      // The typed pair arrives in CurrentPoint but is an offset here: base (100, 50) with (10, -5)
      // typed gives a point at (110, 45).
      const DPoint offset{input.CurrentPoint.x, input.CurrentPoint.y};
      // An offset this short would put the point on its base; after the beep another one can be
      // typed.
      if (std::hypot(offset.x, offset.y) <= kZeroOffset) return Beep();
      MakeOnePoint(*this, {g_basePoint.x + offset.x, g_basePoint.y + offset.y});
      Restart(*this);
    }
  }
}

// Takes two picks and makes a point where the elements cross. The position of the second pick is
// passed on to ElementIntersection along with both elements.
void TDrawForm::IntersectionPointCommand(int event) {
  const int step = CommandStep();
  if (step == 0) return BeginPointStep(*this, 0x1021, kRoundOrLineMask, 0);
  const jv::tgDrawBase* picked = event == kEventPickedElement ? PickedRecord(*this) : nullptr;
  if (!picked) return Beep();
  if (step == 1) {
    g_firstElement = input.PickedElement;
    ShowPrompt(0x1022);
    SetCommandStep(2);
    return;
  }
  if (g_firstElement < 0 || g_firstElement >= static_cast<int>(drawing.Elements.size())) return Restart(*this);
  const jv::tgDrawBase& first = drawing.Elements[g_firstElement];
  // Starts as a failure, so the same line picked twice falls through to this message. Two
  // different elements overwrite the whole result, and a round element picked twice changes only
  // the text.
  CrossingResult r{std::nullopt, 0x1023};
  // The same line twice has no crossing; the helper would find its own
  // line parallel anyway, but a circle picked twice must not "touch" itself.
  if (input.PickedElement != g_firstElement)
    r = ElementIntersection(first, *picked, {input.CurrentPoint.x, input.CurrentPoint.y});
  else if (first.Type != jv::kLine)
    r.errorText = 0x1025;
  if (r.point)
    MakeOnePoint(*this, *r.point);
  else
    ShowErrorText(r.errorText);
  Restart(*this);
}

void TDrawForm::DefinitionPointCommand(int event) {
  if (CommandStep() == 0) return BeginPointStep(*this, 0x1031, kRoundOrLineMask, 0);
  const jv::tgDrawBase* picked = event == kEventPickedElement ? PickedRecord(*this) : nullptr;
  if (!picked) return Beep();
  // One element can yield several points; they are made in one undo group. An element that yields
  // none is refused and the step stays open.
  const std::vector<DPoint> points = DefinitionPoints(*picked);
  if (points.empty()) return Beep();
  MakePoints(*this, points);
  Restart(*this);
}

void TDrawForm::DivisionPointCommand(int event) {
  switch (CommandStep()) {
    case 0: return BeginPointStep(*this, 0x1041, kRoundOrLineMask, 0);
    case 1: {
      const jv::tgDrawBase* picked = event == kEventPickedElement ? PickedRecord(*this) : nullptr;
      // A trial division into 2 refuses an unsuitable element at the pick, before the user is
      // asked for a count.
      if (!picked || DivisionPoints(*picked, 2).empty()) return Beep();
      g_divisionElement = input.PickedElement;
      ShowPrompt(0x1042);
      SetInputState(0, kInputValue, 0, 0);
      OfferRepeatValue(RunValues().divisionCount);
      SetCommandStep(2);
      return;
    }
    default: {
      // Done before the checks, so the offer is gone even when the event or the count is then
      // refused.
      WithdrawRepeatValue();
      if (event != kEventTyped) return Beep();
      const std::optional<int> n = DivisionCount(input.TypedValue);
      if (!n) return ShowErrorText(0x1043);
      // Stored only after the check, so a refused count does not replace the last good one.
      RunValues().divisionCount = *n;
      if (g_divisionElement >= 0 && g_divisionElement < static_cast<int>(drawing.Elements.size()))
        MakePoints(*this, DivisionPoints(drawing.Elements[g_divisionElement], *n));
      Restart(*this);
    }
  }
}

// Asks first, then redraws the matching points in the highlight colour. No record is changed, so
// there is nothing to undo.
void TDrawForm::PointEmphasisCommand(int event) {
  if (CommandStep() == 0) {
    ShowMessageText(Cp932Literal("点強調表示しますか ｙ/ｎ"));
    SetInputState(0, kInputYesNo, 0, 0);
    SetCommandStep(1);
    return;
  }
  if (event != kEventYes && event != kEventNo) return Beep();
  if (event == kEventYes) {
    // Lives to the end of this block, so the busy cursor covers the drawing loop and ends before
    // the restart.
    HourglassCursor busy;
    ForEachCurrentPoint(*this, [&](int i) { DrawElement(i, kColorHighlight); });
  }
  Restart(*this);
}

void TDrawForm::PointDeleteCommand(int event) {
  if (CommandStep() == 0) return BeginPointStep(*this, 0x1061, 0, kInputYesNo);
  if (event != kEventYes && event != kEventNo) return Beep();
  if (event == kEventYes) {
    HourglassCursor busy;
    constexpr int kErase = 17;
    bool recorded = false;
    // Each point is drawn over while its record is still undeleted, then flagged, then recorded
    // for undo.
    ForEachCurrentPoint(*this, [&](int i) {
      DrawElement(i, kErase);
      drawing.Elements[i].Deleted = 1;
      drawing.Elements[i].OnScreen = 0;
      recorded |= jv::RecordUndo(drawing, 11, i);
    });
    // Closed once after the loop, so all the deletions form a single undo group; with no matching
    // point there is none to close.
    if (recorded) CloseUndoGroup(*this);
  }
  Restart(*this);
}
