// The line-cut command: parameters, then a line or arc of a chain; the
// tool centre follows the chain, open or closed, without offset, as one
// stage per chain, and the command asks for the next one. An open chain is
// cut whole, in the direction that keeps the pick on its left.
#include <string>

#include "platform/text/language_texts.h"
#include "core/machining/cam_state.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/open_path_milling.h"
#include "core/machining/stage_list.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"

bool TDrawForm::WriteLineCutNc(bool closed) {
  if (ContourBuffer.ContourCount <= 0) return true;
  return jv::RunStageWriter(*this, [&](const jv::CamPageValues& page, jv::NcStageOutput& out) {
    return jv::WriteLineCutNc(page, jv::Cam(), jv::BufferedContour(*this), closed, out);
  });
}

void TDrawForm::LineCutCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  jv::CamState& cam = jv::Cam();
  auto askElement = [&] {
    ShowPrompt(0xB062);
    SetInputState(jv::kPickLinesArcs, 0, 0, 0);
    main->SetCommandStep(3);
  };

  switch (main->CurrentCommandStep()) {
    case 0:
      StartMachiningCommand(0xB061);
      return;
    case 1:
      if (jv::ParametersConfirmed(event)) askElement();
      return;
    case 3:
      // Followed from the pick on only, an open chain picked past its
      // first element left the elements before it uncut without a word.
      jv::ChainPickedPath(*this, event, 4, true);
      return;
    case 4:
      if (!jv::ContourChoiceEnded(*this, event)) return;
      if (event != jv::kEventChainAbandoned && ContourBuffer.ContourCount > 0) {
        double z0x = 0, z0y = 0;
        jv::ContourStartPoint(ContourBuffer, z0x, z0y);
        AddStage();
        if (WriteLineCutNc(event == jv::kEventContourClosed)) {
          const std::string caption = jv::ProgramTexts().TextById(0xB064) + jv::GeneralNumberText(cam.EndZ);
          AddStageRow(caption, z0x, z0y, cam.ToolPosition.x, cam.ToolPosition.y);
        }
      }
      askElement();
      return;
    default:
      ExecuteCommand(jv::kEventStart);
      return;
  }
}
