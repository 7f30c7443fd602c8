// The hole commands: holes given one by one, or found from one picked
// circle or symbol inside the automatic-hole area; both end in one drilling
// stage. And the command that sets the automatic-hole area.
#include <QGuiApplication>

#include <algorithm>
#include <string>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "core/machining/cam_state.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/drilling.h"
#include "core/machining/stage_list.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kPathColour = jv::kMillingPathColour;
constexpr int kScreenColour = 17;  // drawing in it erases
constexpr int kAreaColour = 2;
constexpr int kLabelHeight = 15;
constexpr double kHoleSpacing = 0.01;   // closer manual holes are refused
constexpr double kAreaCorners = 0.0001;  // closer corners give no area
constexpr int kTooManyHolesText = 0xB144;

std::string Text(int id) { return jv::ProgramTexts().TextById(id); }

// "Hole n: give a point" with the number of the next hole.
std::string NextHoleText(std::size_t holes) { return Text(0xB012) + std::to_string(holes + 1) + Text(0xB013); }

void DrawHoleMark(TDrawForm& form, std::size_t number, const jv::tgHole& h, int colour) {
  form.DrawDotMark(h.x, h.y, colour);
  form.display.DrawLabel(h.x, h.y, kLabelHeight, colour, std::to_string(number));
}

// More holes than one stage takes: how many, and the most.
void SayTooManyHoles(std::size_t holes) {
  jv::ShowErrorMessage(Text(kTooManyHolesText) + std::to_string(holes) + " > " + std::to_string(jv::kMaxDrillHoles));
}

// The first corner of the area, kept between the steps.
jv::CamPoint& FirstCorner() {
  static jv::CamPoint corner;
  return corner;
}

}  // namespace

bool TDrawForm::WriteDrillProgram() {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return false;
  const jv::CamPageValues page = main->CamPage();
  const jv::CamPoint toolBefore = jv::Cam().ToolPosition;
  jv::NcWordWatch watch;
  {
    jv::BusyCursor busy;
    jv::WindowStageOutput out(*this);
    jv::WriteDrillNc(page, main->DrillCycleTag(), jv::Cam(), out);
  }
  return jv::StageWithinWords(*this, watch, toolBefore);
}

// The stage of the final hole list, and the command starts over.
void TDrawForm::CompleteDrillStage() {
  jv::CommandHost* main = jv::MainWindowHost;
  jv::CamState& cam = jv::Cam();
  if (!main || cam.Holes.empty()) return;
  cam.EndZ = main->CamPage().Params.EZ;
  AddStage();
  if (WriteDrillProgram()) {
    const jv::tgHole first = cam.Holes.front(), last = cam.Holes.back();
    AddStageRow(jv::DrillStageCaption(cam.StageName, int(cam.Holes.size()), cam.EndZ), first.x, first.y, last.x,
                last.y);
  }
  cam.Holes.clear();
  ExecuteCommand(jv::kEventStart);
}

void TDrawForm::ManualHoleCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB011);
      return;
    case 1:
      if (event != jv::kEventCamParameters) return jv::Ui().Beep();
      ShowMessageText(NextHoleText(0));
      SetInputState(0x15, 0x10, 0, 0);  // points, circles, symbols; typed coordinates
      main->WithdrawRepeatValue();
      cam.Holes.clear();
      main->SetCommandStep(2);
      return;
    case 2:
      break;
    default:
      return ExecuteCommand(jv::kEventStart);
  }
  if (event == jv::kEventEnd) {
    if (cam.Holes.empty()) return jv::Ui().Beep();
    return CompleteDrillStage();
  }
  if (event == jv::kEventBackspace) {
    if (cam.Holes.empty()) return jv::Ui().Beep();
    DrawHoleMark(*this, cam.Holes.size(), cam.Holes.back(), kScreenColour);
    cam.Holes.pop_back();
    return;
  }
  double x = input.CurrentPoint.x, y = input.CurrentPoint.y;
  if (event == jv::kEventPickedElement) {
    if (!PickedEndPoint(x, y)) return;  // it has beeped
  } else if (event != jv::kEventTyped && event != jv::kEventSnappedPoint) {
    return jv::Ui().Beep();
  }
  if (cam.Holes.size() >= jv::kMaxDrillHoles) return SayTooManyHoles(cam.Holes.size() + 1);
  for (const jv::tgHole& h : cam.Holes) {
    if (jv::PointDistance(h.x, h.y, x, y) < kHoleSpacing) {
      jv::ShowPlainRefusal(Text(0xB014));
      return;
    }
  }
  cam.Holes.push_back({0, x, y});
  DrawHoleMark(*this, cam.Holes.size(), cam.Holes.back(), kPathColour);
  ShowMessageText(NextHoleText(cam.Holes.size()));
}

void TDrawForm::AutoHoleCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB021);
      return;
    case 1:
      if (event != jv::kEventCamParameters) return jv::Ui().Beep();
      cam.ToolPosition = cam.MachiningOrigin;
      ShowPrompt(0xB022);
      SetInputState(0x14, 0, 0, 0);  // circles and symbols
      main->WithdrawRepeatValue();
      main->SetCommandStep(2);
      return;
    case 2:
      break;
    default:
      return ExecuteCommand(jv::kEventStart);
  }
  if (event != jv::kEventPickedElement) return jv::Ui().Beep();
  std::vector<jv::tgHole> candidates = jv::LikeHoleCandidates(drawing, input.PickedElement, cam.AutoHoleArea);
  if (candidates.empty()) return jv::ShowErrorText(0xB023);
  // The tour compares every hole with those left: refused before it starts.
  if (candidates.size() > jv::kMaxDrillHoles) return SayTooManyHoles(candidates.size());
  cam.Holes = jv::HoleTour(std::move(candidates), cam.MachiningOrigin);
  CompleteDrillStage();
}

void TDrawForm::AutoHoleAreaCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  const int step = main->CurrentCommandStep();
  if (step == 0) {
    ShowPrompt(0xB031);
    SetInputState(0x3F, 0x11, 0, 0);  // any point-giving element; snapped point, typed coordinates
    main->SetCommandStep(1);
    return;
  }
  if (step != 1 && step != 2) return ExecuteCommand(jv::kEventStart);
  double x = input.CurrentPoint.x, y = input.CurrentPoint.y;
  if (event == jv::kEventPickedElement) {
    if (!PickedEndPoint(x, y)) return;  // it has beeped
  } else if (event != jv::kEventTyped && event != jv::kEventSnappedPoint && event != jv::kEventFreePoint) {
    return jv::Ui().Beep();
  }
  jv::CamPoint& first = FirstCorner();
  if (step == 1) {
    first = {x, y};
    PreviewRectangle(x, y, 1 | 8);
    ShowPrompt(0xB032);
    main->SetCommandStep(2);
    return;
  }
  if (jv::PointDistance(first.x, first.y, x, y) < kAreaCorners) return jv::Ui().Beep();
  EndPreview();
  jv::HoleArea& area = jv::Cam().AutoHoleArea;
  display.SelectPen(kScreenColour, 1, 1);
  display.DrawRectangle(area.XMin, area.YMin, area.XMax, area.YMax);
  area = {std::min(first.x, x), std::max(first.x, x), std::min(first.y, y), std::max(first.y, y)};
  display.SelectPen(kAreaColour, 1, 1);
  display.DrawRectangle(area.XMin, area.YMin, area.XMax, area.YMax);
  update();
  ExecuteCommand(jv::kEventStart);
}
