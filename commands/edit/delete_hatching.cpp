// Delete of one picked element, and hatching of chosen closed boundaries.
#include "platform/ui/error_boxes.h"
#include <cmath>

#include "core/window/command_host.h"
#include "core/window/config_settings.h"
#include "commands/edit/contour_pick.h"
#include "commands/edit/edit_command_support.h"
#include "commands/edit/hatching.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "core/model/element_painter.h"
#include "core/display/element_drawing.h"
#include "platform/ui/refusals.h"

namespace {
// Lines, circles and arcs bound a hatching; ellipses and curves are
// picked too, to be refused with the reason rather than a bare beep.
constexpr int32_t kBoundaryPick = 0x006E;
constexpr int kNoBoundaryKindText = 0x709C;
// Kept for the run of the program; replaced by every accepted value.
double hatchAngle = 45;
// Holds the size without a sign, since the typed value is made positive before it is stored.
double hatchPitch = 10;

void OfferRepeat(double value) {
  if (jv::MainWindowHost) jv::MainWindowHost->OfferRepeatValue(value);
}

// Leaves the work marks alone, so boundaries chosen earlier stay chosen when another one is asked
// for.
void AskBoundary(TDrawForm& f, int prompt) {
  f.ShowPrompt(prompt);
  f.SetInputState(kBoundaryPick, 0, 0, 0);
  jv::edit::SetStep(1);
}

// Reached after each accepted boundary, whether a single circle or a closed chain.
void AskMore(TDrawForm& f) {
  f.ShowPrompt(0x7093);
  f.SetInputState(0, jv::kInputYesNo, 0, 0);
  jv::edit::SetStep(3);
}
}  // namespace

// Step 0 asks for an element and step 1 deletes it; an unsuitable event beeps and leaves the
// command waiting for a pick.
void TDrawForm::DeleteCommand(int event) {
  using namespace jv::edit;
  const int step = Step();
  if (step == 0) {
    ShowPrompt(0x7071);
    SetInputState(0x8FFF, 0, 0, 0);
    SetStep(1);
    return;
  }
  if (step != 1) {
    Restart(*this);
    return;
  }
  const int i = input.PickedElement;
  if (event != jv::kEventPickedElement || i < 0 || i >= static_cast<int>(drawing.Elements.size())) {
    Beep();
    return;
  }
  // The undo record is made before the flag is set, while the element is still in its undeleted
  // state.
  jv::RecordUndo(drawing, 1, i);
  jv::CommitUndoGroup(drawing);
  // The element keeps its place in the list and is just flagged, so the indices of the others do
  // not shift.
  drawing.Elements[i].Deleted = 1;
  // Cleared so that the index of the deleted element is not taken for a new pick.
  input.PickedElement = -1;
  DrawElement(i, jv::kEraseColour);
  Restart(*this);
}

namespace {
constexpr double kMostHatchAngle = 90;  // degrees either way
constexpr double kLeastHatchPitch = 0.1, kMostHatchPitch = 100;
}  // namespace

// Steps 1 to 3 gather boundaries in a loop: pick, chain, ask for more. Step 4 takes the angle, and
// step 5 takes the pitch and makes the hatching. The choice is carried between events by the
// elements' work marks, which step 0 clears and step 5 clears again.
void TDrawForm::HatchCommand(int event) {
  using namespace jv;
  using namespace jv::edit;
  switch (Step()) {
    case 0:
      for (auto& e : drawing.Elements) e.WorkMark = 0;
      AskBoundary(*this, 0x7091);
      return;
    case 1: {
      const int i = input.PickedElement;
      if (event != kEventPickedElement || i < 0 || i >= static_cast<int>(drawing.Elements.size())) {
        Beep();
        return;
      }
      // The step does not change here, so another element can be picked straight after the
      // message.
      if (drawing.Elements[i].Type == jv::kEllipse || drawing.Elements[i].Type == jv::kCurve) {
        input.PickedElement = -1;
        return ShowErrorText(kNoBoundaryKindText);
      }
      // A circle is closed by itself and needs no chaining, so it is marked at once and step 2 is
      // skipped.
      if (drawing.Elements[i].Type == jv::kCircle) {
        drawing.Elements[i].WorkMark = 1;
        input.PickedElement = -1;
        DrawElement(i, kColorTrapped);
        AskMore(*this);
        return;
      }
      // The step must be set before chaining starts, because an unbranched chain can deliver its
      // end event during the StartChaining call, and that event belongs to step 2. If chaining
      // cannot start, the command goes back to step 1.
      SetStep(2);
      SetInputState(0, 0, 0, 0);
      input.PickedElement = -1;
      if (!StartChaining(*this, i)) AskBoundary(*this, 0x7091);
      return;
    }
    case 2:
      if (event == kEventContourClosed) {
        const jv::ContourBuffer& b = ContourBuffer;
        // Marks the elements of the closed chain. An open or abandoned chain is just redrawn in
        // its own colours, and boundaries marked earlier remain.
        for (int k = 0; k < b.ContourCount && k < jv::kContourCapacity; ++k) {
          const int i = b[k].Element;
          if (i >= 0 && i < static_cast<int>(drawing.Elements.size())) drawing.Elements[i].WorkMark = 1;
        }
        AskMore(*this);
      } else if (event == kEventContourOpen) {
        RedrawChainedContour(*this);
        ShowErrorText(0x7092);
        AskBoundary(*this, 0x7091);
      } else if (event == kEventChainAbandoned) {
        RedrawChainedContour(*this);
        AskBoundary(*this, 0x7091);
      }
      return;
    case 3:
      // Yes returns to step 1 rather than step 0, which would wipe the marks gathered so far.
      if (event == kEventYes) {
        AskBoundary(*this, 0x7094);
      } else if (event == kEventNo) {
        ShowPrompt(0x7095);
        SetInputState(0, kInputValue, 0, 0);
        OfferRepeat(hatchAngle);
        SetStep(4);
      } else {
        Beep();
      }
      return;
    case 4:
      if (event != kEventTyped) {
        // Written as a negated test so that a value that is not a number is refused too; 90 and
        // -90 are both accepted.
        Beep();
      } else if (!(std::abs(input.TypedValue) <= kMostHatchAngle)) {
        SayRefused(0x7096, RangeText(-kMostHatchAngle, kMostHatchAngle), "");
      } else {
        hatchAngle = input.TypedValue;
        ShowPrompt(0x7097);
        OfferRepeat(hatchPitch);
        SetStep(5);
      }
      return;
    case 5: {
      if (event != kEventTyped) {
        Beep();
        return;
      }
      // The sign is dropped, so -5 is taken as a pitch of 5.
      const double pitch = std::abs(input.TypedValue);
      if (!(pitch >= kLeastHatchPitch && pitch <= kMostHatchPitch)) {
        SayRefused(0x7098, RangeText(kLeastHatchPitch, kMostHatchPitch), "");
        return;
      }
      // Stored before the hatching is computed, so the value is offered again even if the
      // computation is turned down.
      hatchPitch = pitch;
      std::vector<jv::tgP2> segments;
      // Both refusals show their message and then fall through to the clean-up below, the same as
      // a success.
      switch (ComputeHatch(drawing, hatchAngle, hatchPitch, segments)) {
        case HatchOutcome::TooManyCrossings: ShowErrorText(0x709A); break;
        case HatchOutcome::TooManySegments: ShowErrorText(0x709B); break;
        case HatchOutcome::Made: {
          jv::ModelSettings s;
          if (ConfigSettings) s.AutoPenLine = ConfigSettings->AutoPenLine;
          s.PenColor = PenColor();
          const int i = jv::AddHatchElement(drawing, jv::GetLineColor(s), PenLineType(), PenLineWidth(),
                                                segments, Painter());
          // A negative index means no element was added, so there is nothing to record for undo.
          if (i >= 0) {
            jv::RecordUndo(drawing, 0, i);
            jv::CommitUndoGroup(drawing);
          }
          break;
        }
      }
      // The boundaries go back to their own colours with the marks.
      for (int i = 0; i < static_cast<int>(drawing.Elements.size()); ++i) {
        // Runs after every outcome, so no mark is carried over into the next hatching.
        if (!drawing.Elements[i].WorkMark) continue;
        drawing.Elements[i].WorkMark = 0;
        DrawElement(i, drawing.Elements[i].Color);
      }
      Restart(*this);
      return;
    }
    default: Restart(*this); return;
  }
}
