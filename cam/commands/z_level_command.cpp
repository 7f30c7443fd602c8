// The Z-level command: parameters, a line or arc of a closed contour, an
// approach point beside it, the contour chained and cut at the approach,
// then the wall profile; the stage is written level by level and the
// command starts over.
#include <string>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "core/machining/cam_state.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/z_level_milling.h"
#include "core/machining/stage_list.h"
#include "core/contours/contour_offset.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"

namespace {

// What the command keeps between its steps.
struct ZLevelSteps {
  int element = -1;
  double px = 0, py = 0;
};

// One static instance holds the picks, since the command returns to the event loop after every
// step.
ZLevelSteps& ZLevelStepsKept() {
  static ZLevelSteps steps;
  return steps;
}

}  // namespace

// False means only that an approach was refused and its message shown, so the caller asks for the
// contour again; a stage dropped without a message still gives true.
bool TDrawForm::WriteZLevelNc(double px, double py, const jv::tgDrawBase& profile) {
  jv::CamState& cam = jv::Cam();
  // Taken before the writer moves the tool to the approach point, so that a dropped stage can put
  // it back.
  const jv::CamPoint toolBefore = cam.ToolPosition;
  AddStage();
  jv::ZLevelStage stage;
  // The offset callback ignores the buffer it is handed and calls the form's own OffsetContour, so
  // the writer must be given this form's ContourBuffer.
  const bool stands = jv::RunStageWriter(*this, [&](const jv::CamPageValues& page, jv::NcStageOutput& out) {
    const jv::ContourOffset offset = [this](jv::ContourBuffer&, double d) { return OffsetContour(d); };
    stage = jv::WriteZLevelNc(page, cam, ContourBuffer, profile, {px, py}, offset, out);
    return true;  // the levels were counted before
  });
  if (!stands) return true;
  if (!stage.finished) {
    DropLastStage();
    cam.ToolPosition = toolBefore;
    // No refusal text means the contour could not take the tool radius or the first level's step,
    // so no level was written.
    if (stage.refusal == 0) return true;
    // The levels drawn so far go with the stage.
    RedrawAll(false);
    jv::ShowErrorText(stage.refusal);
    return false;
  }
  // The caption names the last depth written, which lies above the profile's bottom when the
  // contour could not follow the wall further down.
  const std::string caption = jv::ProgramTexts().TextById(0xB11B) + jv::GeneralNumberText(stage.lastZ);
  AddStageRow(caption, cam.ToolPosition.x, cam.ToolPosition.y, px, py);
  return true;
}

// Each event runs the case of the current step, which either stays for another try or sets the
// prompt, the input state and the next step. Contour refusals go back to step 2, so the parameters
// need no second confirmation.
void TDrawForm::ZLevelMachiningCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  ZLevelSteps& s = ZLevelStepsKept();
  auto askContour = [&] {
    ShowPrompt(0xB112);
    SetInputState(jv::kPickLinesArcs, 0, 0, 0);
    main->SetCommandStep(2);
  };
  auto refuseContour = [&](int message) {
    jv::ShowErrorText(message);
    askContour();
  };
  // The pointer leads into drawing.Elements and holds only while that vector is unchanged.
  auto pickedElement = [&]() -> const jv::tgDrawBase* {
    const int i = input.PickedElement;
    if (event != jv::kEventPickedElement || i < 0 || i >= int(drawing.Elements.size())) return nullptr;
    return &drawing.Elements[i];
  };

  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB111);
      return;
    case 1:
      if (jv::ParametersConfirmed(event)) askContour();
      return;
    case 2: {
      const jv::tgDrawBase* e = pickedElement();
      if (!e || !(jv::kPickLinesArcs & (1 << e->Type))) return jv::RefuseEvent(event);
      if (const auto x = jv::PickedContourCrossing(*this, input.PickedElement, input.CurrentPoint.x,
                                                   input.CurrentPoint.y)) {
        jv::ShowContourCrossing(jv::kContourCrossesText, *x);
        return askContour();
      }
      s.element = input.PickedElement;
      const jv::CamPageValues page = main->CamPage();
      // The approach distance test in step 4 and the tool radius in step 5 use this diameter, so
      // it is stored before either.
      cam.ToolDiameter = page.Params.Diameter;
      cam.ToLeft = page.ToLeftDown;
      cam.StartZ = page.Params.BZ;
      cam.EndZ = page.Params.EZ;
      ShowPrompt(0xB113);
      SetInputState(0x3F, 0x11, 0, 0);  // snapped point, typed coordinates
      main->SetCommandStep(3);
      return;
    }
    case 3: {
      double x = 0, y = 0;
      if (!jv::GivenPoint(*this, event, x, y)) return;
      // The index was kept from an earlier event, so it is checked against the drawing as it is
      // now.
      if (s.element < 0 || s.element >= int(drawing.Elements.size())) return ExecuteCommand(jv::kEventStart);
      if (!jv::IsValidApproachPoint(drawing.Elements[s.element], x, y)) return refuseContour(0xB114);
      s.px = x, s.py = y;
      // With nothing chained the command stays in step 3 and takes another point.
      if (ChainContour(s.element, x, y) == 0) return;
      SetInputState(0, 0, 0, 0);
      main->SetCommandStep(4);
      StartContourChoice();
      return;
    }
    case 4:
      if (!jv::ContourChoiceEnded(*this, event)) return;
      if (event == jv::kEventChainAbandoned) return ExecuteCommand(jv::kEventStart);
      if (event == jv::kEventContourOpen) return refuseContour(0xB115);
      if (ContourBuffer.ContourCount <= 0) return askContour();
      if (const auto x = jv::ChainedCrossing(*this)) {
        jv::ShowContourCrossing(jv::kContourCrossesText, *x);
        return askContour();
      }
      {
        // The cut comes first because the distance is measured to the new start beside the
        // approach point. With a diameter of 10, an approach nearer than 2 is refused.
        jv::SplitContourAtStart(ContourBuffer, s.px, s.py);
        double sx = 0, sy = 0;
        jv::ContourStartPoint(ContourBuffer, sx, sy);
        if (jv::PointDistance(s.px, s.py, sx, sy) < 0.2 * cam.ToolDiameter) return refuseContour(0xB116);
      }
      ShowPrompt(0xB117);
      SetInputState(jv::kPickLinesArcs, 0, 0, 0);
      main->SetCommandStep(5);
      return;
    case 5: {
      const jv::tgDrawBase* e = pickedElement();
      if (!e) return jv::RefuseEvent(event);
      // A negative result, for an element neither line nor arc, is passed over silently; either
      // way step 5 waits for another pick.
      const int refusal = jv::ZLevelProfileRefusal(*e);
      if (refusal > 0) jv::ShowErrorText(refusal);
      if (refusal != 0) return;
      // Tested before any stage is added: a profile 10 deep with a Q of 3 needs 4 levels, and that
      // count must keep within the limit.
      const jv::ZLevelBound bound = jv::ZLevelPastBounds(*e, main->CamPage().Params.Q, cam.ToolDiameter / 2);
      if (bound.text) {
        jv::ShowErrorMessage(jv::ProgramTexts().TextById(bound.text) + jv::GeneralNumberText(bound.value) + " > " +
                             jv::GeneralNumberText(bound.limit));
        return;
      }
      // Copied so that the writer does not depend on a pointer into the drawing's elements.
      const jv::tgDrawBase profile = *e;
      // An approach refused at some level asks for the contour again, as
      // one refused at the pick does.
      if (!WriteZLevelNc(s.px, s.py, profile)) return askContour();
      ExecuteCommand(jv::kEventStart);
      return;
    }
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }
}
