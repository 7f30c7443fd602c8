// The linear dimension commands: horizontal and vertical distances, the
// true distance of points, lines and circles, and the chamfer leg.
#include <functional>
#include <optional>

#include "platform/ui/error_boxes.h"
#include "commands/create/command_support.h"
#include "commands/create/dimension_geometry.h"
#include "commands/create/dimension_support.h"
#include "core/model/element_constructors.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

// Kept between the steps of one operation.
DimensionInput g_inputs[2];
int g_firstPicked = -1;  // the distance dimension's first pick; -1 for a snapped point
int g_chamferLine = -1;

constexpr int kInputMask = 0x3F;  // points, lines, circles, arcs, symbols, ellipses


// A snapped point (event 2) or a picked element (event 4) with its pick
// point and Shift state; nothing, after a beep, for anything else.
std::optional<DimensionInput> TakeInput(TDrawForm& form, int event) {
  if (event == kEventSnappedPoint) return SnappedInput(CurrentPoint(form));
  const tgDrawBase* e = event == kEventPickedElement ? PickedRecord(form) : nullptr;
  if (!e || e->Type > jv::kEllipse) {
    Beep();
    return std::nullopt;
  }
  return DimensionInput{*e, CurrentPoint(form), form.ShiftHeldAtPick()};
}

void MakeLinearDimension(TDrawForm& form, const LinearMeasure& m, DPoint t) {
  const DimensionStyle s = CurrentDimensionStyle();
  const std::string text = form.DimensionValueText(m.value, true);
  tgDrawBase e;
  e.Type = jv::kLinearDim;
  for (int i = 0; const double r : {t.x, t.y, m.first.x, m.first.y, m.second.x, m.second.y, m.angle}) e.SetR(i++, r);
  if (s.centreText) form.CenterLinearDimensionText(e, TextBytes(text));
  KeepNewElement(form, jv::AddLinearDimensionElement(form.drawing, s.colour, s.width, e.R(0), e.R(1), m.first.x,
                                                         m.first.y, m.second.x, m.second.y, m.angle, 0, s.arrow,
                                                         s.arrow, 0, 0, s.textSlant, {text, "", ""}, form.Painter()));
}

// The last step of the linear dimensions: the free point places the text.
void FinishLinear(TDrawForm& form, int event, const std::function<LinearMeasure(DPoint)>& measure) {
  if (event != kEventFreePoint) return Beep();
  const DPoint t = CurrentPoint(form);
  const LinearMeasure m = measure(t);
  if (m.errorText)
    ShowErrorText(m.errorText);
  else
    MakeLinearDimension(form, m, t);
  Restart(form);
}

// 5000 and 5010; the vertical one's texts follow at 0x5011.
void AxisDimension(TDrawForm& form, int event, bool vertical) {
  const int texts = vertical ? 0x5010 : 0x5000;
  switch (CommandStep()) {
    case 0: return EnterStep(form, 1, texts + 1, kInputMask, kInputSnappedPoint);
    case 1: {
      const std::optional<DimensionInput> in = TakeInput(form, event);
      if (!in) return;
      if (event == kEventPickedElement && MeasuredWhole(in->element, vertical)) {
        const tgDrawBase& line = in->element;
        g_inputs[0] = SnappedInput({line.R(0), line.R(1)});
        g_inputs[1] = SnappedInput({line.R(2), line.R(3)});
        return EnterStep(form, 3, texts + 2, kPickFreePoint, 0);
      }
      g_inputs[0] = *in;
      return EnterStep(form, 2, texts + 3, kInputMask, kInputSnappedPoint);
    }
    case 2: {
      const std::optional<DimensionInput> in = TakeInput(form, event);
      if (!in) return;
      g_inputs[1] = *in;
      return EnterStep(form, 3, texts + 4, kPickFreePoint, 0);
    }
    default:
      return FinishLinear(form, event,
                          [&](DPoint t) { return MeasureAlongAxis(g_inputs[0], g_inputs[1], t, vertical); });
  }
}

}  // namespace

void TDrawForm::HorizontalDimensionCommand(int event) { AxisDimension(*this, event, false); }
void TDrawForm::VerticalDimensionCommand(int event) { AxisDimension(*this, event, true); }

void TDrawForm::DistanceDimensionCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5021, kInputMask, kInputSnappedPoint);
    case 1: {
      const std::optional<DimensionInput> in = TakeInput(*this, event);
      if (!in) return;
      g_inputs[0] = *in;
      g_firstPicked = event == kEventPickedElement ? input.PickedElement : -1;
      ShowPrompt(0x5022);
      // A snapped first point anchors the input of the second.
      if (event == kEventSnappedPoint)
        SetInputState(kInputMask, kInputSnappedPoint | kInputBasePoint, in->pick.x, in->pick.y);
      SetCommandStep(2);
      return;
    }
    case 2: {
      if (event == kEventPickedElement && g_firstPicked >= 0 && input.PickedElement == g_firstPicked)
        return ShowErrorText(0x5023);
      const std::optional<DimensionInput> in = TakeInput(*this, event);
      if (!in) return;
      g_inputs[1] = *in;
      return EnterStep(*this, 3, 0x5024, kPickFreePoint, 0);
    }
    default:
      return FinishLinear(*this, event, [](DPoint t) { return MeasureDistance(g_inputs[0], g_inputs[1], t); });
  }
}

void TDrawForm::ChamferDimensionCommand(int event) {
  PickAndPlaceSteps(*this, event, 0x5031, {jv::kLine}, g_chamferLine, [this](const tgDrawBase& line, DPoint t) {
    const DimensionStyle s = CurrentDimensionStyle();
    const std::string text = "C" + DimensionValueText(ChamferLeg(line), true);
    return jv::AddChamferDimensionElement(drawing, s.colour, s.width, t.x, t.y, line.R(0), line.R(1), line.R(2),
                                              line.R(3), s.arrow, s.textSlant, {text, "", ""}, Painter());
  });
}
