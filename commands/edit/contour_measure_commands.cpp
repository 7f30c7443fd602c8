// Perimeter, area and centre of gravity of a chained contour.
#include <string>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "commands/edit/analysis_text.h"
#include "commands/edit/contour_measures.h"
#include "commands/edit/contour_pick.h"
#include "commands/edit/edit_command_support.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"

namespace {

using namespace jv;
using namespace jv::edit;

// Where the centre-of-gravity pick was made: it tells the contour's inside.
jv::tgPoint centroidPick;

std::string T(int id) { return ProgramTexts().TextById(id); }

// Steps 0 and 1; true when the event has been dealt with.
bool PickSteps(TDrawForm& f, int event, int prompt) {
  if (Step() == 0) {
    f.ShowPrompt(prompt);
    f.SetInputState(kContourPickMask, 0, 0, 0);
    SetStep(1);
    return true;
  }
  if (Step() == 1) {
    PickAndChain(f, event, 2);
    return true;
  }
  return false;
}

// Step 2 takes only the chain's end events; the rest is ignored silently.
bool ChainEnded(int event) {
  return event == kEventContourClosed || event == kEventContourOpen || event == kEventChainAbandoned;
}

// A full-width blank, three times, lines up the smaller units.
constexpr const char* kUnitIndent = "\x81\x40\x81\x40\x81\x40";

}  // namespace

void TDrawForm::PerimeterCommand(int event) {
  if (PickSteps(*this, event, 0x9021) || !ChainEnded(event)) return;
  RedrawChainedContour(*this);
  if (event != kEventChainAbandoned) {
    const double length = ContourLength(ContourBuffer);
    if (Measurable({length})) ShowInformationReport(T(0x9940) + GroupedText(length, 5) + "mm\r\n");
  }
  Restart(*this);
}

void TDrawForm::AreaCommand(int event) {
  if (PickSteps(*this, event, 0x9031) || !ChainEnded(event)) return;
  RedrawChainedContour(*this);
  if (event == kEventContourClosed) {
    const double area = ContourArea(ContourBuffer);
    if (Measurable({area}))
      ShowCaptionReport(T(0x9950) + GroupedText(area, 2) + " mm2\r\n" + kUnitIndent + GroupedText(area * 0.01, 2) +
                      " cm2\r\n" + kUnitIndent + GroupedText(area * 0.000001, 2) + " m2\r\n");
    setFocus();
  } else if (event == kEventContourOpen) {
    ShowErrorText(0x9032);
  }
  Restart(*this);
}

void TDrawForm::CentroidCommand(int event) {
  if (Step() == 1 && event == kEventPickedElement) centroidPick = {input.CurrentPoint.x, input.CurrentPoint.y};
  if (PickSteps(*this, event, 0x9041) || !ChainEnded(event)) return;
  RedrawChainedContour(*this);
  if (event == kEventContourClosed) {
    if (!jv::PointInContour(ContourBuffer, centroidPick.x, centroidPick.y))
      jv::ReverseContourBuffer(ContourBuffer);
    // Of an area past the doubles no centre can be had, whatever the sums say.
    if (Measurable({ContourArea(ContourBuffer)})) {
      const Centroid c = ContourCentroid(ContourBuffer);
      if (c.status == Centroid::kTooManyVertices) {
        ShowErrorText(0x9043);
      } else if (c.status == Centroid::kNoArea) {
        ShowErrorText(0x9044);
      } else if (Measurable({c.x, c.y})) {
        const int p = jv::AddPointElement(drawing, 1, c.x, c.y, Painter());
        if (p >= 0 && jv::RecordUndo(drawing, 0, p)) jv::CommitUndoGroup(drawing);
        ShowCaptionReport(T(0x9960) + FixedFiveText(c.x) + "," + FixedFiveText(c.y) + "\r\n");
      }
    }
    setFocus();
  } else if (event == kEventContourOpen) {
    ShowErrorText(0x9042);
  }
  Restart(*this);
}
