// What the walls of a pocket allow, from the walls alone: where outlines
// cross (and where they only touch, run along each other or cross again at
// a glance past a shared corner, which is no crossing), where a round tool
// has room that a list of regions leaves out, and where it has room that a
// tool path leaves uncut.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cam/commands/pocket_room.h"
#include "core/contours/entry_geometry.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/list_owners.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/tool_path_owners.h"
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

// A tool path of rings as contour passes: rectangles (x0, y0, x1, y1)
// and circles (cx, cy, r, 0) with a plunge at the first.
struct Ring {
  bool circle;
  double a, b, c, d;
};

ToolPathOwner RingsPath(const std::vector<Ring>& rings) {
  ToolPathOwner path(NewToolPath());
  for (const Ring& r : rings) {
    PtrList* edges = NewPtrList();
    if (r.circle) {
      const Point2 centre{r.a, r.b};
      AppendPtrListItem(edges, NewEdge(nullptr, NewCircleCurve(&centre, r.c), 1));
    } else {
      const Point2 p[] = {{r.a, r.b}, {r.c, r.b}, {r.c, r.d}, {r.a, r.d}};
      for (int k = 0; k < 4; ++k) AppendPtrListItem(edges, NewEdge(nullptr, NewLineCurve(&p[k], &p[(k + 1) % 4]), 1));
    }
    Contour* ring = NewContour(nullptr, edges);
    Point2 start;
    GetContourStartPoint(ring, &start);
    if (GetToolPathItemCount(path.get()) == 0) AddToolPathPointItem(path.get(), false, kToolPathPlunge, &start);
    AddToolPathContourItem(path.get(), false, ring);
  }
  return path;
}

struct UncutCase {
  const char* name;
  Entries walls;
  double radius;
  std::vector<Ring> rings;
  bool leftUncut;
};
void PrintTo(const UncutCase& c, std::ostream* os) { *os << c.name; }

Entries SquareWalls(double x0, double y0, double x1, double y1) {
  Entries e;
  Square(e, x0, y0, x1, y1);
  return e;
}

Entries CircleWithHub() { return {CircleEntry(0, 0, 20), CircleEntry(0, 0, 5)}; }

// Rings of a tool of radius 2, two apart, in the square (0, 0)-(60, 40).
std::vector<Ring> SquareRings(int count) {
  std::vector<Ring> rings;
  for (int k = 0; k < count; ++k) rings.push_back({false, 2.0 + 2 * k, 2.0 + 2 * k, 58.0 - 2 * k, 38.0 - 2 * k});
  return rings;
}

const UncutCase kUncut[] = {
    // the band along the walls of a square a tool of 10 just spans
    {"OneRingSpansTheSquare", SquareWalls(0, 0, 40, 20), 5, {{false, 5, 5, 35, 15}}, false},
    {"RingsToTheMiddle", SquareWalls(0, 0, 60, 40), 2, SquareRings(9), false},
    // the rings stop three short of the middle
    {"RingsStoppingShort", SquareWalls(0, 0, 60, 40), 2, SquareRings(6), true},
    // circles round the hub, as arcs
    {"CirclesRoundAHub", CircleWithHub(), 2,
     {{true, 0, 0, 7, 0}, {true, 0, 0, 10, 0}, {true, 0, 0, 13, 0}, {true, 0, 0, 16, 0}, {true, 0, 0, 18, 0}},
     false},
    {"ACircleMissingRoundAHub", CircleWithHub(), 2,
     {{true, 0, 0, 7, 0}, {true, 0, 0, 10, 0}, {true, 0, 0, 16, 0}, {true, 0, 0, 18, 0}}, true},
    // the plunge alone
    {"APlunge", SquareWalls(0, 0, 40, 20), 5, {}, true},
};

class PathRoomTest : public testing::TestWithParam<UncutCase> {};

TEST_P(PathRoomTest, RoomThePathLeavesUncutIsFound) {
  KernelToleranceScope tolerances;
  const UncutCase& c = GetParam();
  ToolPathOwner path = RingsPath(c.rings);
  if (c.rings.empty()) {
    const Point2 middle{20, 10};
    AddToolPathPointItem(path.get(), false, kToolPathPlunge, &middle);
  }
  const std::optional<jv::CamPoint> uncut = jv::FindRoomUncut(c.walls, c.radius, *path, c.radius);
  ASSERT_EQ(uncut.has_value(), c.leftUncut) << (uncut ? uncut->x : 0) << " " << (uncut ? uncut->y : 0);
  if (!uncut) return;
  // A point where the tool fits, farther than the radius from every ring.
  EXPECT_TRUE(jv::InsideWalls(c.walls, uncut->x, uncut->y));
  for (const jv::tgContour& wall : c.walls) {
    const double d = wall.IsLine() ? jv::DistanceToEntry(wall, uncut->x, uncut->y)
                                   : std::fabs(std::hypot(uncut->x - wall.CX(), uncut->y - wall.CY()) - wall.R());
    EXPECT_GE(d, c.radius);
  }
  for (const Ring& r : c.rings) {
    const double d = r.circle ? std::fabs(std::hypot(uncut->x - r.a, uncut->y - r.b) - r.c)
                              : std::min({std::fabs(uncut->x - r.a), std::fabs(uncut->x - r.c),
                                          std::fabs(uncut->y - r.b), std::fabs(uncut->y - r.d)});
    EXPECT_GT(d, c.radius);
  }
}

INSTANTIATE_TEST_SUITE_P(PocketRoom, PathRoomTest, testing::ValuesIn(kUncut),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
