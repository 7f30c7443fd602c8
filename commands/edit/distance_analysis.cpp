// Distance analysis: the distance, or the angle of two crossing lines,
// between two picks.
#include <string>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "commands/edit/analysis_text.h"
#include "commands/edit/distance_measure.h"
#include "commands/edit/edit_command_support.h"

namespace {

using namespace jv;
using namespace jv::edit;

constexpr int kPickMask = 0x3F;  // types 0-5

// The first pick arrives in one event and is measured in a later one, so it has to outlive the
// call.
MeasurePick firstPick;
int firstElement = -1;

// The pick of a snapped point or a picked element; false after a beep.
bool TakePick(TDrawForm& f, int event, MeasurePick& p) {
  // Starts from a blank pick, so that a snapped point does not inherit the element of an earlier
  // one.
  p = MeasurePick{};
  // The click position is kept for elements too: it decides which side of a line or circle is
  // measured.
  p.clickX = f.input.CurrentPoint.x;
  p.clickY = f.input.CurrentPoint.y;
  if (event == kEventSnappedPoint) {
    p.x = p.clickX;
    p.y = p.clickY;
    return true;
  }
  const int i = f.input.PickedElement;
  if (event == kEventPickedElement && i >= 0 && i < static_cast<int>(f.drawing.Elements.size()) &&
      f.drawing.Elements[i].Type <= jv::kEllipse) {
    p.isElement = true;
    p.record = f.drawing.Elements[i];
    return true;
  }
  Beep();
  return false;
}

// An angle is reported alone. Distances may add their X and Y parts or the distance between
// centres: points (0,0) and (3,4) give 5 with parts 3 and 4.
std::string DistanceReport(const Measurement& m) {
  const auto T = [](int id) { return ProgramTexts().TextById(id); };
  if (m.status == Measurement::kAngle) return T(0x9932) + FixedFiveText(m.d) + kDegreeMark + "\r\n";
  std::string s = T(0x9930) + FixedFiveText(m.d);
  if (m.form == Measurement::kWithParts) s += " X" + FixedFiveText(m.partX) + " Y" + FixedFiveText(m.partY);
  if (m.form == Measurement::kWithCentreDistance) s += T(0x9931) + FixedFiveText(m.centreDistance);
  return s + "\r\n";
}

}  // namespace

void TDrawForm::DistanceAnalysisCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x9011);
      SetInputState(kPickMask, kInputSnappedPoint, 0, 0);
      SetStep(1);
      return;
    case 1:
      if (!TakePick(*this, event, firstPick)) return;
      // A snapped point leaves -1 here, so the same-element test below can match just two element
      // picks.
      firstElement = firstPick.isElement ? input.PickedElement : -1;
      ShowPrompt(0x9012);
      SetStep(2);
      return;
    default: {
      MeasurePick second;
      if (!TakePick(*this, event, second)) return;
      // Refused without leaving the step: the first pick stands and another second one can be
      // made.
      if (second.isElement && firstElement >= 0 && input.PickedElement == firstElement) {
        ShowErrorText(0x9013);
        return;
      }
      const Measurement m = Measure(firstPick, second);
      // Catches two different elements that lie on the same circle, which the index test above
      // cannot see.
      if (m.status == Measurement::kSameCircle)
        ShowErrorText(0x9013);
      else if (m.status == Measurement::kZero)
        ShowErrorText(0x9014);
      else if (Measurable({m.d, m.partX, m.partY, m.centreDistance}))
        ShowInformationReport(DistanceReport(m));
      RedrawAll(false);
      setFocus();
      Restart(*this);
      return;
    }
  }
}
