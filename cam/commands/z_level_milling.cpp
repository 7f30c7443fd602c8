#include "cam/commands/z_level_milling.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "cam/commands/approach_entry.h"
#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"
#include "core/contours/contour_offset.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

constexpr double kFlat = 0.00005;
constexpr double kFar = 1000;  // the horizontal line's length to the wall

// The quarter of the circle an arc lies in (0 to 3, counter-clockwise from
// the right), tested in that order; none when it crosses a boundary.
std::optional<int> ArcQuadrant(double a1, double a2) {
  const double p1 = jv::RadToPseudoAngle(a1), p2 = jv::RadToPseudoAngle(a2);
  if (p2 <= 1) return 0;
  if (p1 >= 1 && p2 <= 2) return 1;
  if (p1 >= 2 && p2 <= 3) return 2;
  if (p1 >= 3 && (p2 <= 4 || p2 == 0)) return 3;
  return std::nullopt;
}

// The profile moved up so that its top lies at height 0; the wall's
// horizontal place at any depth down to the bottom.
class WallProfile {
 public:
  explicit WallProfile(const jv::tgDrawBase& e) : line_(e.Type == jv::kLine) {
    for (int i = 0; i < 5; ++i) v_[i] = e.R(i);
    if (line_) {
      if (v_[1] < v_[3]) {  // the top first
        std::swap(v_[0], v_[2]);
        std::swap(v_[1], v_[3]);
      }
      v_[3] -= v_[1];
      v_[1] = 0;
      topX_ = v_[0];
      bottom_ = v_[3];
      return;
    }
    const int q = ArcQuadrant(v_[3], v_[4]).value_or(0);
    rightSide_ = q == 0 || q == 3;
    // On the right side the arc rises counter-clockwise, on the left it falls.
    const double topAngle = rightSide_ ? v_[4] : v_[3], bottomAngle = rightSide_ ? v_[3] : v_[4];
    const double topY = v_[1] + v_[2] * std::sin(topAngle);
    topX_ = v_[0] + v_[2] * std::cos(topAngle);
    bottom_ = v_[1] + v_[2] * std::sin(bottomAngle) - topY;
    v_[1] -= topY;
  }
  double TopX() const { return topX_; }
  double Bottom() const { return bottom_; }

  // The wall's x at depth z, none where the horizontal line misses the
  // profile.
  std::optional<double> WallX(double z) const {
    double x = 0, y = 0;
    if (line_) {
      if (!jv::IntersectLines(0, z, kFar, z, v_[0], v_[1], v_[2], v_[3], x, y)) return std::nullopt;
      if (!jv::ProjectsOnSegment(v_[0], v_[1], v_[2], v_[3], x, y)) return std::nullopt;
      return x;
    }
    // Towards the circle from outside the wall: the first point met is on
    // the wall's side.
    double x2 = 0, y2 = 0;
    if (!jv::IntersectLineCircle(0, z, rightSide_ ? -kFar : kFar, z, v_[0], v_[1], v_[2], x, y, x2, y2))
      return std::nullopt;
    // The bottom level lies on the arc's end: its bounds count as inside.
    if (!jv::AngleInArcTolerant(v_[0], v_[1], v_[3], v_[4], x, y)) return std::nullopt;
    return x;
  }

 private:
  bool line_;
  double v_[5] = {};  // a line's x1, y1, x2, y2; an arc's centre, radius and angles
  double topX_ = 0, bottom_ = 0;
  bool rightSide_ = true;
};

}  // namespace

int ZLevelProfileRefusal(const jv::tgDrawBase& profile) {
  if (profile.Type == jv::kLine) return std::fabs(profile.R(1) - profile.R(3)) < kFlat ? 0xB118 : 0;
  if (profile.Type != jv::kArc) return -1;
  if (std::fabs(profile.R(4) - profile.R(3)) > std::numbers::pi / 2) return 0xB119;
  return ArcQuadrant(profile.R(3), profile.R(4)) ? 0 : 0xB11A;
}

ZLevelBound ZLevelPastBounds(const jv::tgDrawBase& profile, double depthStep, double toolRadius) {
  const WallProfile wall(profile);
  const double levels = std::ceil(std::fabs(wall.Bottom()) / depthStep);
  if (!(levels <= kMaxZLevels)) return {0xB141, levels, double(kMaxZLevels)};
  // The profile runs one way between its ends (a line, or an arc inside a
  // quadrant): the wall moves as far as its ends lie apart.
  double x1 = profile.R(0), x2 = profile.R(2);
  if (profile.Type == jv::kArc) {
    x1 = profile.R(0) + profile.R(2) * std::cos(profile.R(3));
    x2 = profile.R(0) + profile.R(2) * std::cos(profile.R(4));
  }
  const double distance = std::fabs(x2 - x1) + toolRadius;
  if (!(distance <= jv::kOffsetDistanceLimit)) return {0xB142, distance, jv::kOffsetDistanceLimit};
  return {};
}

void WriteZLevelPath(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                     CamPoint p, CamPoint s, double z, NcStageOutput& out) {
  WriteContourPass(page, cam, contour, p, s, z, true, out);
}

ZLevelStage WriteZLevelNc(const CamPageValues& page, CamState& cam, jv::ContourBuffer& buffer,
                          const jv::tgDrawBase& profile, CamPoint p, const ContourOffset& offset,
                          NcStageOutput& out) {
  const NcWords w = NcWordsOf(page, cam);
  const CamParameters& par = page.Params;
  cam.StageName = ToolStageName("MILL-", par.Diameter);
  out.Rapid(cam.ToolPosition.x, cam.ToolPosition.y, p.x, p.y);
  out.Move(100, p.x, p.y, cam.ToolDiameter / 2, 0, 0, 0);
  cam.ToolPosition = p;
  AddMillingStageHead(page, cam, w, p.x, p.y);
  AddStageLine(cam, w.ZMove(par.R));

  ZLevelStage stage;
  const WallProfile wall(profile);
  // The contour as drawn, and the place on it beside P, before the offsets.
  const std::vector<jv::tgContour> walls(buffer.Entries.begin(),
                                         buffer.Entries.begin() + std::clamp(buffer.ContourCount, 0, kContourCapacity));
  CamPoint picked;
  jv::ContourStartPoint(buffer, picked.x, picked.y);
  const double toolRadius = cam.ToolDiameter / 2;
  // A contour that cannot take the tool radius would be cut on the drawn
  // line, into the wall.
  if (!offset(buffer, toolRadius)) return stage;
  double wallX = wall.TopX();
  const double bottom = wall.Bottom();
  double z = 0;
  bool levels = false, cutShort = false;
  // ZLevelPastBounds keeps the levels to the most (the rounding of the
  // steps may add one a hair above the bottom); the count keeps the loop to
  // it whatever the numbers.
  int levelsLeft = kMaxZLevels + 1;
  do {
    z -= par.Q;
    if (z <= bottom) z = bottom;
    const std::optional<double> x = wall.WallX(z);
    if (!x) continue;  // the level is left out
    // A step too small for the offset is kept for the next level.
    const double step = std::fabs(*x - wallX);
    if (step >= jv::kOffsetEps) {
      // Once the contour cannot follow the wall the deeper levels cannot
      // either.
      if (!offset(buffer, step)) {
        if (!levels) return stage;
        cutShort = true;
        break;
      }
      wallX = *x;
    }
    // At this level the wall stands off the drawn contour by the profile's
    // distance from its top: the approach keeps the tool radius from it.
    const double clearance = toolRadius + std::fabs(wallX - wall.TopX());
    if (!EnterPathFrom(buffer, picked, clearance, {page.Approach, cam.ToLeft, p, walls, clearance})) {
      stage.refusal = kZLevelApproachCutsText;
      return stage;
    }
    CamPoint s;
    jv::ContourStartPoint(buffer, s.x, s.y);
    WriteZLevelPath(page, cam, {buffer.Entries.data(), size_t(buffer.ContourCount)}, p, s, z, out);
    levels = true;
    stage.lastZ = z;
  } while (z != bottom && --levelsLeft > 0);
  if (!cutShort) stage.lastZ = z;
  AddStageLine(cam, "G00" + w.Z(par.IZ));
  AddStageFoot(cam, page.ToolFooter);
  stage.finished = true;
  return stage;
}

}  // namespace jv
