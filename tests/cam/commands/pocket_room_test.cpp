// What the walls of a pocket allow, from the walls alone: where outlines
// cross (and where they only touch, run along each other or cross again at
// a glance past a shared corner, which is no crossing), and where a round
// tool has room that a list of regions leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cam/commands/pocket_room.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/list_owners.h"
#include "stage_output_double.h"
#include "tests/pi.h"

namespace {

using Entries = std::vector<jv::tgContour>;

void Square(Entries& e, double x0, double y0, double x1, double y1) {
  e.push_back(stage_test::LineEntry(x0, y0, x1, y0));
  e.push_back(stage_test::LineEntry(x1, y0, x1, y1));
  e.push_back(stage_test::LineEntry(x1, y1, x0, y1));
  e.push_back(stage_test::LineEntry(x0, y1, x0, y0));
}

jv::tgContour CircleEntry(double cx, double cy, double r) {  // as a picked circle
  jv::tgContour e;
  e.Kind = jv::kContourRemoved;
  e.CX() = cx, e.CY() = cy, e.R() = r;
  return e;
}

jv::tgContour ArcEntry(double cx, double cy, double r, double a1, double a2, bool clockwise) {
  jv::tgContour e;
  e.Kind = clockwise ? jv::kContourClockwise : jv::kContourCounterClockwise;
  e.CX() = cx, e.CY() = cy, e.R() = r, e.StartAngle() = a1, e.EndAngle() = a2;
  return e;
}

struct CrossingCase {
  const char* name;
  Entries (*walls)();
  std::optional<jv::CamPoint> at;
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

const CrossingCase kCrossings[] = {
    {"BowTie",
     [] {
       return Entries{stage_test::LineEntry(0, 0, 100, 60), stage_test::LineEntry(100, 60, 100, 0),
                      stage_test::LineEntry(100, 0, 0, 60), stage_test::LineEntry(0, 60, 0, 0)};
     },
     jv::CamPoint{50, 30}},
    {"SquareIslandAcrossTheWall",
     [] {
       Entries e;
       Square(e, 0, 0, 100, 60);
       Square(e, 80, -10, 110, 20);
       return e;
     },
     jv::CamPoint{80, 0}},
    {"CircleIslandAcrossTheWall",
     [] {
       Entries e;
       Square(e, 0, 0, 100, 60);
       e.push_back(CircleEntry(50, 0, 5));
       return e;
     },
     jv::CamPoint{45, 0}},
    // an island standing on the wall: its side runs along it, its other
    // sides end on it
    {"IslandStandingOnTheWall",
     [] {
       Entries e;
       Square(e, 0, 0, 120, 80);
       Square(e, 45, 0, 75, 30);
       return e;
     },
     std::nullopt},
    // a circle touching the wall from inside
    {"CircleTouchingTheWall",
     [] {
       Entries e;
       Square(e, 0, 0, 100, 60);
       e.push_back(CircleEntry(50, 10, 10));
       return e;
     },
     std::nullopt},
    // the line and the arc leaving its end nearly back along it, which cross
    // again 0.70 on: the loop of a sharp tip
    {"NeighboursCrossPastTheirCorner",
     [] {
       const double a = 2 * kPi / 180, cx = 10 - 10 * std::sin(a), cy = 10 * std::cos(a);
       const double from = std::atan2(-cy, 10 - cx);
       Entries e{stage_test::LineEntry(0, 0, 10, 0), ArcEntry(cx, cy, 10, from - kPi / 3, from, true)};
       const double ex = cx + 10 * std::cos(from - kPi / 3), ey = cy + 10 * std::sin(from - kPi / 3);
       e.push_back(stage_test::LineEntry(ex, ey, 0, 0));
       return e;
     },
     std::nullopt},
    // four concave arcs whose right one crosses the top one again 14 mm
    // short of the corner they meet at, at 15 degrees: the outline crosses
    // itself there, which the pocket once cut without a word
    {"NeighboursCrossSteeplyPastTheirCorner",
     [] {
       const double k = kPi / 180;
       return Entries{ArcEntry(58.015384428, -108.778845802, 123.282691909, 61.927513064 * k, 118.072486936 * k, true),
                      ArcEntry(134.287399891, 34.231183192, 38.795340951, 118.072486936 * k, 241.927513064 * k, true),
                      ArcEntry(58.015384428, 129.378520033, 84.122307420, 226.397181027 * k, 313.602818973 * k, true),
                      ArcEntry(-111.536605233, 34.231183192, 116.671282712, -17.061531220 * k, 17.061531220 * k,
                               true)};
     },
     jv::CamPoint{104.848737892, 59.498625865}},
};

class OutlineCrossingTest : public testing::TestWithParam<CrossingCase> {};

TEST_P(OutlineCrossingTest, IsFoundWhereTheOutlinesPassThroughEachOther) {
  const CrossingCase& c = GetParam();
  const Entries walls = c.walls();
  const std::optional<jv::CamPoint> at = jv::FindOutlineCrossing(walls);
  ASSERT_EQ(at.has_value(), c.at.has_value());
  if (!at) return;
  EXPECT_NEAR(at->x, c.at->x, 1e-8);
  EXPECT_NEAR(at->y, c.at->y, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(PocketRoom, OutlineCrossingTest, testing::ValuesIn(kCrossings),
                         [](const auto& info) { return std::string(info.param.name); });

// The square (x0, y0)-(x1, y1) as a kernel region.
ContourSet* SquareRegion(double x0, double y0, double x1, double y1) {
  const Point2 pts[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  return NewContourSetOfContour(ContourFromPolygon(pts, 4));
}

double WallDistance(const jv::CamPoint& p, double x0, double y0, double x1, double y1) {
  return std::min({p.x - x0, x1 - p.x, p.y - y0, y1 - p.y});
}

// The square (0, 0)-(40, 20) with a tool whose centre keeps 5 from its
// walls: room in (5, 5)-(35, 15), but none in a square of 9.
TEST(PocketRoom, RoomIsFarFromEveryWall) {
  KernelToleranceScope tolerances;
  Entries walls;
  Square(walls, 0, 0, 40, 20);
  const std::optional<jv::CamPoint> room = jv::FindRoomOutside(walls, 5, nullptr);
  ASSERT_TRUE(room.has_value());
  EXPECT_GE(WallDistance(*room, 0, 0, 40, 20), 5.01);

  Entries small;
  Square(small, 0, 0, 9, 9);
  EXPECT_FALSE(jv::FindRoomOutside(small, 5, nullptr).has_value());

  // An island in the middle of a square of 60 leaves room round it only.
  Entries ring;
  Square(ring, 0, 0, 60, 60);
  ring.push_back(CircleEntry(30, 30, 20));
  const std::optional<jv::CamPoint> around = jv::FindRoomOutside(ring, 4, nullptr);
  ASSERT_TRUE(around.has_value());
  EXPECT_GE(std::hypot(around->x - 30, around->y - 30), 24.01);
}

// Regions that hold all the room leave none out; one that holds half of it
// leaves the other half out.
TEST(PocketRoom, RoomOutsideTheRegionsIsFound) {
  KernelToleranceScope tolerances;
  Entries walls;
  Square(walls, 0, 0, 40, 20);
  RegionListOwner all(NewPtrList());
  AppendPtrListItem(all.get(), SquareRegion(5, 5, 35, 15));
  EXPECT_FALSE(jv::FindRoomOutside(walls, 5, all.get()).has_value());

  RegionListOwner half(NewPtrList());
  AppendPtrListItem(half.get(), SquareRegion(5, 5, 20, 15));
  const std::optional<jv::CamPoint> left = jv::FindRoomOutside(walls, 5, half.get());
  ASSERT_TRUE(left.has_value());
  EXPECT_GT(left->x, 20);
  EXPECT_GE(WallDistance(*left, 0, 0, 40, 20), 5.01);
}

}  // namespace
