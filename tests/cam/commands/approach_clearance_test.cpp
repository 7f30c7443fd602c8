// How near the approach comes to the walls: the least distance between a
// move and a line or arc of the walls, worked out by hand for each way two
// such pieces can come nearest (crossing, at an end, square to each other,
// on the centres' line), and the approach paths checked against circles
// and a square.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cam/commands/approach_clearance.h"
#include "cam/commands/contour_milling.h"
#include "core/contours/contour_buffer.h"

namespace {

constexpr double kPi = std::numbers::pi;

jv::tgContour WallLine(double x1, double y1, double x2, double y2) {
  jv::tgContour e;
  e.Kind = jv::kContourLine;
  e.X1() = x1, e.Y1() = y1, e.X2() = x2, e.Y2() = y2;
  return e;
}

// Counter-clockwise from a1 to a2, as the contour buffer keeps arcs.
jv::tgContour WallArc(double cx, double cy, double r, double a1, double a2) {
  jv::tgContour e;
  e.Kind = jv::kContourCounterClockwise;
  e.CX() = cx, e.CY() = cy, e.R() = r, e.StartAngle() = a1, e.EndAngle() = a2;
  return e;
}

jv::PathPiece Move(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }
jv::PathPiece ArcMove(double x1, double y1, double x2, double y2, double cx, double cy, bool clockwise) {
  return {x1, y1, x2, y2, true, cx, cy, clockwise};
}

struct DistanceCase {
  const char* name;
  jv::PathPiece piece;
  jv::tgContour wall;
  double distance;
};

const double kDiagonal = 3.5355339059327378;  // 5 / sqrt(2)

const DistanceCase kDistances[] = {
    {"ParallelLines", Move(0, 0, 10, 0), WallLine(0, 3, 10, 3), 3},
    {"CrossingLines", Move(0, 0, 10, 0), WallLine(5, -1, 5, 1), 0},
    {"LinesNearestAtEnds", Move(0, 0, 10, 0), WallLine(12, 4, 20, 4), std::hypot(2, 4)},
    // the foot of the arc's centre on the move, within the arc's angles
    {"LineOverAnArc", Move(-10, 5, 10, 5), WallArc(0, 0, 3, 0, kPi), 2},
    // the arc's lower half: its ends come nearest
    {"LineOverAnArcsEnds", Move(-10, 5, 10, 5), WallArc(0, 0, 3, kPi, 2 * kPi), 5},
    {"LineThroughACircle", Move(0, 0, 10, 0), WallArc(5, 0, 2, 0, 2 * kPi), 0},
    {"LineInsideACircle", Move(-1, 0, 1, 0), WallArc(0, 0, 5, 0, 2 * kPi), 4},
    // on the centres' line: 14.142 apart, less the radii 2 and 4
    {"ArcsOnTheirCentresLine", ArcMove(2, 0, 0, 2, 0, 0, false), WallArc(10, 10, 4, 0, 2 * kPi),
     std::hypot(10, 10) - 6},
    // concentric, angles overlapping from -45 to 0 degrees
    {"ConcentricArcs", ArcMove(3, 0, 0, -3, 0, 0, true), WallArc(0, 0, 5, -kPi / 4, kPi / 4), 2},
    {"ConcentricArcsApart", ArcMove(0, 3, -3, 0, 0, 0, false), WallArc(0, 0, 5, -kPi / 4, kPi / 4),
     std::hypot(kDiagonal, kDiagonal - 3)},
    {"CrossingArcs", ArcMove(5, 0, -5, 0, 0, 0, false), WallArc(5, 5, 3, 0, 2 * kPi), 0},
    // the quarter from (0, 5) clockwise to (5, 0) passes below (6, 6); the
    // three quarters counter-clockwise keep their ends nearest
    {"ClockwiseQuarter", ArcMove(0, 5, 5, 0, 0, 0, true), WallLine(6, 6, 10, 10), std::hypot(6, 6) - 5},
    {"CounterClockwiseThreeQuarters", ArcMove(0, 5, 5, 0, 0, 0, false), WallLine(6, 6, 10, 10), std::hypot(6, 1)},
    // an arc of the buffer that goes below angle 0
    {"WallArcBelowZero", Move(10, -1, 10, 1), WallArc(0, 0, 4, -kPi / 2, kPi / 2), 6},
};

class PieceWallDistanceTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(PieceWallDistanceTest, IsTheLeastDistance) {
  const DistanceCase& c = GetParam();
  EXPECT_NEAR(jv::PieceWallDistance(c.piece, c.wall), c.distance, 1e-9);
  // the same move the other way round
  jv::PathPiece back = c.piece;
  std::swap(back.x1, back.x2);
  std::swap(back.y1, back.y2);
  back.clockwise = !back.clockwise;
  EXPECT_NEAR(jv::PieceWallDistance(back, c.wall), c.distance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PieceWallDistanceTest, testing::ValuesIn(kDistances),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PathClearsWalls, TheClearanceItselfIsClear) {
  const std::vector<jv::tgContour> walls = {WallLine(0, 0, 10, 0)};
  const std::vector<jv::PathPiece> at = {Move(0, 5, 10, 5)}, nearer = {Move(0, 5, 10, 4.9998)};
  EXPECT_TRUE(jv::PathClearsWalls(at, walls, 5));
  EXPECT_FALSE(jv::PathClearsWalls(nearer, walls, 5));
  // lines of no use to the walls are passed over
  std::vector<jv::tgContour> removed = walls;
  removed[0].Kind = jv::kContourRemoved;
  EXPECT_TRUE(jv::PathClearsWalls(nearer, removed, 5));
}

// The approach by each kind, tool 10 (clearance 5), from P to S on the
// tool centre's path: whether the tool keeps clear of the walls on it.
struct ApproachCase {
  const char* name;
  std::vector<jv::tgContour> walls;
  jv::ApproachKind kind;
  bool toLeft;
  jv::CamPoint p, s;
  bool clear;
};

std::vector<jv::tgContour> CircleWalls(double r) { return {WallArc(0.123, 0.456, r, 0, 2 * kPi)}; }
std::vector<jv::tgContour> SquareWalls() {
  return {WallLine(0, 0, 40, 0), WallLine(40, 0, 40, 40), WallLine(40, 40, 0, 40), WallLine(0, 40, 0, 0)};
}

const ApproachCase kApproaches[] = {
    // inside circles of 5.3, 5.7 and 6.4 from a point 3.5 from the centre:
    // the tool stands 1.8, 2.2 and 2.9 from the wall where it plunges
    {"Circle53", CircleWalls(5.3), jv::ApproachKind::ArcInOut, true, {3.623, 0.456}, {0.423, 0.456}, false},
    {"Circle57", CircleWalls(5.7), jv::ApproachKind::ArcIn, true, {3.623, 0.456}, {0.823, 0.456}, false},
    {"Circle64", CircleWalls(6.4), jv::ApproachKind::LineIn, true, {3.623, 0.456}, {1.523, 0.456}, false},
    // inside a circle of 20 from within the tool centre's circle of 15:
    // the arcs in and out stay inside it
    {"InsideCircleArcs", CircleWalls(20), jv::ApproachKind::ArcInOut, true, {5.123, 0.456}, {15.123, 0.456}, true},
    {"InsideCircleArcsRight", CircleWalls(20), jv::ApproachKind::ArcInOut, false, {5.123, 0.456}, {15.123, 0.456}, true},
    // outside a circle of 20, plunging 2 off the tool's circle of 25
    {"OutsideCircleTooNear", CircleWalls(20), jv::ApproachKind::LineIn, true, {23.123, 0.456}, {25.123, 0.456}, false},
    {"OutsideCircle", CircleWalls(20), jv::ApproachKind::ArcInOut, true, {45.123, 0.456}, {25.123, 0.456}, true},
    // inside the square 40, down from (10, 30) to the bottom path at y 5:
    // the arcs swing 9.4 to the side of the approach, on the left to x 0.6,
    // into the wall. Arc in alone comes back straight from S; the arcs in
    // and out swing to both sides.
    {"SquareLineIn", SquareWalls(), jv::ApproachKind::LineIn, true, {10, 30}, {10, 5}, true},
    {"SquareArcInFromTheLeft", SquareWalls(), jv::ApproachKind::ArcIn, true, {10, 30}, {10, 5}, false},
    {"SquareArcInFromTheRight", SquareWalls(), jv::ApproachKind::ArcIn, false, {10, 30}, {10, 5}, true},
    {"SquareArcsInAndOut", SquareWalls(), jv::ApproachKind::ArcInOut, true, {10, 30}, {10, 5}, false},
    {"SquareArcsInAndOutRight", SquareWalls(), jv::ApproachKind::ArcInOut, false, {10, 30}, {10, 5}, false},
    // from the middle the arcs keep 10 from either side
    {"SquareArcsFromTheMiddle", SquareWalls(), jv::ApproachKind::ArcInOut, true, {20, 30}, {20, 5}, true},
};

class ApproachClearanceTest : public testing::TestWithParam<ApproachCase> {};

TEST_P(ApproachClearanceTest, ToolKeepsClearOrNot) {
  const ApproachCase& c = GetParam();
  const std::vector<jv::PathPiece> path = jv::ApproachPath(c.kind, c.toLeft, c.p, c.s);
  // The moves join up from P through S and back to P.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front().x1, c.p.x);
  EXPECT_EQ(path.back().x2, c.p.x);
  bool passesS = false;
  for (size_t k = 0; k < path.size(); ++k) {
    if (k > 0) EXPECT_NEAR(std::hypot(path[k].x1 - path[k - 1].x2, path[k].y1 - path[k - 1].y2), 0, 1e-9);
    passesS = passesS || (path[k].x2 == c.s.x && path[k].y2 == c.s.y);
  }
  EXPECT_TRUE(passesS);
  EXPECT_EQ(jv::PathClearsWalls(path, c.walls, 5), c.clear);
}

INSTANTIATE_TEST_SUITE_P(Approaches, ApproachClearanceTest, testing::ValuesIn(kApproaches),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
