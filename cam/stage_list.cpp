/*
 * Builds the stage list from its back: the stage appended last takes the NC lines and the end
 * points, so a stage must be finished before the next is appended.
 */
#include "cam/stage_list.h"

#include <utility>

namespace jv {

void AddStage(CamState& cam) { cam.Stages.emplace_back(); }

void AddStageLine(CamState& cam, std::string line) {
  if (!cam.Stages.empty()) cam.Stages.back().Lines.push_back(std::move(line));
}

int CompleteStage(CamState& cam, double startX, double startY, double endX, double endY) {
  if (cam.Stages.empty()) return -1;
  tgCamStge& stage = cam.Stages.back();
  stage.StartX = startX, stage.StartY = startY;
  stage.EndX = endX, stage.EndY = endY;
  return static_cast<int>(cam.Stages.size()) - 1;
}

}  // namespace jv
