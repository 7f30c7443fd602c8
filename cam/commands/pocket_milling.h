#pragma once
// Pocket machining: the contours of the work buffer cleared inside, level by
// level, along a tool path the geometry kernel computes (rings parallel to
// the contour, or zigzag passes), leaving the finishing allowance on every
// wall and island.
#include <functional>
#include <span>
#include <string>

#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"
#include "cam/commands/contour_milling.h"
#include "core/contours/contour_buffer.h"
#include "geometry/base/ptr_list.h"
#include "geometry/toolpath/tool_path.h"
#include "geometry/toolpath/tool_path_options.h"

namespace jv {

// A kernel pocket routine: fills the path for the regions; 1 on success.
using PocketRoutine = std::function<int(PtrList* regions, ToolPathOptions* options, ToolPath* path)>;

// The two pocket routines the stage writer asks for its tool path. Empty
// routines give no path (the pocket then fails as the kernel would).
struct PocketKernel {
  PocketRoutine contourParallel;
  PocketRoutine zigzag;
};

// The kernel's own routines.
PocketKernel KernelPockets();

// The routines the drawing window's pocket commands use: the kernel's,
// unless a test stands in for them.
PocketKernel& WindowPocketKernel();

// The regions inside the boundary curves (with the islands the nesting
// finds among them) shrunk by |distance|; with island curves too, the
// composed regions with their islands grown by distance + extra, then
// shrunk by |distance|; island curves alone give their regions grown by
// extra. Null lists count as empty. Null when no region is left; the
// result is the caller's (a list of ContourSet).
PtrList* BuildPocketRegions(PtrList* boundaryCurves, PtrList* islandCurves, double distance, double extra,
                            PtrList* excludedCurves, double excludedDistance, double gap);

// The first valid plunge point of the path; false, x and y unchanged, when
// there is none.
bool FindPocketStart(const ToolPath& path, double& x, double& y);

// How a pocket stage came out: written (the message then tells that the
// levels were cut short, 0xB049, or that a ring too small for the decimals
// was left out, 0xB10B) or not written and to be dropped, with the message
// that says why.
// More rings or passes than this make a program the NC editor cannot show
// nor the kernel build in reasonable time: such a pocket is refused with
// message 0xB08B naming the step-over.
constexpr double kMaxPocketPasses = 10000;

struct PocketStage {
  bool written = false;
  int message = 0;
  std::string messageValue;  // shown after the message's text
  // A written stage that leaves a place uncut where the tool has room: its
  // message (0xB08E) and that place, shown after the first message.
  int leftOutMessage = 0;
  std::string leftOutValue;
  // A picked island that adds nothing to what stays (0xB10C) and a place
  // on it, said beside the others.
  int addsNothingMessage = 0;
  std::string addsNothingValue;
};

// Said, each followed by a place, where the outlines cross (0xB08C, the
// pocket is refused), where the tool has room though the offset gave no
// region (0xB08D, refused), and where the offset or the tool path left a
// part of the pocket the tool reaches out (0xB08E, the rest is cut).
inline constexpr int kOutlinesCrossText = 0xB08C;
inline constexpr int kPocketOffsetFailedText = 0xB08D;
inline constexpr int kPartLeftOutText = 0xB08E;
// Said, followed by a point of it, of an island that does not lie inside
// the outline: the pocket is refused.
inline constexpr int kIslandOutsideText = 0xB08F;
// Said, followed by a point of it, of a picked island left out as adding
// nothing to the material that stays: the pocket is cut without it.
inline constexpr int kIslandAddsNothingText = 0xB10C;
// Said, followed by a place on it, of a cutting move that would come
// nearer a wall or an island than the tool radius (less the rounding of
// the decimals) on a path built twice: the pocket is refused.
inline constexpr int kPocketGougeText = 0xB09F;

// A place in a message: its coordinates to the thousandth.
std::string PlaceText(CamPoint p);

// The lines every pocket stage opens with, the tool drawn from where it
// stood to P and recorded at P, where it then stands.
void AddPocketStageHead(const CamPageValues& page, CamState& cam, CamPoint p, NcStageOutput& out);

// Writes the pocket of the work buffer's contours, entered at P (moved to
// the path's first plunge), into the last stage; the tool ends at the
// stage's start. `contourParallel` chooses rings, else zigzag passes.
PocketStage WritePocketNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> work,
                          CamPoint p, bool contourParallel, const PocketKernel& kernel, NcStageOutput& out);

}  // namespace jv
