#pragma once
// Z-level milling: a closed contour cut at depth levels whose offset follows
// a wall profile drawn beside it, a line or an arc of at most a quarter
// circle read as a side view. The profile check and the stage writer.
#include <functional>
#include <span>

#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"
#include "cam/commands/contour_milling.h"
#include "core/contours/contour_buffer.h"
#include "core/model/draw_base.h"

namespace jv {

// 0 when the line or arc can be a wall profile, else the id of the message
// that refuses it: 0xB118 a horizontal line, 0xB119 an arc over a quarter
// circle, 0xB11A an arc across a quadrant boundary. -1 for other elements.
int ZLevelProfileRefusal(const jv::tgDrawBase& profile);

// The most levels one Z-level stage cuts: every level is an offset and a
// pass around the contour.
inline constexpr int kMaxZLevels = 1000;

// Why the accepted profile cannot be cut at the depth step with the tool
// radius, before anything is written: text 0xB141 when it needs more than
// kMaxZLevels levels, 0xB142 when the wall moves the contour (with the tool
// radius) farther than an offset goes; 0 when it can. The value and the
// limit go with the text.
struct ZLevelBound {
  int text = 0;
  double value = 0, limit = 0;
};
ZLevelBound ZLevelPastBounds(const jv::tgDrawBase& profile, double depthStep, double toolRadius);

// One level: one pass of the closed-contour writer over the contour at z,
// approached from P at S, recorded in full.
void WriteZLevelPath(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                     CamPoint p, CamPoint s, double z, NcStageOutput& out);

// Offsets the buffer to its left by the distance; false when it failed.
using ContourOffset = std::function<bool(jv::ContourBuffer&, double distance)>;

struct ZLevelStage {
  bool finished = false;  // false: the offset failed before the first level, or a level was refused
  double lastZ = 0;       // the depth the caption gives
  int refusal = 0;        // the text that refuses the stage, 0 for none
};

// The approach to a level, or the exit from it, would cut into the wall.
inline constexpr int kZLevelApproachCutsText = 0xB11C;

// Writes the stage into the last stage from the buffer, a closed chain cut
// at P as the closed-contour command cuts it, and an accepted profile: the
// head, then one level per depth step from the profile's top down to its
// bottom, the contour offset by the tool radius plus the profile's
// distance from its top at each level, then the retract and the tool
// footer. Each level is entered as the closed-contour command enters its
// path (EnterPathFrom): where the approach or the exit would come nearer
// the wall at that level (the contour as drawn, moved by the profile) than
// the tool radius, the stage is refused with kZLevelApproachCutsText. When
// the offset fails the stage ends after the last level written; before the
// first level it is left unfinished for the caller to drop. The tool ends
// at P.
ZLevelStage WriteZLevelNc(const CamPageValues& page, CamState& cam, jv::ContourBuffer& buffer,
                          const jv::tgDrawBase& profile, CamPoint p, const ContourOffset& offset,
                          NcStageOutput& out);

}  // namespace jv
