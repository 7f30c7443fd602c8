// The open-contour command: parameters, a line or arc of an open chain on
// the side to mill, then the start and end points; the whole chain the
// element belongs to is offset by the tool radius plus the finishing
// allowance towards the pick and milled from the start point to the end
// point as one stage.
#include <cmath>
#include <span>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "core/machining/cam_state.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/open_path_milling.h"
#include "core/machining/stage_list.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

namespace {

// What the command keeps between its steps: the start point B.
struct OpenContourSteps {
  double bx = 0, by = 0;
};

OpenContourSteps& OpenContourStepsKept() {
  static OpenContourSteps steps;
  return steps;
}

}  // namespace

bool TDrawForm::WriteOpenContourNc(double bx, double by, double ex, double ey) {
  if (ContourBuffer.ContourCount <= 0) return true;
  return jv::RunStageWriter(*this, [&](const jv::CamPageValues& page, jv::NcStageOutput& out) {
    return jv::WriteOpenContourNc(page, jv::Cam(), jv::BufferedContour(*this), bx, by, ex, ey, out);
  });
}

void TDrawForm::OpenContourMachiningCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  OpenContourSteps& s = OpenContourStepsKept();
  auto askElement = [&] {
    ShowPrompt(0xB052);
    SetInputState(jv::kPickLinesArcs, 0, 0, 0);
    main->SetCommandStep(3);
  };
  auto askPoint = [&](int prompt, int step) {
    ShowPrompt(prompt);
    SetInputState(0x3F, 0x11, 0, 0);  // snapped point, typed coordinates
    main->SetCommandStep(step);
  };
  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB051);
      return;
    case 1:
      if (jv::ParametersConfirmed(event)) askElement();
      return;
    case 3:
      // The whole open chain the picked element belongs to is milled on
      // the side picked: a path offset from part of it would run into the
      // elements left out, which still stand.
      jv::ChainPickedPath(*this, event, 4, true);
      return;
    case 4:
      if (!jv::ContourChoiceEnded(*this, event)) return;
      if (event == jv::kEventContourOpen) return askPoint(0xB055, 5);
      if (event == jv::kEventContourClosed) jv::ShowErrorText(0xB053);
      askElement();
      return;
    case 5: {
      double x = 0, y = 0;
      if (!jv::GivenPoint(*this, event, x, y)) return;
      s.bx = x, s.by = y;
      askPoint(0xB056, 6);
      return;
    }
    case 6: {
      double ex = 0, ey = 0;
      if (!jv::GivenPoint(*this, event, ex, ey)) return;
      if (ContourBuffer.ContourCount <= 0) return askElement();
      double z0x = 0, z0y = 0;
      jv::ContourStartPoint(ContourBuffer, z0x, z0y);
      if (OffsetContour(main->CamPage().Params.FA + cam.ToolDiameter / 2)) {
        // The path runs from the end nearer the start point.
        if (jv::PointDistance(ex, ey, z0x, z0y) < jv::PointDistance(s.bx, s.by, z0x, z0y))
          jv::ReverseContourBuffer(ContourBuffer);
        AddStage();
        if (WriteOpenContourNc(s.bx, s.by, ex, ey)) {
          const std::string caption = jv::ProgramTexts().TextById(0xB057) + jv::GeneralNumberText(cam.EndZ);
          AddStageRow(caption, s.bx, s.by, cam.ToolPosition.x, cam.ToolPosition.y);
        }
      }
      askElement();
      return;
    }
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }
}
