/*
 * Writes the NC lines of three kinds of milling stage and hands their moves to the stage output.
 * Each writer builds a StageStart, writes the stage head, lets ForEachDepthPass call its pass body
 * once per depth, and ends with Finish. StageStart reads the tool position the previous stage left
 * and Finish replaces it, so the two must stay in that order. When the pass limit stops the
 * descent, the stage is still finished and the writer returns false.
 */
#include "cam/commands/open_path_milling.h"

#include <cmath>
#include <string>

#include "core/geometry/rounding.h"
#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"

namespace jv {
namespace {

// Half a unit of the fourth decimal. A depth this close to the end Z counts as reached even where
// rounding puts the two on different fourth decimals, as with -5.00002 and -5.00006.
constexpr double kDepthTolerance = 0.00005;

struct PathPoint {
  double x = 0, y = 0;
};

// Reads the front entry, so an empty contour is undefined behaviour here; callers must check
// first.
PathPoint StartOf(std::span<const jv::tgContour> contour) {
  PathPoint p;
  jv::EntryStart(contour.front(), p.x, p.y);
  return p;
}

PathPoint EndOf(std::span<const jv::tgContour> contour) {
  PathPoint p;
  jv::EntryEnd(contour.back(), p.x, p.y);
  return p;
}

// What every writer here starts a stage with: the name, the unrecorded
// rapid from where the tool stands, the tool at the start and the head.
struct StageStart {
  // The feed words are built once, as whole numbers, and reused by every pass: zDown from ZF for
  // going down, xyFeed from F for cutting across.
  StageStart(const CamPageValues& page, CamState& cam, NcStageOutput& out, PathPoint start)
      : w(NcWordsOf(page, cam)), toolR(cam.ToolDiameter / 2),
        zDown(FormatIntWord("F", NcWhole(page.Params.ZF))),
        xyFeed(FormatIntWord("F", NcWhole(page.Params.F))) {
    cam.StageName = ToolStageName("MILL-", cam.ToolDiameter);
    out.Rapid(cam.ToolPosition.x, cam.ToolPosition.y, start.x, start.y);
  }
  // Up to the retract height and across to the pass's start point.
  void Retract(const CamPageValues& page, CamState& cam, PathPoint to) const {
    // The lift has to come before the XY line, or the tool would cross the work at cutting depth.
    // The XY line has no G word and relies on the G00 above it.
    AddStageLine(cam, "G00" + w.Z(page.Params.IZ));
    AddStageLine(cam, w.X(to.x) + w.Y(to.y));
  }
  // The last retract, the tool footer, and the tool left at the path's end.
  void Finish(const CamPageValues& page, CamState& cam, PathPoint end) const {
    AddStageLine(cam, "G00" + w.Z(page.Params.IZ));
    AddStageFoot(cam, page.ToolFooter);
    cam.ToolPosition = {end.x, end.y};
  }
  const NcWords w;
  const double toolR;
  const std::string zDown, xyFeed;
};

}  // namespace

// From 0 with a step of 3 to an end Z of -8 the passes run at -3, -6 and -8, as -9 would
// overshoot. An end Z at or above the start gives one pass at the end Z. A step of zero never gets
// down, and the pass limit ends the loop.
bool ForEachDepthPass(double startZ, const CamParameters& par,
                      const std::function<void(double z, bool first, bool last)>& pass) {
  double z = startZ;
  int further = 0;
  for (bool first = true;; first = false) {
    z -= par.Q;
    if (RoundTo4Decimals(z) <= RoundTo4Decimals(par.EZ)) z = par.EZ;
    const bool reached = std::fabs(z - par.EZ) < kDepthTolerance;
    // The pass is told beforehand that it is the last, by depth or by limit, so that it can leave
    // out the return to the start. With a limit of 2, three passes run and the third is the last.
    pass(z, first, reached || further == kMaxFurtherPasses);
    if (reached) return true;
    if (++further > kMaxFurtherPasses) return false;
  }
}

bool WriteOpenContourNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                        double bx, double by, double ex, double ey, NcStageOutput& out) {
  const PathPoint b{bx, by}, e{ex, ey}, z0 = StartOf(contour), zn = EndOf(contour);
  // The rapid to B is recorded as well as drawn.
  out.Move(0, cam.ToolPosition.x, cam.ToolPosition.y, b.x, b.y, 0, 0);
  StageStart s(page, cam, out, b);
  out.Move(100, b.x, b.y, s.toolR, 0, 0, 0);
  AddMillingStageHead(page, cam, s.w, b.x, b.y);
  const CamParameters& par = page.Params;
  const bool complete = ForEachDepthPass(cam.StartZ, par, [&](double z, bool first, bool last) {
    AddStageLine(cam, s.w.ZMove(par.R));
    AddStageLine(cam, "G01" + s.w.Z(z) + s.zDown);
    // G01 still holds from the depth line, but the feed must be given again in each pass, because
    // that line set the slower or faster Z feed.
    AddStageLine(cam, s.w.X(z0.x) + s.w.Y(z0.y) + s.xyFeed);
    if (first) {
      out.Move(1, b.x, b.y, z0.x, z0.y, 0, 0);
      out.Move(100, z0.x, z0.y, s.toolR, 0, 0, 0);
    }
    // The motion code and position in force after the line to the contour's start; both begin
    // afresh in each pass.
    std::string modal = "G01";
    PathPoint cur = z0;
    for (const jv::tgContour& entry : contour) {
      AddContourEntryLine(cam, s.w, page.ArcsByRadius, entry, cur.x, cur.y, modal);
      if (first) RecordContourEntry(entry, s.toolR, out);
    }
    // G01 is written out because the contour may have ended on an arc, whose motion code would
    // still hold.
    AddStageLine(cam, "G01" + s.w.X(e.x) + s.w.Y(e.y));
    if (first) {
      out.Move(100, e.x, e.y, s.toolR, 0, 0, 0);
      out.Move(1, zn.x, zn.y, e.x, e.y, 0, 0);
    }
    // Finish lifts the tool after the last pass, so going back to B would be a wasted move.
    if (last) return;
    s.Retract(page, cam, {b.x, b.y});
    if (first) out.Move(0, e.x, e.y, b.x, b.y, 0, 0);
  });
  s.Finish(page, cam, {e.x, e.y});
  return complete;
}

bool WriteLineCutNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                    bool closed, NcStageOutput& out) {
  const PathPoint z0 = StartOf(contour), zn = EndOf(contour);
  StageStart s(page, cam, out, z0);
  out.Move(100, z0.x, z0.y, s.toolR, 0, 0, 0);
  AddMillingStageHead(page, cam, s.w, z0.x, z0.y);
  const CamParameters& par = page.Params;
  // Written once, ahead of the passes: a closed chain steps from depth to depth without lifting,
  // and an open one repeats it after its own retract.
  AddStageLine(cam, s.w.ZMove(par.R));
  const bool complete = ForEachDepthPass(cam.StartZ, par, [&](double z, bool first, bool last) {
    AddStageLine(cam, "G01" + s.w.Z(z) + s.zDown);
    std::string modal = "G01";
    PathPoint cur = z0;
    bool feedDue = true;  // on the first line written
    for (const jv::tgContour& entry : contour) {
      // An entry that writes no line leaves the feed due, so the next one carries it.
      if (AddContourEntryLine(cam, s.w, page.ArcsByRadius, entry, cur.x, cur.y, modal,
                              feedDue ? s.xyFeed : std::string()))
        feedDue = false;
      if (first) RecordContourEntry(entry, s.toolR, out);
    }
    // A closed chain goes on from where it ended, which is its start.
    if (closed || last) return;
    s.Retract(page, cam, {z0.x, z0.y});
    AddStageLine(cam, s.w.ZMove(par.R));
    if (first) out.Move(0, zn.x, zn.y, z0.x, z0.y, 0, 0);
  });
  s.Finish(page, cam, {zn.x, zn.y});
  return complete;
}

bool WriteMouseMillNc(const CamPageValues& page, CamState& cam, NcStageOutput& out) {
  // A copy, so p0 and pn refer to this list and not to the one in the CAM state.
  const std::vector<tgHole> path = cam.Holes;
  const tgHole& p0 = path.front();
  const tgHole& pn = path.back();
  StageStart s(page, cam, out, {p0.x, p0.y});
  out.Move(100, p0.x, p0.y, s.toolR, 0, 0, 0);
  AddMillingStageHead(page, cam, s.w, p0.x, p0.y);
  const CamParameters& par = page.Params;
  const bool complete = ForEachDepthPass(cam.StartZ, par, [&](double z, bool first, bool last) {
    AddStageLine(cam, s.w.ZMove(par.R));
    AddStageLine(cam, "G01" + s.w.Z(z) + s.zDown);
    bool rapid = false;  // the depth move was a feed move
    for (size_t i = 1; i < path.size(); ++i) {
      const bool legRapid = path[i].Flag != 0;
      // A G word is written only where the motion changes: legs flagged 0, 1, 1, 0 get none, G00,
      // none, G01. The first point's own flag is not read, and a path of one point only goes down
      // and up.
      std::string line = legRapid == rapid ? std::string() : legRapid ? "G00" : "G01";
      line += s.w.X(path[i].x) + s.w.Y(path[i].y);
      // The first leg carries the XY feed even when it is a rapid one.
      AddStageLine(cam, i == 1 ? line + s.xyFeed : line);
      rapid = legRapid;
      // Given to the output in every pass, unlike the contour writers, which record their cuts in
      // the first pass only.
      out.Move(legRapid ? 1000 : 1001, path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, s.toolR, 0);
    }
    if (last) return;
    s.Retract(page, cam, {p0.x, p0.y});
    if (first) out.Move(0, pn.x, pn.y, p0.x, p0.y, 0, 0);
  });
  s.Finish(page, cam, {pn.x, pn.y});
  return complete;
}

}  // namespace jv
