/*
 * Edits the last entry of the stage list and formats numbers for messages and stage names.
 */
#include "core/machining/stage_list.h"

#include <cmath>
#include <cstdio>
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

void DropLastStage(CamState& cam) {
  if (!cam.Stages.empty()) cam.Stages.pop_back();
}

void InitToolPosition(CamState& cam) {
  if (cam.Stages.empty()) cam.ToolPosition = cam.MachiningOrigin;
}

std::string GeneralNumberText(double value) {
  char number[32];
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
  std::snprintf(number, sizeof number, "%.15g", value);
  return number;
}

std::string PlaceText(double x, double y) {
  // Adding 0.0 turns a negative zero into a plain one: -0.0001 rounds to -0, which would otherwise
  // print as "-0". 1.23456 gives "1.235".
  const auto thousandths = [](double v) { return GeneralNumberText(std::round(v * 1000) / 1000 + 0.0); };
  return thousandths(x) + ", " + thousandths(y);
}

std::string ToolStageName(const char* prefix, double diameter) { return prefix + GeneralNumberText(diameter); }

}  // namespace jv
