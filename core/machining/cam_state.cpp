/*
 * Creates the shared machining state on first use and resets parts of it.
 */
#include "core/machining/cam_state.h"

namespace jv {

CamState& Cam() {
  static CamState state;
  return state;
}

void InitMachining(CamState& cam) {
  cam.AutoHoleArea = HoleArea{};
  cam.Stages.clear();
}

}  // namespace jv
