// The open-contour command: parameters, a line or arc of an open chain on
// the side to mill, then the start and end points; the chain is offset by
// the tool radius plus the finishing allowance towards the pick and milled
// from the start point to the end point as one stage.
#include <cmath>
#include <span>

#include "app/controls/error_boxes.h"
#include "app/controls/language_texts.h"
#include "cam/cam_state.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/open_path_milling.h"
#include "cam/stage_list.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kPickLinesArcs = 0x0A;

// What the command keeps between its steps: the start point B.
struct OpenContourSteps {
  double bx = 0, by = 0;
};

OpenContourSteps& Steps() {
  static OpenContourSteps steps;
  return steps;
}

}  // namespace

void TDrawForm::WriteOpenContourNc(double bx, double by, double ex, double ey) {
  if (!jv::MainWindowHost || ContourBuffer.ContourCount <= 0) return;
  bool complete = true;
  {
    jv::BusyCursor busy;
    jv::WindowStageOutput out(*this);
    const std::span<const jorvak::tgContour> contour(ContourBuffer.Entries.data(), ContourBuffer.ContourCount);
    complete = jv::WriteOpenContourNc(jv::MainWindowHost->CamPage(), jv::Cam(), contour, bx, by, ex, ey, out);
  }
  if (!complete) jv::ShowErrorText(0xB049);
}

void TDrawForm::OpenContourMachiningCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  OpenContourSteps& s = Steps();
  auto refuse = [event] {
    if (event >= 0) jv::Ui().Beep();  // a resumed command keeps its step silently
  };
  auto askElement = [&] {
    ShowPrompt(0xB052);
    SetInputState(kPickLinesArcs, 0, 0, 0);
    main->SetCommandStep(3);
  };
  auto askPoint = [&](int prompt, int step) {
    ShowPrompt(prompt);
    SetInputState(0x3F, 0x11, 0, 0);  // snapped point, typed coordinates
    main->SetCommandStep(step);
  };
  // The point of a point event, false (having beeped) for anything else.
  auto givenPoint = [&](double& x, double& y) {
    x = input.CurrentPoint.x, y = input.CurrentPoint.y;
    if (event == jv::kEventPickedElement) return PickedEndPoint(x, y);
    if (event == jv::kEventTyped || event == jv::kEventSnappedPoint || event == jv::kEventFreePoint) return true;
    refuse();
    return false;
  };

  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB051);
      return;
    case 1:
      if (event != jv::kEventCamParameters) return refuse();
      cam.ToolPosition = cam.MachiningOrigin;
      askElement();
      return;
    case 3: {
      const int element = input.PickedElement;
      if (event != jv::kEventPickedElement || element < 0 || element >= int(drawing.Elements.size()) ||
          !(kPickLinesArcs & (1 << drawing.Elements[element].Type)))
        return refuse();
      const jv::CamParameters p = main->CamPage().Params;
      cam.ToolDiameter = p.Diameter;
      cam.StartZ = p.BZ;
      cam.EndZ = p.EZ;
      // The chain keeps the pick on its left, so the tool goes to that side.
      cam.ToLeft = true;
      if (ChainContour(element, input.CurrentPoint.x, input.CurrentPoint.y) == 0) return;
      SetInputState(0, 0, 0, 0);
      main->SetCommandStep(4);
      StartContourChoice();
      return;
    }
    case 4:
      if (event != jv::kEventContourClosed && event != jv::kEventContourOpen && event != jv::kEventChainAbandoned)
        return;
      jv::RedrawChainedElements(*this);
      if (event == jv::kEventContourOpen) return askPoint(0xB055, 5);
      if (event == jv::kEventContourClosed) jv::ShowErrorText(0xB053);
      askElement();
      return;
    case 5: {
      double x = 0, y = 0;
      if (!givenPoint(x, y)) return;
      s.bx = x, s.by = y;
      askPoint(0xB056, 6);
      return;
    }
    case 6: {
      double ex = 0, ey = 0;
      if (!givenPoint(ex, ey)) return;
      if (ContourBuffer.ContourCount <= 0) return askElement();
      double z0x = 0, z0y = 0;
      jorvak::ContourStartPoint(ContourBuffer, z0x, z0y);
      if (OffsetContour(main->CamPage().Params.FA + cam.ToolDiameter / 2)) {
        // The path runs from the end nearer the start point.
        if (jorvak::PointDistance(ex, ey, z0x, z0y) < jorvak::PointDistance(s.bx, s.by, z0x, z0y))
          jorvak::ReverseContourBuffer(ContourBuffer);
        AddStage();
        WriteOpenContourNc(s.bx, s.by, ex, ey);
        const std::string caption = jv::ProgramTexts().TextById(0xB057) + jv::GeneralNumberText(cam.EndZ);
        AddStageRow(caption, s.bx, s.by, cam.ToolPosition.x, cam.ToolPosition.y);
      }
      askElement();
      return;
    }
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }
}
