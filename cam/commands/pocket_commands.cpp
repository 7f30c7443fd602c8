// The pocket commands: parameters, a circle or an element of a closed
// contour, then the start point; the inside is cleared by contour-parallel
// rings (0xB080) or zigzag passes (0xB090) as one stage, and the next
// contour can be picked with the same parameters.
#include <optional>
#include <string>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "core/machining/cam_state.h"
#include "cam/commands/island_pocket_milling.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/pocket_milling.h"
#include "cam/commands/pocket_window.h"
#include "cam/commands/pocket_work.h"
#include "cam/commands/word_reach.h"
#include "core/machining/stage_list.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"

namespace {

constexpr int kZigzagPocket = 0xB090;

std::span<const jv::tgContour> PocketWork(const TDrawForm& form) {
  return {form.ContourWorkBuffer.Entries.data(), size_t(std::max(form.ContourWorkBuffer.ContourCount, 0))};
}

// Shows the writer's message; whether the stage was written. Work the words
// cannot reach from the machining origin is refused before the kernel runs.
template <class Write>
bool RunPocketWriter(TDrawForm& form, jv::CamPoint p, const Write& write) {
  if (!jv::MainWindowHost) return false;
  const jv::CamPoint toolBefore = jv::Cam().ToolPosition;
  if (const std::optional<double> past = jv::FirstPastWords(PocketWork(form), p, jv::Cam().MachiningOrigin)) {
    jv::SayPastWords(*past);
    return false;
  }
  jv::PocketStage stage;
  jv::NcWordWatch watch;
  {
    jv::BusyCursor busy;
    jv::WindowStageOutput out(form);
    stage = write(jv::MainWindowHost->CamPage(), out);
  }
  if (stage.written && watch.Passed()) {
    jv::RefuseStagePastWords(form, watch, toolBefore);
    return false;
  }
  const auto show = [](int message, const std::string& value) {
    if (message == 0) return;
    if (value.empty()) jv::ShowErrorText(message);
    else jv::ShowErrorMessage(jv::ProgramTexts().TextById(message) + value);
  };
  show(stage.message, stage.messageValue);
  show(stage.leftOutMessage, stage.leftOutValue);
  if (stage.written) show(stage.addsNothingMessage, stage.addsNothingValue);
  return stage.written;
}

}  // namespace

bool TDrawForm::WritePocketNc(double px, double py, bool contourParallel) {
  return RunPocketWriter(*this, {px, py}, [&](const jv::CamPageValues& page, jv::NcStageOutput& out) {
    return jv::WritePocketNc(page, jv::Cam(), PocketWork(*this), {px, py}, contourParallel, jv::WindowPocketKernel(),
                             out);
  });
}

bool TDrawForm::WriteIslandPocketNc(double px, double py) {
  return RunPocketWriter(*this, {px, py}, [&](const jv::CamPageValues& page, jv::NcStageOutput& out) {
    return jv::WriteIslandPocketNc(page, jv::Cam(), PocketWork(*this), {px, py}, out);
  });
}

void TDrawForm::PocketCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  const bool zigzag = main->RunningCommand() == kZigzagPocket;
  auto askContour = [&] {
    ShowPrompt(0xB082);
    SetInputState(jv::kPickLinesCirclesArcs, 0, 0, 0);
    main->SetCommandStep(3);
  };
  auto askStart = [&] {
    ShowPrompt(0xB085);
    SetInputState(0x3F, 0x11, 0, 0);  // snapped point, typed coordinates
    main->SetCommandStep(5);
  };

  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB081);
      return;
    case 1:
      if (jv::ParametersConfirmed(event)) askContour();
      return;
    case 3:
      if (event == jv::kEventPickedElement) ContourWorkBuffer.ContourCount = 0;
      if (jv::PickPocketContour(*this, event, 4) == jv::PocketPick::Circle) askStart();
      return;
    case 4:
      if (!jv::ContourChoiceEnded(*this, event)) return;
      if (event == jv::kEventContourOpen) jv::ShowErrorText(0xB083);
      if (event != jv::kEventContourClosed) return ExecuteCommand(jv::kEventStart);
      // A contour that crosses itself is refused as it is picked.
      if (const auto x = jv::ChainedCrossing(*this)) {
        jv::ShowContourCrossing(jv::kOutlinesCrossText, *x);
        return askContour();
      }
      if (!jv::AppendToPocketWork(ContourWorkBuffer, jv::BufferedContour(*this))) jv::ShowErrorText(0xB084);
      askStart();
      return;
    case 5: {
      double x = 0, y = 0;
      if (!jv::GivenPoint(*this, event, x, y)) return;
      if (ContourWorkBuffer.ContourCount <= 0) return askContour();
      jv::TakePocketValues();
      const std::string caption = jv::ProgramTexts().TextById(zigzag ? 0xB087 : 0xB086) + " Z" +
                                  jv::GeneralNumberText(jv::Cam().EndZ);
      jv::AddPocketStage(*this, x, y, [&] { return WritePocketNc(x, y, !zigzag); }, caption);
      askContour();
      return;
    }
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }
}

void TDrawForm::IslandPocketCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  auto askContour = [&](int prompt) {
    ShowPrompt(prompt);
    SetInputState(jv::kPickLinesCirclesArcs, 0, 0, 0);
    main->SetCommandStep(3);
  };
  auto askMore = [&] {
    ShowPrompt(0xB105);
    SetInputState(0, 0x40, 0, 0);  // yes or no
    main->SetCommandStep(5);
  };
  // A pocket is never cut without one of its islands: one that does not
  // fit refuses the whole pocket, with the number of elements it would take.
  auto refuseTooMany = [&](size_t entries) {
    jv::ShowErrorMessage(jv::ProgramTexts().TextById(jv::kTooManyForIslandsText) + std::to_string(entries));
    ContourWorkBuffer.ContourCount = 0;
    askContour(0xB102);
  };

  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB101);
      return;
    case 1:
      if (!jv::ParametersConfirmed(event)) return;
      ContourWorkBuffer.ContourCount = 0;
      askContour(0xB102);
      return;
    case 3: {
      const jv::CamPageValues page = main->CamPage();
      jv::Cam().ToolDiameter = page.Params.Diameter;
      jv::Cam().ToLeft = page.ToLeftDown;
      const jv::PocketPick pick = jv::PickPocketContour(
          *this, event, 4,
          ContourWorkBuffer.ContourCount > 0 ? jv::PocketContourRole::Island : jv::PocketContourRole::IslandsOutline);
      if (pick == jv::PocketPick::Full) return refuseTooMany(size_t(ContourWorkBuffer.ContourCount) + 1);
      if (pick == jv::PocketPick::Circle) askMore();
      return;
    }
    case 4:
      if (!jv::ContourChoiceEnded(*this, event)) return;
      // An island that does not close is said and left out; the contours
      // picked before it stay. A chain the user ended at its question
      // (End), or one grown too long, ends the command as Escape does:
      // no pocket goes on as if an island had been taken that was not.
      if (event == jv::kEventContourOpen) {
        jv::ShowErrorText(0xB103);
        if (ContourWorkBuffer.ContourCount > 0) return askMore();
      }
      if (event != jv::kEventContourClosed) return ExecuteCommand(jv::kEventStart);
      // A contour that crosses itself is refused as it is picked: the
      // outer one is asked again, an island is left out.
      if (const auto x = jv::ChainedCrossing(*this)) {
        jv::ShowContourCrossing(jv::kOutlinesCrossText, *x);
        return ContourWorkBuffer.ContourCount > 0 ? askMore() : askContour(0xB102);
      }
      {
        const std::span<const jv::tgContour> chain = jv::BufferedContour(*this);
        if (!jv::FitsPocketWork(ContourWorkBuffer, chain.size()))
          return refuseTooMany(size_t(ContourWorkBuffer.ContourCount) + chain.size());
        jv::AppendToPocketWork(ContourWorkBuffer, chain);
      }
      askMore();
      return;
    case 5:
      if (event == jv::kEventYes) return askContour(0xB106);
      if (event != jv::kEventNo) return jv::RefuseEvent(event);
      if (jv::HasContourPickedTwice(PocketWork(*this))) {
        jv::ShowErrorText(0xB107);
        ContourWorkBuffer.ContourCount = 0;
        return askContour(0xB102);
      }
      ShowPrompt(0xB108);
      SetInputState(0x3F, 0x11, 0, 0);
      main->SetCommandStep(6);
      return;
    case 6: {
      double x = 0, y = 0;
      if (!jv::GivenPoint(*this, event, x, y)) return;
      jv::TakePocketValues();
      const bool rings = jv::IsConcentricCirclePair(PocketWork(*this));
      const std::string caption = jv::ProgramTexts().TextById(0xB109) + jv::GeneralNumberText(jv::Cam().EndZ);
      jv::AddPocketStage(
          *this, x, y, [&] { return rings ? WriteIslandPocketNc(x, y) : WritePocketNc(x, y, true); }, caption);
      ContourWorkBuffer.ContourCount = 0;
      askContour(0xB102);
      return;
    }
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }
}
