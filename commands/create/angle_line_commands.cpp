// Lines in a fixed direction: a typed or picked angle, a picked line's
// direction turned by a typed angle, parallel and perpendicular lines.
#include <cmath>
#include <numbers>

#include "platform/ui/error_boxes.h"
#include "commands/create/command_support.h"
#include "commands/create/create_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"

namespace {

using namespace jv;

DPoint g_start;

constexpr int kBaseLineMask = 0x02;

const jv::tgDrawBase* PickedBaseLine(TDrawForm& form, int event) {
  const jv::tgDrawBase* e = event == kEventPickedElement ? PickedRecord(form) : nullptr;
  return e && e->Type == jv::kLine ? e : nullptr;
}

// The accepted point events of the start and end steps: typed coordinates
// only for the angle line.
bool PointEvent(int event, bool typedToo) {
  return event == kEventSnappedPoint || event == kEventFreePoint || event == kEventPickedElement ||
         (typedToo && event == kEventTyped);
}

// The start-point step: a point, or the tangent point of a picked element.
// False when there is none (the window has beeped).
bool TakeStart(TDrawForm& form, int event, int prompt) {
  DPoint p{form.input.CurrentPoint.x, form.input.CurrentPoint.y};
  if (event == kEventPickedElement && !form.PickedTangentPoint(p.x, p.y)) return false;
  g_start = p;
  form.ShowPrompt(prompt);
  StartPreview(form, kPreviewAngleLine, p);
  return true;
}

// The end-point step: true once the line is made; false, having beeped or
// said why, when there is no usable end.
bool TakeEnd(TDrawForm& form, int event) {
  const DPoint current{form.input.CurrentPoint.x, form.input.CurrentPoint.y};
  const double angle = form.input.CommandAngle;
  std::optional<DPoint> end;
  if (event == kEventPickedElement) {
    if (const jv::tgDrawBase* e = PickedRecord(form)) end = AngleLineEndOnElement(*e, g_start, angle, current);
  } else {
    end = AngleLineEndAtPoint(g_start, angle, current);
  }
  if (!end) {
    Beep();
    return false;
  }
  if (const int refusal = LineRefusalText(g_start, *end)) {
    ShowErrorText(refusal);
    return false;
  }
  form.EndPreview();
  if (RecordNew(form, AddLine(form, g_start, *end), false)) CloseUndoGroup(form);
  return true;
}

// The two point steps shared by all four commands, from `firstStep` on.
void PointSteps(TDrawForm& form, int event, int step, int firstStep, int startPrompt, bool typedToo) {
  if (!PointEvent(event, typedToo)) return Beep();
  if (step == firstStep) {
    if (!TakeStart(form, event, startPrompt)) return;
    SetCommandStep(step + 1);
    return;
  }
  if (!TakeEnd(form, event)) return;
  Restart(form);
}

void BeginBaseLineStep(TDrawForm& form, int prompt, int flags) {
  form.ShowPrompt(prompt);
  form.SetInputState(kBaseLineMask, flags, 0, 0);
  SetCommandStep(1);
}

void ToPointSteps(TDrawForm& form, int prompt, int step) {
  form.ShowPrompt(prompt);
  form.SetInputState(kPointPickMask, kPointInputFlags, 0, 0);
  SetCommandStep(step);
}

}  // namespace

void TDrawForm::AngleLineCommand(int event) {
  const int step = CommandStep();
  if (step == 0) {
    BeginBaseLineStep(*this, 0x2041, kInputValue);
    OfferRepeatValue(jv::RadToDeg(input.CommandAngle));
    return;
  }
  if (step == 1) {
    if (event == kEventTyped) {
      input.CommandAngle = jv::DegToRad(input.TypedValue);
    } else if (const jv::tgDrawBase* line = PickedBaseLine(*this, event)) {
      input.CommandAngle = LineDirection(*line);
    } else {
      return Beep();
    }
    ToPointSteps(*this, 0x2042, 2);
    WithdrawRepeatValue();
    return;
  }
  PointSteps(*this, event, step, 2, 0x2043, true);
}

void TDrawForm::RelativeAngleLineCommand(int event) {
  const int step = CommandStep();
  if (step == 0) return BeginBaseLineStep(*this, 0x2051, 0);
  if (step == 1) {
    const jv::tgDrawBase* line = PickedBaseLine(*this, event);
    if (!line) return Beep();
    input.CommandAngle = LineDirection(*line);
    ShowPrompt(0x2052);
    SetInputState(0, kInputValue, 0, 0);
    OfferRepeatValue(RunValues().relativeAngle);
    SetCommandStep(2);
    return;
  }
  if (step == 2) {
    if (event != kEventTyped) return Beep();
    const double degrees = input.TypedValue;
    if (!(std::fabs(degrees) < 180)) return ShowErrorText(0x2053);
    RunValues().relativeAngle = degrees;
    input.CommandAngle += jv::DegToRad(degrees);
    ToPointSteps(*this, 0x2054, 3);
    WithdrawRepeatValue();
    return;
  }
  PointSteps(*this, event, step, 3, 0x2055, false);
}

namespace {

void DirectionLineCommand(TDrawForm& form, int event, double turn, int firstPrompt) {
  const int step = CommandStep();
  if (step == 0) return BeginBaseLineStep(form, firstPrompt, 0);
  if (step == 1) {
    const jv::tgDrawBase* line = PickedBaseLine(form, event);
    if (!line) return Beep();
    form.input.CommandAngle = LineDirection(*line) + turn;
    return ToPointSteps(form, firstPrompt + 1, 2);
  }
  PointSteps(form, event, step, 2, firstPrompt + 2, false);
}

}  // namespace

void TDrawForm::ParallelLineCommand(int event) { DirectionLineCommand(*this, event, 0, 0x2061); }

void TDrawForm::PerpendicularLineCommand(int event) {
  DirectionLineCommand(*this, event, std::numbers::pi / 2, 0x2071);
}
