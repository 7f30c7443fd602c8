// The circle of a typed radius tangent to two picked elements or through
// picked points.
#include <cmath>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "commands/create/circle_commands.h"
#include "commands/create/circle_geometry.h"
#include "commands/create/command_support.h"
#include "core/geometry/geometry_helpers.h"

namespace {

using namespace jv;

// Kept between the steps of one operation.
jv::tgDrawBase g_tangentInputs[2];
// Filled in step 3 and read by the choosing step when there is more than one solution.
TangentSolutions g_solutions;
// The choosing step has no typed value of its own, so the radius is remembered here.
double g_radius = 0;

// The step's input: a snapped point as a point element, or a copy of the
// picked element. False for any other event.
bool TakeTangentInput(TDrawForm& form, int event, jv::tgDrawBase& out) {
  // A snapped point becomes a point element, so both kinds of input reach the geometry in the same
  // form. Clearing the record first removes what an earlier pick left in it.
  if (event == kEventSnappedPoint) {
    out = jv::tgDrawBase{};
    out.Type = jv::kPoint;
    out.SetR(0, form.input.CurrentPoint.x);
    out.SetR(1, form.input.CurrentPoint.y);
    return true;
  }
  const jv::tgDrawBase* e = event == kEventPickedElement ? PickedRecord(form) : nullptr;
  if (!e) return false;
  // Stored by value, so later steps work on the element as it was when picked.
  out = *e;
  return true;
}

}  // namespace

// Steps 1 and 2 collect the inputs, step 3 takes the radius and solves, and any later step chooses
// among several circles. A wrong event only beeps and leaves the step as it is.
void TDrawForm::TangentCircleCommand(int event) {
  switch (CommandStep()) {
    case 0:
      ShowPrompt(0x3011);
      SetInputState(0x3F, 0, 0, 0);
      SetCommandStep(1);
      return;
    case 1:
      if (!TakeTangentInput(*this, event, g_tangentInputs[0])) return Beep();
      ShowPrompt(0x3012);
      SetCommandStep(2);
      return;
    case 2:
      if (!TakeTangentInput(*this, event, g_tangentInputs[1])) return Beep();
      return AskForRadius(*this, 0x3013);
    case 3: {
      const std::optional<double> typed = TakeTypedRadius(*this, event);
      if (!typed) return;
      const double r = *typed;
      g_radius = r;
      g_solutions = TangentSolutions{};
      // A failure text does not end the step; what happens next depends on the solution count
      // alone.
      if (const int text = TangentCentersForPair(g_tangentInputs[0], g_tangentInputs[1], r, g_solutions))
        ShowErrorText(text);
      if (g_solutions.count == 0) {
        ShowErrorText(kTextNoTangentCircle);
        return Restart(*this);
      }
      // With one solution there is nothing to choose, so the circle is made without candidates.
      if (g_solutions.count == 1) {
        MakeCircle(*this, g_solutions.items[0].x, g_solutions.items[0].y, r);
        return Restart(*this);
      }
      std::vector<DPoint> centres;
      for (int i = 0; i < g_solutions.count; ++i) centres.push_back({g_solutions.items[i].x, g_solutions.items[i].y});
      return OfferCircleCandidates(*this, centres, r, 0x3015);
    }
    default: {
      if (event != kEventFreePoint) return Beep();
      EraseCandidates(*this);
      const TangentSolution& s =
          ChooseTangentSolution(g_solutions, g_radius, {input.CurrentPoint.x, input.CurrentPoint.y});
      MakeCircle(*this, s.x, s.y, g_radius);
      Restart(*this);
    }
  }
}
