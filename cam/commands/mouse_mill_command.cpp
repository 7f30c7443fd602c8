// The mouse-mill command: parameters, then a path clicked point by point
// (with Alt a point is reached by a rapid move), Backspace taking the last
// point back; End mills the path with the tool centre on it as one stage.
#include <string>

#include "platform/text/language_texts.h"
#include "core/machining/cam_state.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/open_path_milling.h"
#include "core/machining/stage_list.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr double kPointSpacing = 0.01;  // closer points are refused
constexpr int kErasingColour = 17;      // drawing in it erases

std::string TextOf(int id) { return jv::ProgramTexts().TextById(id); }

}  // namespace

bool TDrawForm::WriteMouseMillNc() {
  if (jv::Cam().Holes.empty()) return true;
  return jv::RunStageWriter(*this, [&](const jv::CamPageValues& page, jv::NcStageOutput& out) {
    return jv::WriteMouseMillNc(page, jv::Cam(), out);
  });
}

void TDrawForm::MouseMillCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  std::vector<jv::tgHole>& path = cam.Holes;
  const double toolR = cam.ToolDiameter / 2;
  // "Point n: click", n the number of the next point.
  auto askPoint = [&] {
    ShowMessageText(TextOf(0xB072) + std::to_string(path.size() + 1) + TextOf(0xB073));
    SetInputState(0x203F, 0x11, 0, 0);  // point-giving elements, cursor tracking; snapped point, typed
  };
  // The leg into path[k], solid for a feed move, dashed for a rapid one.
  auto drawLeg = [&](size_t k, int colour) {
    display.SelectPen(colour, path[k].Flag ? 1 : 0, 1);
    DrawToolOutline(path[k - 1].x, path[k - 1].y, path[k].x, path[k].y, toolR);
  };

  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB071);
      return;
    case 1: {
      if (event != jv::kEventCamParameters) return jv::RefuseEvent(event);
      const jv::CamPageValues page = main->CamPage();
      cam.ToolDiameter = page.Params.Diameter;
      cam.ToLeft = page.ToLeftDown;
      path.clear();
      PreviewToolCircle(input.CurrentPoint.x, input.CurrentPoint.y, jv::kPreviewStart | jv::kPreviewDraw,
                        cam.ToolDiameter / 2);
      askPoint();
      main->SetCommandStep(3);
      return;
    }
    case 3:
      break;
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }

  if (event == jv::kEventEnd) {
    if (path.empty()) return jv::Ui().Beep();
    EndPreview();
    const jv::CamPageValues page = main->CamPage();
    cam.StartZ = page.Params.BZ;
    cam.EndZ = page.Params.EZ;
    cam.ToLeft = page.ToLeftDown;
    AddStage();
    if (WriteMouseMillNc()) {
      const jv::tgHole p0 = path.front();
      AddStageRow(jv::Cp932Literal("マウスミル Z") + jv::GeneralNumberText(cam.EndZ), p0.x, p0.y,
                  cam.ToolPosition.x, cam.ToolPosition.y);
    }
    path.clear();
    ExecuteCommand(jv::kEventStart);
    return;
  }
  if (event == jv::kEventBackspace) {
    if (path.empty()) return jv::Ui().Beep();
    EndPreview();
    if (path.size() == 1) {
      PreviewToolCircle(input.CurrentPoint.x, input.CurrentPoint.y, jv::kPreviewStart | jv::kPreviewDraw, toolR);
    } else {
      drawLeg(path.size() - 1, kErasingColour);
      const jv::tgHole& before = path[path.size() - 2];
      ToolOutlinePreview(before.x, before.y, jv::kPreviewStart | jv::kPreviewDraw);
    }
    path.pop_back();
    askPoint();
    return;
  }

  double x = input.CurrentPoint.x, y = input.CurrentPoint.y;
  if (event == jv::kEventPickedElement) {
    if (!PickedEndPoint(x, y)) return;  // it has beeped
    input.CurrentPoint = {x, y};
  } else if (event != jv::kEventTyped && event != jv::kEventSnappedPoint && event != jv::kEventFreePoint) {
    return jv::RefuseEvent(event);
  }
  if (!path.empty() && jv::PointDistance(path.back().x, path.back().y, x, y) < kPointSpacing)
    return jv::Ui().Beep();
  if (path.empty()) EndPreview();
  path.push_back({uint8_t(AltHeld() ? 1 : 0), x, y});
  if (path.size() >= 2) {
    EndPreview();
    drawLeg(path.size() - 1, jv::kMillingPathColour);
  }
  ToolOutlinePreview(x, y, jv::kPreviewStart | jv::kPreviewDraw);
  askPoint();
}
