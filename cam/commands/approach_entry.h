#pragma once
// Where the tool enters the path that is cut around a closed contour. The
// offset that makes the path cuts away the loops its pieces form; where the
// piece beside the pick is one of them, the path starts wherever the kept
// loop begins, which can lie across the contour from the approach point.
// The approach and the exit are judged against the path as it is cut: such
// a path is started again at its point nearest the pick (where the piece
// beside the pick was, or what is left nearest to it), when they keep
// clear of the walls from there.
#include <span>

#include "cam/commands/approach_clearance.h"
#include "core/contours/contour_buffer.h"
#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"

namespace jv {

// The point of the closed path nearest to p: its entry and its share along
// it (0 to 1).
struct PathPlace {
  int entry = 0;
  double share = 0;
  CamPoint point;
};
PathPlace NearestPathPlace(const ContourBuffer& path, CamPoint p);

// Starts the closed path at the place: its entries turned round to begin
// with the place's entry, that entry cut there and its first part moved to
// the end. False, the path unchanged, when there is no room for the part.
bool RestartPathAt(ContourBuffer& path, const PathPlace& place);

// The tool's way from p onto the path: the approach kind and side, the
// walls and the clearance it keeps from them.
struct ApproachWay {
  ApproachKind kind = ApproachKind::LineIn;
  bool toLeft = true;
  CamPoint p;
  std::span<const tgContour> walls;
  double clearance = 0;
};

// Whether the approach to s and the exit back keep the clearance (less the
// tolerance) from every wall.
bool ApproachClears(const ApproachWay& way, CamPoint s);

// Leaves the path as it is while it starts beside the picked place (at
// `offset` from it); else starts it at its point nearest the picked place
// when the approach to that point clears the walls. True when the path
// then starts where the approach clears them.
bool EnterPathFrom(ContourBuffer& path, CamPoint picked, double offset, const ApproachWay& way);

}  // namespace jv
