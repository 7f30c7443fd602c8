#pragma once
// The stage list's three steps every stage goes through: appended empty,
// filled with NC lines, completed with its start and end points. Listing the
// completed stage in the stage grid is the grid owner's part.
#include <string>

#include "cam/cam_state.h"

namespace jv {

// Appends a stage without lines or moves; it becomes the current stage.
void AddStage(CamState& cam);

// Appends one NC line (CP932) to the current stage; nothing without one.
void AddStageLine(CamState& cam, std::string line);

// Stores the current stage's start and end points and returns its index,
// or -1 when the list is empty.
int CompleteStage(CamState& cam, double startX, double startY, double endX, double endY);

}  // namespace jv
