/*
 * Gathers a pocket's outlines in one bounded buffer and writes the case of two concentric circles
 * directly as full-circle rings. The append functions fill the buffer and report when no usable
 * place is left, and the concentric test tells whether the ring writer applies; the writer repeats
 * that test and returns at once for other work. It refuses unusable sizes before adding a line,
 * then on each depth pass plunges at P, rounds the island, steps outward to the wall and returns
 * to P.
 */
#include "cam/commands/island_pocket_milling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/display/cutter_paths.h"
#include "core/geometry/geometry_helpers.h"
#include "cam/commands/open_path_milling.h"
#include "cam/nc_arc_words.h"
#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"

namespace jv {
namespace {

// Serves two tests: circle centres closer than this count as one, and a P closer than this to the
// centre gives no usable direction.
constexpr double kCentreTolerance = 0.00005;

// Full with one entry still free, so the count stops at kPocketWorkLimit.
bool Full(const jv::ContourBuffer& work) { return work.ContourCount + 1 >= jv::kContourCapacity; }

}  // namespace

bool AppendToPocketWork(jv::ContourBuffer& work, std::span<const jv::tgContour> chain) {
  for (const jv::tgContour& e : chain) {
    if (Full(work)) return false;
    work[work.ContourCount++] = e;
  }
  return !Full(work);
}

// A negative count is taken as zero before the cast, which would otherwise turn it into a huge
// number.
bool FitsPocketWork(const jv::ContourBuffer& work, size_t entries) {
  return size_t(std::max(work.ContourCount, 0)) + entries <= size_t(kPocketWorkLimit);
}

bool AppendCircleToPocketWork(jv::ContourBuffer& work, int element, double cx, double cy, double r) {
  if (Full(work)) return false;
  jv::tgContour& e = work[work.ContourCount++];
  // The slot may still hold an entry from earlier use, so it is reset before the circle's fields
  // are set.
  e = jv::tgContour{};
  e.Element = element;
  e.Kind = jv::kContourRemoved;  // the pocket commands' circle
  e.CX() = cx, e.CY() = cy, e.R() = r;
  return true;
}

bool IsConcentricCirclePair(std::span<const jv::tgContour> work) {
  return work.size() == 2 && work[0].Kind == jv::kContourRemoved && work[1].Kind == jv::kContourRemoved &&
         std::hypot(work[0].CX() - work[1].CX(), work[0].CY() - work[1].CY()) < kCentreTolerance;
}

PocketStage WriteIslandPocketNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> work,
                                CamPoint p, NcStageOutput& out) {
  PocketStage stage;
  if (!IsConcentricCirclePair(work)) return stage;
  const CamParameters& par = page.Params;
  const CamPoint c{work[0].CX(), work[0].CY()};
  const double rIn = std::min(work[0].R(), work[1].R()), rOut = std::max(work[0].R(), work[1].R());
  const double t = cam.ToolDiameter / 2, fa = par.FA;
  // The gap must exceed the tool diameter plus the allowance on both sides, which also makes
  // ringIn less than ringOut. With a 10 tool and FA 0.5, a gap of 11 is refused.
  if (std::fabs(rOut - rIn) <= 2 * fa + cam.ToolDiameter) {
    stage.message = 0xB10A;
    return stage;
  }
  const double dist = std::hypot(p.x - c.x, p.y - c.y);
  const double ux = dist < kCentreTolerance ? 1 : (p.x - c.x) / dist;
  const double uy = dist < kCentreTolerance ? 0 : (p.y - c.y) / dist;
  const double theta = std::atan2(uy, ux);
  const double ringIn = rIn + t + fa, ringOut = rOut - t - fa;
  // Written as a negated comparison so that a quotient that is not a number is refused too; a zero
  // step-over divides to infinity and ends here as well.
  if (!((ringOut - ringIn) / par.XY <= kMaxPocketPasses)) {
    stage.message = 0xB08B;
    stage.messageValue = GeneralNumberText(par.XY);
    return stage;
  }
  auto onRing = [&](double rho) { return CamPoint{c.x + rho * ux, c.y + rho * uy}; };
  // Plunging and returning at P must not cut the island, the outer wall
  // or their allowance: outside the cleared ring the tool enters on it.
  if (dist < ringIn || dist > ringOut) p = onRing(ringIn);

  const NcWords w = NcWordsOf(page, cam);
  const std::string xyFeed = FormatIntWord("F", NcWhole(par.F));
  const std::string zFeed = FormatIntWord("F", NcWhole(par.ZF));
  auto line = [&](const std::string& text) { AddStageLine(cam, text); };
  AddPocketStageHead(page, cam, p, out);
  line(w.ZMove(par.R));
  // A ring too small for the decimals has no words: it is left out, and
  // the stage says so.
  bool ringLeftOut = false;
  // A ring without blocks is not recorded either, so the recorded moves show only circles that
  // have NC lines.
  const auto ring = [&](CamPoint from, double rho, bool clockwise) {
    const std::vector<NcArcBlock> blocks = FullCircleBlocks(w, clockwise, from.x, from.y, c.x, c.y);
    ringLeftOut = ringLeftOut || blocks.empty();
    for (const NcArcBlock& arc : blocks) line(MotionCodeText(arc.Code) + arc.Words);
    if (!blocks.empty())
      out.Move(clockwise ? kMoveToolArcCw : kMoveToolArcCcw, c.x, c.y, rho, theta, theta + kTwoPi, t);
  };
  const bool complete = ForEachDepthPass(cam.StartZ, par, [&](double z, bool, bool) {
    line("G01" + w.Z(z) + zFeed);
    double rho = ringIn;
    CamPoint q = onRing(rho);
    line("G01" + w.X(q.x) + w.Y(q.y) + xyFeed);
    out.Move(kMoveFeed, p.x, p.y, q.x, q.y, 0, 0);
    ring(q, rho, true);
    // Counted from the inner ring, so that every ring lies further out
    // however small the step-over is against the radius.
    for (int k = 1; rho < ringOut; ++k) {
      // The last step is shortened to end on the outer ring. Radii 10 and 30 with a 10 tool, FA
      // 0.5 and XY 4 give rings at 15.5, 19.5, 23.5 and 24.5.
      rho = par.XY > 0 ? std::min(ringIn + k * par.XY, ringOut) : ringOut;
      const CamPoint next = onRing(rho);
      line("G01" + w.X(next.x) + w.Y(next.y));
      out.Move(kMoveFeed, q.x, q.y, next.x, next.y, 0, 0);
      ring(next, rho, false);
      q = next;
    }
    // P and the start of each ring lie on one ray from the centre, so this return crosses only the
    // ring just cleared, and the next pass plunges at P again.
    line("G01" + w.X(p.x) + w.Y(p.y));
  });
  if (!complete)
    stage.message = 0xB049;
  else if (ringLeftOut)
    stage.message = 0xB10B;
  line("G00" + w.Z(par.IZ));
  AddStageFoot(cam, page.ToolFooter);
  cam.ToolPosition = p;
  stage.written = true;
  return stage;
}

}  // namespace jv
