#pragma once
// Milling around a closed contour or a circle: the approach-point test, the
// cut of the chained contour at the approach, the circle the tool centre
// runs on, and the writer of the stage's NC lines and recorded moves.
#include <span>
#include <string>
#include <vector>

#include "cam/commands/approach_clearance.h"
#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"
#include "core/machining/nc_words.h"
#include "core/contours/contour_buffer.h"
#include "core/model/draw_base.h"

namespace jv {

// Whether the approach point suits the picked line, circle or arc: beside a
// line's span, off a circle, or within an arc's angle range (or at its
// centre).
bool IsValidApproachPoint(const jv::tgDrawBase& e, double x, double y);

// Cuts the closed chain at the point's place on its first entry: a copy of
// that entry is appended and the two share the cut, so the chain starts and
// ends there. The buffer must have room for one more entry.
void SplitContourAtStart(jv::ContourBuffer& b, double x, double y);

// The circle stage: the tool runs outside the circle when P lies on or
// beyond it, else inside, at the offset distance. Sets `circle` to the
// centre and the tool centre's radius and S on it towards P. False when
// that radius is not above 0.
bool CircleToolPath(double cx, double cy, double r, double px, double py, double offset, MillCircleValue& circle,
                    double& sx, double& sy);

// The shortest approach, from P to S, as a share of the tool diameter.
inline constexpr double kLeastApproachShare = 0.2;

// The tool centre's moves between P and S by the approach kind, without
// the contour between: in and back straight (line in), straight to E, the
// arc to S and straight back from S (arc in), or the arcs in and out with
// the straight moves to E and from T (arc in and out). The arcs turn
// counter-clockwise with `toLeft`.
std::vector<PathPiece> ApproachPath(ApproachKind kind, bool toLeft, CamPoint p, CamPoint s);

// Where a writer's drawing goes: its recorded moves, and the rapid move to
// the stage, which is drawn but not recorded. Its NC lines go to the last
// stage of the machining state.
class NcStageOutput {
 public:
  virtual ~NcStageOutput() = default;
  virtual void Move(int kind, double d1, double d2, double d3, double d4, double d5, double d6) = 0;
  virtual void Rapid(double x1, double y1, double x2, double y2) = 0;
};

// The lines every milling stage opens with: its name in brackets, the tool
// header, the absolute move to (x, y), the spindle and the coolant.
void AddMillingStageHead(const CamPageValues& page, CamState& cam, const NcWords& w, double x, double y);

// Whether (x2, y2) is written with the X and Y words of (x1, y1). An arc
// between such points, shorter than the NC resolution, would be cut as a
// full circle by a control, so the writers leave it out: no line, and the
// motion code and the tool's point stay.
bool SameXYWords(const NcWords& w, double x1, double y1, double x2, double y2);

// The NC lines of one contour entry travelled from (fromX, fromY): each its
// motion code unless it is `modal` (which then becomes it), the end point
// and, for an arc, R or I and J; an arc a control would not read as meant
// in one block takes several (ArcBlocks). None for an arc ArcBlocks leaves
// out: its ends written alike and all of it within their rounding.
std::vector<std::string> ContourEntryLines(const NcWords& w, bool arcsByRadius, const jv::tgContour& e,
                                           double fromX, double fromY, std::string& modal);
// Adds the entry's lines, the first with `suffix` after it, to the last
// stage and moves (x, y) to the entry's end; false, changing nothing, for an
// arc left out.
bool AddContourEntryLine(CamState& cam, const NcWords& w, bool arcsByRadius, const jv::tgContour& e,
                         double& x, double& y, std::string& modal, const std::string& suffix = {});
// The entry's move with the tool (101, 102 or 103) and the tool at its end.
void RecordContourEntry(const jv::tgContour& e, double toolR, NcStageOutput& out);

// More depth passes than this after the first stop the stage.
inline constexpr int kMaxFurtherPasses = 100;

// Writes the stage from the approach point P through S around the contour
// (or around cam.MillCircle) and back to P, once per depth pass; sets the
// stage name and puts the tool at P. False when the pass limit cut the
// passes short.
bool WriteContourNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                    double px, double py, double sx, double sy, bool fullCircle, NcStageOutput& out);

// One depth pass of that writer at z over the contour: the plunge at P,
// the approach to S by the page's approach kind on the side cam.ToLeft
// gives, the contour, and the exit back to P. The approach is always
// recorded, the contour and the exit when `record` is set.
void WriteContourPass(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                      CamPoint p, CamPoint s, double z, bool record, NcStageOutput& out);

}  // namespace jv
