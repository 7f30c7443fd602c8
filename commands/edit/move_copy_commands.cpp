// Translate (8070) and base-point move (8080) of the trapped elements, or
// copies of them while the copy switch is down.
#include <QToolButton>
#include <cmath>

#include "platform/ui/error_boxes.h"
#include "core/window/command_host.h"
#include "commands/edit/edit_command_support.h"
#include "commands/edit/move_copy.h"
#include "commands/edit/transform_selection.h"
#include "core/model/undo_history.h"
#include "core/model/element_painter.h"
#include "core/display/element_drawing.h"

namespace jv::edit {

namespace {
constexpr double kLeastComponent = 0.00005;
constexpr int kMaxCopies = 256;
}  // namespace

// Without a main window the switch counts as up, so operations move.
bool CopySwitchDown() { return MainWindowHost && MainWindowHost->CopySwitchDown(); }

bool ZeroVector(double dx, double dy) { return std::fabs(dx) < kLeastComponent && std::fabs(dy) < kLeastComponent; }

void VectorInput(const TDrawForm& f, int event, double& dx, double& dy) {
  dx = f.input.CurrentPoint.x;
  dy = f.input.CurrentPoint.y;
  // A vector is taken as typed: the local origin moves places, not offsets.
  if (event == kEventTyped && f.input.LocalOrigin.set) {
    // With the local origin at (100, 50), a typed 10, 0 arrives as (110, 50) and becomes (10, 0)
    // again.
    dx -= f.input.LocalOrigin.x;
    dy -= f.input.LocalOrigin.y;
  }
}

// Relies on the work marks being set beforehand. Each element is transformed as a separate image
// first, so one with a result that is not finite keeps its old record and is only counted.
void MoveMarked(TDrawForm& f, const ElementTransform& transform) {
  jv::Drawing& d = f.drawing;
  bool any = false;
  size_t notFinite = 0;
  {
    BusyCursor busy;
    for (int i = 0; i < static_cast<int>(d.Elements.size()); ++i) {
      if (!d.Elements[i].WorkMark) continue;
      jv::tgDrawBase image = d.Elements[i];
      bool past = false;
      const bool takes = TransformFinite(d, image, transform, past);
      if (past) {
        ++notFinite;  // stays as it was, and out of the history
        continue;
      }
      // Erasing and recording both need the old geometry, so they come before the image is written
      // back.
      if (takes) f.DrawElement(i, kEraseColour);
      // The call stands left of the || so that it runs for each element; the other way round,
      // recording would stop after the first success. Elements whose type takes no part are
      // recorded too.
      any = jv::RecordUndo(d, 12, i) || any;
      if (!takes) continue;
      d.Elements[i] = image;
      f.DrawElement(i, kColorTrapped);
    }
  }
  if (any) jv::CommitUndoGroup(d);
  SayLeftAsTheyWere(d, notFinite);
}

void CopyMarked(TDrawForm& f, int passes, const std::function<ElementTransform(int)>& transformOfPass) {
  jv::Drawing& d = f.drawing;
  // Fixed before anything is appended, so the passes never copy their own copies.
  const int sources = static_cast<int>(d.Elements.size());
  bool any = false;
  size_t notFinite = 0;
  {
    BusyCursor busy;
    for (int i = 0; i < sources; ++i) {
      if (!d.Elements[i].WorkMark) continue;
      // Only the trap is released; the work mark stays, because the passes below find their
      // sources by it.
      d.Elements[i].Trapped = 0;
      f.DrawElement(i, d.Elements[i].Color);
    }
    // A full store ends the copying; what was made stays and is recorded.
    bool full = false;
    for (int k = 1; k <= passes && !full; ++k) {
      const bool last = k == passes;
      // Each pass starts from the originals, not from the previous round. Three copies by (10, 0)
      // therefore need offsets of 10, 20 and 30 from the transform.
      const ElementTransform transform = transformOfPass(k);
      for (int i = 0; i < sources; ++i) {
        if (!d.Elements[i].WorkMark) continue;
        // The result is either the new element's index or one of three codes, which must be sorted
        // out before it is used as an index.
        const int c = CopyElement(d, i, transform, last);
        if (c == kNotTransformed) continue;
        if (c == kNotFinite) {
          ++notFinite;
          continue;
        }
        if (c == kStoreFull) {
          // The break leaves only the inner loop; the flag stops the remaining passes.
          full = true;
          break;
        }
        f.DrawElement(c, last ? kColorTrapped : d.Elements[c].Color);
        any = jv::RecordUndo(d, 10, c) || any;
      }
    }
  }
  if (any) jv::CommitUndoGroup(d);
  SayLeftAsTheyWere(d, notFinite);
}

int CopyCountStep(TDrawForm& f, int event, int rangeMessage) {
  // Released since the step began: the operation moves.
  if (!CopySwitchDown()) return 0;
  // Only a typed count is taken: any other event would read a value left
  // over from earlier input.
  if (event != kEventTyped) {
    Beep();
    return -1;
  }
  const double count = std::trunc(f.input.TypedValue);
  // Written as a negated range so that a NaN is refused as well, before the conversion to int.
  // After truncation 2.9 counts as 2, while 0.9 becomes 0 and is refused.
  if (!(count >= 1 && count <= kMaxCopies)) {
    ShowErrorText(rangeMessage);
    return -1;
  }
  return static_cast<int>(count);
}

bool TransformSelection(TDrawForm& f, int copies, const std::function<ElementTransform(int)>& transformOfPass,
                        int emptyMessage, int belowType) {
  // Sets the work marks that both branches below go by, so it has to run first.
  if (MarkSelection(f.drawing, belowType) == 0) {
    ShowErrorText(emptyMessage);
    return false;
  }
  // Zero copies means a move, which uses the transform of pass 1, that is the single vector.
  if (copies > 0)
    CopyMarked(f, copies, transformOfPass);
  else
    MoveMarked(f, transformOfPass(1));
  return true;
}

}  // namespace jv::edit

namespace {

using namespace jv;
using namespace jv::edit;

// Each step is a separate call of the command, so the vector and the base point are kept here
// between steps.
double translateX = 0, translateY = 0;
double baseX = 0, baseY = 0;

// The vector (dx, dy) taken k times in pass k.
bool Translate(TDrawForm& f, double dx, double dy, int copies, int emptyMessage) {
  return TransformSelection(
      f, copies,
      [dx, dy](int k) -> ElementTransform {
        // Captures by value, so the transform does not depend on variables of the calls that built
        // it.
        return [dx, dy, k](jv::Drawing& d, jv::tgDrawBase& e) {
          return TranslateElement(d, e, dx * k, dy * k);
        };
      },
      emptyMessage);
}

}  // namespace

// Step 1 takes the vector and step 2, reached only with the copy switch down, the count. A return
// leaves the command waiting in its current step; a break goes on to the restart at the end.
void TDrawForm::TranslateCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x8071);
      SetInputState(0, kInputCoordinates, 0, 0);
      SetStep(1);
      return;
    case 1:
      if (event != kEventTyped && event != kEventSnappedPoint) {
        Beep();
        return;
      }
      VectorInput(*this, event, translateX, translateY);
      if (ZeroVector(translateX, translateY)) {
        ShowErrorText(0x8072);
        break;
      }
      if (CopySwitchDown()) {
        ShowPrompt(0x8073);
        SetInputState(0, kInputValue, 0, 0);
        SetStep(2);
        return;
      }
      Translate(*this, translateX, translateY, 0, 0x8075);
      break;
    default: {
      const int copies = CopyCountStep(*this, event, 0x8074);
      // Only -1 keeps the step waiting for another count; 0 goes on and moves the elements
      // instead.
      if (copies < 0) return;
      Translate(*this, translateX, translateY, copies, 0x8075);
      break;
    }
  }
  Restart(*this);
}

// Takes a base point and then a target, and shifts by their difference: from (10, 20) to (15, 20)
// is (5, 0). With the copy switch down it makes exactly one round of copies.
void TDrawForm::BaseMoveCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x8081);
    SetInputState(0x3F, kInputCoordinates | kInputSnappedPoint, 0, 0);
    SetStep(1);
    return;
  }
  double x = 0, y = 0;
  // These are places, not offsets, so the local origin is not taken off as it is in VectorInput.
  if (event == kEventTyped || event == kEventSnappedPoint || event == kEventFreePoint) {
    x = input.CurrentPoint.x;
    y = input.CurrentPoint.y;
  } else if (event != kEventPickedElement || !PickedEndPoint(x, y)) {
    Beep();
    return;
  }
  if (Step() == 1) {
    baseX = x;
    baseY = y;
    ShowPrompt(0x8082);
    SetStep(2);
    return;
  }
  const double dx = x - baseX, dy = y - baseY;
  if (ZeroVector(dx, dy))
    ShowErrorText(0x8083);
  else
    Translate(*this, dx, dy, CopySwitchDown() ? 1 : 0, 0x8084);
  Restart(*this);
}
