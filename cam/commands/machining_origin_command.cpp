// The machining-origin command: a clicked, typed or picked point becomes
// the point NC X and Y words are written relative to.
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "core/machining/cam_state.h"
#include "platform/ui/ui_services.h"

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
  DrawMachiningOrigin(false);
  jv::Cam().MachiningOrigin = {x, y};
  DrawMachiningOrigin(true);
  update();
  ExecuteCommand(jv::kEventStart);  // ready for a further origin
}
