#pragma once
// The stage list's three steps every stage goes through: appended empty,
// filled with NC lines, completed with its start and end points. Listing the
// completed stage in the stage grid is the grid owner's part.
#include <string>

#include "core/machining/cam_state.h"

namespace jv {

// Appends a stage without lines or moves; it becomes the current stage.
void AddStage(CamState& cam);

// Appends one NC line (CP932) to the current stage; nothing without one.
void AddStageLine(CamState& cam, std::string line);

// Stores the current stage's start and end points and returns its index,
// or -1 when the list is empty.
int CompleteStage(CamState& cam, double startX, double startY, double endX, double endY);

// Empties and removes the last stage (one whose writer failed); nothing
// when the list is empty. Stages listed earlier keep their indices.
void DropLastStage(CamState& cam);

// A machining command's start: with no stage yet the tool stands at the
// machining origin; otherwise it stays at the end of the last stage.
void InitToolPosition(CamState& cam);

// The shortest general form of a real: at most 15 significant digits, no
// trailing zeros, no point for a whole number ("10", "3.5", "-5").
std::string GeneralNumberText(double value);

// A place in a message: "x, y" to the thousandth.
std::string PlaceText(double x, double y);

// "MILL-10", "DRILL-3.5": the prefix and the tool diameter.
std::string ToolStageName(const char* prefix, double diameter);

}  // namespace jv
