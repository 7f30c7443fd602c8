// The last check of a pocket's moves against what stays: a move that comes
// nearer a wall or an island than it keeps, or that runs inside an island
// or outside the outline, is found, and the place given lies on it; moves
// that keep clear pass, a run of them measured from its first point only.
#include "cam/commands/pocket_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/entry_geometry.h"
#include "stage_output_double.h"
#include "tests/pi.h"

namespace {

using GuardEntries = std::vector<jv::tgContour>;
using jv::CamPoint;
using jv::PocketCut;

// The outline (0,0)-(50,40), the square island (20,10)-(30,20) and a
// picked circle of radius 3 at (40,30), as the pocket's region has them.
GuardEntries GuardedWalls() {
  GuardEntries e;
  const auto square = [&](double x0, double y0, double x1, double y1, bool clockwise) {
    const CamPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k) {
      const CamPoint a = p[clockwise ? (4 - k) % 4 : k], b = p[clockwise ? 3 - k : (k + 1) % 4];
      e.push_back(stage_test::LineEntry(a.x, a.y, b.x, b.y));
    }
  };
  square(0, 0, 50, 40, false);
  square(20, 10, 30, 20, true);
  jv::tgContour circle;
  circle.Kind = jv::kContourRemoved;
  circle.CX() = 40, circle.CY() = 30, circle.R() = 3;
  e.push_back(circle);
  return e;
}

constexpr double kKeep = 1.5;

PocketCut Plunge(double x, double y) { return {{x, y}, {x, y}}; }
PocketCut Straight(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y1}}; }
// About (cx, cy) from angle a0 by `turn` radians, counter-clockwise where
// positive; the end may lie at another radius (a spiral).
PocketCut Arc(double cx, double cy, double r, double a0, double turn, double endRadius = 0) {
  const double r1 = endRadius > 0 ? endRadius : r;
  return {{cx + r * std::cos(a0), cy + r * std::sin(a0)},
          {cx + r1 * std::cos(a0 + turn), cy + r1 * std::sin(a0 + turn)},
          {cx, cy},
          turn < 0 ? -1 : 1,
          std::fabs(turn)};
}

struct GougeRow {
  std::string name;
  std::vector<PocketCut> cuts;
  bool found;
};
void PrintTo(const GougeRow& r, std::ostream* os) { *os << r.name; }

class PocketGouge : public testing::TestWithParam<GougeRow> {};

TEST_P(PocketGouge, IsFoundWhereAMoveComesTooNearOrRunsOutsideTheMaterial) {
  const GougeRow& r = GetParam();
  const GuardEntries walls = GuardedWalls();
  const std::optional<CamPoint> at = jv::FindPocketGouge(walls, r.cuts, kKeep);
  ASSERT_EQ(at.has_value(), r.found) << (at ? std::to_string(at->x) + " " + std::to_string(at->y) : "");
  if (!at) return;
  // The place lies on one of the moves.
  double least = HUGE_VAL;
  for (const PocketCut& c : r.cuts) {
    jv::tgContour e = stage_test::LineEntry(c.from.x, c.from.y, c.to.x, c.to.y);
    if (c.turn != 0) {
      e.Kind = jv::kContourCounterClockwise;
      const double a = std::atan2((c.turn > 0 ? c.from : c.to).y - c.centre.y, (c.turn > 0 ? c.from : c.to).x - c.centre.x);
      e.CX() = c.centre.x, e.CY() = c.centre.y, e.R() = std::hypot(c.from.x - c.centre.x, c.from.y - c.centre.y);
      e.StartAngle() = a, e.EndAngle() = a + c.sweep;
    }
    least = std::min(least, c.from.x == c.to.x && c.from.y == c.to.y && c.turn == 0
                                ? std::hypot(at->x - c.from.x, at->y - c.from.y)
                                : jv::DistanceToEntry(e, at->x, at->y));
  }
  EXPECT_LT(least, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Pockets, PocketGouge,
    testing::Values(
        // a run round the island two from it, in and out of a corner arc
        GougeRow{"RunKeepingClear",
                 {Plunge(18, 8), Straight(18, 8, 30, 8), Arc(30, 10, 2, -kPi / 2, kPi / 2), Straight(32, 10, 32, 25)},
                 false},
        GougeRow{"NoMoves", {}, false},
        // a line a step above the island's top
        GougeRow{"LinePassingTheIslandTooNear", {Plunge(5, 21), Straight(5, 21, 45, 21)}, true},
        GougeRow{"LineCrossingTheIsland", {Plunge(5, 15), Straight(5, 15, 45, 15)}, true},
        // round the island's middle at 8: its corners lie 7.07 from there
        GougeRow{"ArcRoundTheIslandTooNear", {Plunge(33, 15), Arc(25, 15, 8, 0, kPi)}, true},
        GougeRow{"ArcRoundTheIslandClear", {Plunge(34, 15), Arc(25, 15, 9, 0, kPi)}, false},
        // the same ends, the long way round, 300 degrees through the island
        GougeRow{"ArcTheShortWayBesideTheIsland", {Plunge(32, 8), Arc(32, 9, 1, -kPi / 2, kPi / 3)}, false},
        GougeRow{"ArcTheLongWayIntoTheIsland", {Plunge(32, 8), Arc(32, 9, 1, -kPi / 2, -5 * kPi / 3)}, true},
        // round the island at 9 by words that end the arc at 7.8: the
        // spiral a control runs between them passes its corner at 8.4
        GougeRow{"SpiralEndingFartherIn", {Plunge(34, 15), Arc(25, 15, 9, 0, kPi / 2, 7.8)}, true},
        GougeRow{"SpiralEndingFartherOut", {Plunge(34, 15), Arc(25, 15, 9, 0, kPi / 2, 9.6)}, false},
        GougeRow{"PlungeBesideThePickedCircle", {Plunge(40, 34)}, true},
        GougeRow{"PlungeClearOfThePickedCircle", {Plunge(40, 35)}, false},
        // far from every wall, on the wrong side of them
        GougeRow{"RunInsideTheIsland", {Plunge(23, 13), Straight(23, 13, 27, 17)}, true},
        GougeRow{"RunOutsideTheOutline", {Plunge(60, 20), Straight(60, 20, 70, 20)}, true},
        GougeRow{"RunInsideTheIslandAfterARapid", {Plunge(5, 5), Straight(5, 5, 10, 5), Plunge(25, 15)}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
