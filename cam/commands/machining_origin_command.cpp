// The machining-origin command: a clicked, typed or picked point becomes
// the point NC X and Y words are written relative to.
#include <cmath>
#include <string>

#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "core/machining/cam_state.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kOutOfRangeText = 0x054B;  // the range follows

}  // namespace

void TDrawForm::MachiningOriginCommand(int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  main->EnableCamParameters(false);
  const int step = main->CurrentCommandStep();
  if (step == 0) {
    ShowPrompt(0xB121);
    SetInputState(0x3F, 0x11, 0, 0);  // any point-giving element; snapped point, typed coordinates
    main->SetCommandStep(1);
    return;
  }
  if (step != 1) return;
  double x = input.CurrentPoint.x, y = input.CurrentPoint.y;
  if (event == jv::kEventPickedElement) {
    if (!PickedEndPoint(x, y)) return;  // it has beeped
  } else if (event != jv::kEventTyped && event != jv::kEventSnappedPoint && event != jv::kEventFreePoint) {
    jv::Ui().Beep();
    return;
  }
  // The work milled is written from the origin, so it too must lie where
  // words reach: the stages' geometry then stays where the offsets of the
  // pockets can tell their steps apart.
  if (!(std::fabs(x) <= jv::kNcWordMax && std::fabs(y) <= jv::kNcWordMax)) {
    const std::string range = jv::GeneralNumberText(-jv::kNcWordMax) + " - " + jv::GeneralNumberText(jv::kNcWordMax);
    jv::ShowErrorMessage(jv::ProgramTexts().TextById(kOutOfRangeText) + range + "\r\n'" +
                         jv::GeneralNumberText(x) + ", " + jv::GeneralNumberText(y) + "'");
    return;
  }
  DrawMachiningOrigin(false);
  jv::Cam().MachiningOrigin = {x, y};
  DrawMachiningOrigin(true);
  update();
  ExecuteCommand(jv::kEventStart);  // ready for a further origin
}
