// The closed-contour command: parameters, a line, circle or arc of the
// contour, an approach point beside it; then the contour is chained, cut at
// the approach, offset by the tool radius plus the finishing allowance and
// written as one stage, and the command asks for the next contour.
#include <span>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "core/machining/cam_state.h"
#include "cam/commands/approach_entry.h"
#include "cam/commands/contour_milling.h"
#include "cam/commands/milling_window.h"
#include "cam/nc_arc_words.h"
#include "core/machining/stage_list.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kPickLinesCirclesArcs = 0x0E;
// No path of the tool is left inside the contour: narrower everywhere than
// the tool with its allowance.
constexpr int kToolTooLargeText = 0xB04F;

// What the command keeps between its steps.
struct ContourMillingSteps {
  int element = -1;
  double px = 0, py = 0;
};

ContourMillingSteps& Steps() {
  static ContourMillingSteps steps;
  return steps;
}

}  // namespace

void TDrawForm::ContourMachiningCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  ContourMillingSteps& s = Steps();
  auto askElement = [&] {
    ShowPrompt(0xB042);
    SetInputState(kPickLinesCirclesArcs, 0, 0, 0);
    main->SetCommandStep(3);
  };
  auto askPoint = [&] {
    ShowPrompt(0xB043);
    SetInputState(0x3F, 0x11, 0, 0);  // snapped point, typed coordinates
    main->SetCommandStep(4);
  };
  // The stage from P through S. An approach that is too short or on which
  // the tool would cut into the walls (the contour before the offset) asks
  // for a new point, and so does a circle the words cannot hold.
  auto writeStage = [&](double sx, double sy, bool circle, std::span<const jv::tgContour> walls) {
    const jv::CamPageValues camPage = main->CamPage();
    const auto refuse = [&](int message) {
      jv::ShowErrorText(message);
      askPoint();
    };
    if (jv::PointDistance(s.px, s.py, sx, sy) < jv::kLeastApproachShare * cam.ToolDiameter) return refuse(0xB046);
    const double clearance = camPage.Params.FA + cam.ToolDiameter / 2;
    if (!jv::ApproachClears({camPage.Approach, cam.ToLeft, {s.px, s.py}, walls, clearance}, {sx, sy}))
      return refuse(0xB04A);
    const jv::MillCircleValue& c = cam.MillCircle;
    if (circle && jv::FullCircleBlocks(jv::NcWordsOf(camPage, cam), false, sx, sy, c.x, c.y).empty())
      return refuse(0xB04C);
    AddStage();
    const bool stands = jv::RunStageWriter(*this, [&](const jv::CamPageValues& page, jv::NcStageOutput& out) {
      const std::span<const jv::tgContour> contour =
          circle ? std::span<const jv::tgContour>() : jv::BufferedContour(*this);
      return jv::WriteContourNc(page, cam, contour, s.px, s.py, sx, sy, circle, out);
    });
    if (!stands) return askElement();
    const std::string caption = jv::ProgramTexts().TextById(0xB047) + jv::GeneralNumberText(cam.EndZ);
    AddStageRow(caption, cam.ToolPosition.x, cam.ToolPosition.y, s.px, s.py);
    askElement();
  };

  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB041);
      return;
    case 1:
      if (jv::ParametersConfirmed(event)) askElement();
      return;
    case 3: {
      const int element = input.PickedElement;
      if (event != jv::kEventPickedElement || element < 0 || element >= int(drawing.Elements.size()) ||
          !(kPickLinesCirclesArcs & (1 << drawing.Elements[element].Type)))
        return jv::RefuseEvent(event);
      // A contour that crosses itself is refused as it is picked, before
      // the approach is asked.
      if (const auto x = jv::PickedContourCrossing(*this, element, input.CurrentPoint.x, input.CurrentPoint.y)) {
        jv::ShowContourCrossing(jv::kContourCrossesText, *x);
        return askElement();
      }
      s.element = element;
      const jv::CamParameters p = main->CamPage().Params;
      cam.ToolDiameter = p.Diameter;
      cam.ToLeft = main->CamPage().ToLeftDown;
      cam.StartZ = p.BZ;
      cam.EndZ = p.EZ;
      askPoint();
      return;
    }
    case 4: {
      double x = 0, y = 0;
      if (!jv::GivenPoint(*this, event, x, y)) return;
      if (s.element < 0 || s.element >= int(drawing.Elements.size())) return ExecuteCommand(jv::kEventStart);
      const jv::tgDrawBase& e = drawing.Elements[s.element];
      if (!jv::IsValidApproachPoint(e, x, y)) {
        jv::ShowErrorText(0xB044);
        askPoint();
        return;
      }
      s.px = x, s.py = y;
      const double offset = main->CamPage().Params.FA + cam.ToolDiameter / 2;
      if (e.Type == jv::kCircle) {
        double sx = 0, sy = 0;
        if (!jv::CircleToolPath(e.R(0), e.R(1), e.R(2), x, y, offset, cam.MillCircle, sx, sy)) {
          jv::ShowErrorText(0xB048);
          askPoint();
          return;
        }
        // Inside, an approach clear of the wall starts within the tool
        // centre's circle and so is no longer than its radius.
        const bool inside = jv::PointDistance(e.R(0), e.R(1), x, y) < e.R(2);
        if (inside && cam.MillCircle.r < jv::kLeastApproachShare * cam.ToolDiameter) {
          jv::ShowErrorText(0xB04B);
          askPoint();
          return;
        }
        jv::tgContour wall;
        wall.Kind = jv::kContourCounterClockwise;
        wall.CX() = e.R(0), wall.CY() = e.R(1), wall.R() = e.R(2), wall.StartAngle() = 0, wall.EndAngle() = jv::kTwoPi;
        writeStage(sx, sy, true, {&wall, 1});
        return;
      }
      if (ChainContour(s.element, x, y) != 1) return;
      SetInputState(0, 0, 0, 0);
      main->SetCommandStep(5);
      StartContourChoice();
      return;
    }
    case 5:
      if (!jv::ContourChoiceEnded(*this, event)) return;
      if (event == jv::kEventContourClosed) {
        // One the chaining could not follow at the pick, through a branch.
        if (const auto x = jv::ChainedCrossing(*this)) {
          jv::ShowContourCrossing(jv::kContourCrossesText, *x);
          return askElement();
        }
        jv::SplitContourAtStart(ContourBuffer, s.px, s.py);
        const std::span<const jv::tgContour> chained = jv::BufferedContour(*this);
        const std::vector<jv::tgContour> walls(chained.begin(), chained.end());
        jv::CamPoint picked;
        jv::ContourStartPoint(ContourBuffer, picked.x, picked.y);
        const jv::CamPageValues camPage = main->CamPage();
        const double offset = camPage.Params.FA + cam.ToolDiameter / 2;
        if (!OffsetContour(offset, kToolTooLargeText)) {
          ExecuteCommand(jv::kEventStart);
          return;
        }
        if (!cam.ToLeft) jv::ReverseContourBuffer(ContourBuffer);
        // The approach goes to the path as the offset cut it, which need
        // not pass beside the pick any more.
        jv::EnterPathFrom(ContourBuffer, picked, offset, {camPage.Approach, cam.ToLeft, {s.px, s.py}, walls, offset});
        double sx = 0, sy = 0;
        jv::ContourStartPoint(ContourBuffer, sx, sy);
        writeStage(sx, sy, false, walls);
      } else if (event == jv::kEventContourOpen) {
        jv::ShowErrorText(0xB045);
        askElement();
      } else if (event == jv::kEventChainAbandoned) {
        ExecuteCommand(jv::kEventStart);
      }
      return;
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }
}
