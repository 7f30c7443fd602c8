#include "cam/commands/drilling.h"

#include <cmath>
#include <string>

#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/draw_base.h"
#include "core/model/element_store.h"
#include "platform/text/cp932.h"

namespace jv {

namespace {

constexpr double kSameRadius = 0.00005;
constexpr double kSameHole = 0.00005;
// The tour starts just beside the origin.
constexpr double kTourStartOffset = 0.005;

bool CycleHasQWord(int cycleTag) { return cycleTag == 73 || cycleTag == 83; }

}  // namespace

void WriteDrillNc(const CamPageValues& page, int cycleTag, CamState& cam, NcStageOutput& out) {
  const NcWords w = NcWordsOf(page, cam);
  const CamParameters& p = page.Params;
  const double toolR = p.Diameter / 2;
  const std::string feed = FormatIntWord("F", NcWhole(p.ZF));
  cam.StageName = ToolStageName("DRILL-", p.Diameter);
  AddStageHead(cam, cam.StageName, page.ToolHeader);
  for (std::size_t i = 0; i < cam.Holes.size(); ++i) {
    const tgHole& h = cam.Holes[i];
    if (i == 0) {
      AddStageLine(cam, "G90G00" + w.X(h.x) + w.Y(h.y));
      AddStageLine(cam, FormatIntWord("M03S", NcWhole(p.S)));
      if (page.CoolantTag != 0) AddStageLine(cam, page.CoolantCaption);
      if (cycleTag != kNoDrillCycle) {
        // The cycle starts from the retract height and, by G98, returns to
        // it after each hole and after G80, whatever a control's default.
        AddStageLine(cam, "G00" + w.Z(p.IZ));
        const std::string q = CycleHasQWord(cycleTag) ? "Q" + w.Number(p.Q) : std::string();
        AddStageLine(cam, "G98G" + std::to_string(cycleTag) + w.R(p.R) + w.Z(p.EZ) + q + feed);
      }
    } else {
      AddStageLine(cam, w.X(h.x) + w.Y(h.y));
    }
    if (cycleTag == kNoDrillCycle) {
      AddStageLine(cam, w.ZMove(p.R));
      AddStageLine(cam, "G01" + w.Z(p.EZ) + feed);
      AddStageLine(cam, "G00" + w.Z(p.IZ));
    }
    // The leg to the first hole belongs to the link between stages, which
    // the display draws itself; it is shown now but not recorded.
    if (i == 0)
      out.Rapid(cam.ToolPosition.x, cam.ToolPosition.y, h.x, h.y);
    else
      out.Move(0, cam.ToolPosition.x, cam.ToolPosition.y, h.x, h.y, 0, 0);
    out.Move(100, h.x, h.y, toolR, 0, 0, 0);
    cam.ToolPosition = {h.x, h.y};
  }
  if (cycleTag != kNoDrillCycle) AddStageLine(cam, "G80");
  AddStageFoot(cam, page.ToolFooter);
}

std::vector<tgHole> LikeHoleCandidates(const jv::Drawing& d, int picked, const HoleArea& area) {
  std::vector<tgHole> out;
  if (picked < 0 || picked >= int(d.Elements.size())) return out;
  const jv::tgDrawBase& p = d.Elements[picked];
  if (p.Type != jv::kCircle && p.Type != jv::kSymbol) return out;
  const std::string file =
      p.Type == jv::kSymbol ? jv::Cp932AsciiUpper(jv::GetElementString(d, p.Text1)) : std::string();
  for (const jv::tgDrawBase& e : d.Elements) {
    if (e.Deleted || e.Page != d.CurrentPage || e.Layer != d.CurrentLayer) continue;
    if (e.Type != p.Type || e.Color != p.Color || e.LineType != p.LineType) continue;
    if (p.Type == jv::kCircle && std::abs(e.R(2) - p.R(2)) > kSameRadius) continue;
    if (p.Type == jv::kSymbol && jv::Cp932AsciiUpper(jv::GetElementString(d, e.Text1)) != file) continue;
    const double x = e.R(0), y = e.R(1);
    if (x < area.XMin || x > area.XMax || y < area.YMin || y > area.YMax) continue;
    out.push_back({1, x, y});
  }
  return out;
}

std::vector<tgHole> HoleTour(std::vector<tgHole> candidates, CamPoint origin) {
  std::vector<tgHole> holes;
  double rx = origin.x + kTourStartOffset, ry = origin.y + kTourStartOffset;
  for (;;) {
    // The nearest, the first in candidate order among equally near ones.
    // Every pass places or drops one candidate, so the tour ends; there is
    // no distance limit, so far holes are drilled too.
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < int(candidates.size()); ++i) {
      if (candidates[i].Flag != 1) continue;
      const double dist = jv::PointDistance(rx, ry, candidates[i].x, candidates[i].y);
      if (best < 0 || dist < bestDistance) best = i, bestDistance = dist;
    }
    if (best < 0) return holes;
    tgHole& c = candidates[best];
    c.Flag = 0;
    // Only a hole already drilled makes a duplicate; the start point is none.
    if (!holes.empty() && bestDistance <= kSameHole) continue;
    holes.push_back({0, c.x, c.y});
    rx = c.x, ry = c.y;
  }
}

std::string DrillStageCaption(const std::string& stageName, int holes, double endZ) {
  return stageName + " * " + std::to_string(holes) + " Z" + GeneralNumberText(endZ);
}

}  // namespace jv
