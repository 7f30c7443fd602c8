#pragma once
// Drilling: the holes of one stage, collected by hand or found as like
// circles or symbols inside the automatic-hole area and put into a short
// tour, and the writer of the stage's NC lines and recorded moves.
#include <cstddef>
#include <string>
#include <vector>

#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"
#include "cam/commands/contour_milling.h"
#include "core/model/drawing.h"

namespace jv {

// The most holes one drilling stage takes: the tour measures every hole
// against all those left, so a stage of far more would keep the program
// busy for minutes.
inline constexpr std::size_t kMaxDrillHoles = 20000;

// The cycle button's choice without a fixed cycle: each hole gets explicit
// approach, feed and retract moves.
inline constexpr int kNoDrillCycle = 0;

// Writes one drilling stage over cam.Holes (at least one) into the last
// stage: a fixed cycle with the cycle tag (73, 81, 83, 84) or explicit moves
// (0). Sets the stage name and leaves the tool at the last hole.
void WriteDrillNc(const CamPageValues& page, int cycleTag, CamState& cam, NcStageOutput& out);

// The circles of the picked circle's radius, or the symbols of the picked
// symbol's file, with its colour and line type, on the drawing's current page
// and layer and inside the area, in store order, each with flag 1. Nothing
// for another picked type.
std::vector<tgHole> LikeHoleCandidates(const jv::Drawing& d, int picked, const HoleArea& area);

// The nearest-neighbour tour from just beside the machining origin; a
// candidate at the place of the previous hole is dropped (the first hole
// never is).
std::vector<tgHole> HoleTour(std::vector<tgHole> candidates, CamPoint origin);

// "DRILL-3.5 * 4 Z-10".
std::string DrillStageCaption(const std::string& stageName, int holes, double endZ);

}  // namespace jv
