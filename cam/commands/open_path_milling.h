#pragma once
// Milling along an open chain offset to a side, along a chain with the tool
// centre on it (line cut), and along a path of clicked points (mouse mill):
// the writers of their stages' NC lines and recorded moves.
#include <functional>
#include <span>

#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"
#include "cam/commands/contour_milling.h"
#include "core/contours/contour_buffer.h"

namespace jv {

// Runs pass(z, first, last) once per depth pass from startZ down by the
// depth step to the end Z. A step that lands on or below the end Z at four
// decimals goes to the end Z exactly, so a remainder of a few
// hundred-thousandths makes no extra pass. False when the pass limit cut
// the passes short.
bool ForEachDepthPass(double startZ, const CamParameters& par,
                      const std::function<void(double z, bool first, bool last)>& pass);

// From B to the start of the offset contour, along it, on to E, once per
// depth pass; the tool ends at E. The contour must not be empty.
bool WriteOpenContourNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                        double bx, double by, double ex, double ey, NcStageOutput& out);

// The tool centre along the contour once per depth pass; a closed one is
// cut again from its start without lifting. The tool ends at the contour's
// end. The contour must not be empty.
bool WriteLineCutNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                    bool closed, NcStageOutput& out);

// The tool centre through the points of the hole list once per depth pass,
// a flagged point reached by a rapid move. The tool ends at the last
// point. The hole list must not be empty.
bool WriteMouseMillNc(const CamPageValues& page, CamState& cam, NcStageOutput& out);

}  // namespace jv
