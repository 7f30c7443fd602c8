// Contour repair: a typed tolerance, a picked contour, and its joints made
// to meet exactly as one undo group.
#include <string>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "commands/edit/analysis_text.h"
#include "commands/edit/contour_pick.h"
#include "commands/edit/contour_repair.h"
#include "commands/edit/edit_command_support.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"
#include "core/model/element_painter.h"

namespace {

using namespace jv;
using namespace jv::edit;

// Both limits are themselves accepted as tolerances.
constexpr double kLeastGap = 0.001;
constexpr double kWidestGap = 1.0;

// Writes the repaired places 1 to n back into their elements.
void WriteBack(TDrawForm& f, const jv::ContourBuffer& b, int n) {
  // Set once an undo record has been made, so that no group is committed without one.
  bool recorded = false;
  for (int k = 1; k <= n; ++k) {
    const jv::tgContour& c = b[k];
    const int i = c.Element;
    if (i < 0 || i >= static_cast<int>(f.drawing.Elements.size())) continue;
    // Recorded while the element still holds its old values. The call stands left of the || so
    // that it runs for every element, even after one has succeeded.
    recorded = jv::RecordUndo(f.drawing, 12, i) || recorded;
    // The old shape has to be erased before its values are replaced, or it could no longer be
    // drawn over.
    f.DrawElement(i, kEraseColour);
    jv::tgDrawBase& e = f.drawing.Elements[i];
    // A line has four values, its two end points; an arc has five, centre, radius and two angles.
    for (int v = 0; v < (c.IsLine() ? 4 : 5); ++v) e.SetR(v, c.V[v]);
    f.DrawElement(i, e.Color);
  }
  if (recorded) jv::CommitUndoGroup(f.drawing);
}

}  // namespace

// Step 0 asks for the tolerance, step 1 checks and stores it, step 2 takes the pick, and step 3
// waits for the chain's end event. A refused value leaves the command at step 1 for another try.
void TDrawForm::ContourRepairCommand(int event) {
  CommandHost* host = MainWindowHost;
  switch (Step()) {
    case 0:
      ShowPrompt(0x9051);
      SetInputState(0, kInputValue, 0, 0);
      if (host) host->OfferRepeatValue(host->RepairGap());
      SetStep(1);
      return;
    case 1: {
      if (event != kEventTyped) return Beep();
      const double v = input.TypedValue;
      if (v < kLeastGap || v > kWidestGap) {
        ShowErrorText(0x9052);
        return;
      }
      if (host) {
        host->SetRepairGap(v);
        host->WithdrawRepeatValue();
      }
      ShowPrompt(0x9053);
      SetInputState(kContourPickMask, 0, 0, 0);
      SetStep(2);
      return;
    }
    case 2:
      PickAndChain(*this, event, 3);
      return;
    default:
      break;
  }
  if (event == kEventContourOpen) {
    RedrawChainedContour(*this);
    ShowErrorText(0x9054);
    Restart(*this);
  } else if (event == kEventChainAbandoned) {
    RedrawChainedContour(*this);
    Restart(*this);
  } else if (event == kEventContourClosed) {
    // Taken before the repair, which raises the count by two; the write-back needs the original
    // number to stay within places 1 to n.
    const int n = ContourBuffer.ContourCount;
    RedrawChainedContour(*this);
    const ContourRepair r = RepairContour(ContourBuffer);
    if (r.tooLong) {
      ShowErrorText(0x9055);
      return;
    }
    for (const auto& j : r.joints) DrawSnapMark(j.x, j.y);
    // With no repairs the elements are left untouched and no report appears.
    if (r.repairs > 0) {
      WriteBack(*this, ContourBuffer, n);
      const auto& texts = ProgramTexts();
      ShowCaptionReport(texts.TextById(0x9056) + std::to_string(r.repairs) + texts.TextById(0x9057), true);
    }
    Restart(*this);
  }
}
