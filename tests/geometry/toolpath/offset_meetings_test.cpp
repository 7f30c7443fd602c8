// Where a region's offsets would meet along a line: the pocket kernel takes
// a hair off those distances, so a wrong answer either way loses rings (a
// meeting missed) or moves rings that need not move (one seen at a point).
#include "geometry/toolpath/offset_meetings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/edge_query.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

// A clockwise square, as islands run.
Contour* SquareIsland(double x0, double y0, double x1, double y1) {
  Contour* c = Square(x0, y0, x1, y1);
  OrientContour(c, 0);
  return c;
}

struct MeetingRow {
  std::string name;
  double outer, islands;
  bool meet;
};
void PrintTo(const MeetingRow& r, std::ostream* os) { *os << r.name; }

// The outline (0,0)-(90,60), the island (10,5)-(40,40) 5 above its bottom
// and 10 from its left, the island (50,5)-(80,40) 10 from that one and
// 20 below the top; the island (2,48)-(30,57) 3 below the top, its left
// end within 3 of the left wall.
SetOwner TwoIslands() {
  return SetOwner(Region({Square(0, 0, 90, 60), SquareIsland(10, 5, 40, 40), SquareIsland(50, 5, 80, 40),
                          SquareIsland(2, 48, 30, 57)}));
}

class OffsetMeetings : public PocketResolutionTest, public testing::WithParamInterface<MeetingRow> {};

TEST_P(OffsetMeetings, AreSeenWhereASideLiesAlongTheOtherOffset) {
  const MeetingRow& r = GetParam();
  const SetOwner region = TwoIslands();
  EXPECT_EQ(OffsetsMeetAlongALine(region.get(), r.outer, r.islands, 1e-3), r.meet);
}

INSTANTIATE_TEST_SUITE_P(
    Toolpath, OffsetMeetings,
    testing::Values(
        // the outer wall shrunk to the bottom sides, to the left side
        MeetingRow{"WallShrunkToTheBottomSides", 5, 0, true}, MeetingRow{"WallShrunkToTheLeftSide", 10, 0, true},
        MeetingRow{"WallShrunkAlongMostOfASide", 3, 0, true}, MeetingRow{"WallShrunkShortOfThem", 4.9, 0, false}, MeetingRow{"WallShrunkPastThem", 5.1, 0, false},
        // both moved: the wall and the islands half way each; the islands
        // grown to each other
        MeetingRow{"BothMovedHalfWay", 2.5, 2.5, true}, MeetingRow{"IslandsGrownToEachOther", 0, 5, true},
        MeetingRow{"IslandsGrownShortOfEachOther", 0, 4.9, false},
        MeetingRow{"IslandsGrownPastEachOther", 0, 5.1, false}),
    [](const auto& info) { return info.param.name; });

// Two rooms (0,0)-(20,40) and (30,0)-(50,40) joined by a channel 4 wide
// (y 18 to 22): the outer contour faces itself across the channel, as the
// sides of a gap between islands do once the rings have taken them in.
SetOwner RoomsAndChannel() {
  return SetOwner(Region({Polygon({{0, 0}, {20, 0}, {20, 18}, {30, 18}, {30, 0}, {50, 0}, {50, 40}, {30, 40},
                                   {30, 22}, {20, 22}, {20, 40}, {0, 40}})}));
}
// A circle of radius 10, which an offset of 10 takes to its centre.
SetOwner DiscRegion() {
  const Point2 centre{0, 0};
  return SetOwner(Region({CircleContour(&centre, 10)}));
}
// An island with a notch 4 wide in its top (x 14 to 18, down to y 14).
SetOwner NotchedIsland() {
  Contour* island = Polygon({{10, 10}, {22, 10}, {22, 20}, {18, 20}, {18, 14}, {14, 14}, {14, 20}, {10, 20}});
  OrientContour(island, 0);
  return SetOwner(Region({Square(0, 0, 40, 30), island}));
}

struct SelfRow {
  std::string name;
  SetOwner (*region)();
  double outer, islands;
  bool meet;
};
void PrintTo(const SelfRow& r, std::ostream* os) { *os << r.name; }

class OffsetMeetingsOfAContourWithItself : public PocketResolutionTest, public testing::WithParamInterface<SelfRow> {};

TEST_P(OffsetMeetingsOfAContourWithItself, AreSeenAcrossAGapTwiceTheDistance) {
  const SelfRow& r = GetParam();
  const SetOwner region = r.region();
  EXPECT_EQ(OffsetsMeetAlongALine(region.get(), r.outer, r.islands, 1e-3), r.meet);
}

INSTANTIATE_TEST_SUITE_P(
    Toolpath, OffsetMeetingsOfAContourWithItself,
    testing::Values(SelfRow{"ChannelShrunkToItsMiddle", RoomsAndChannel, 2, 0, true},
                    SelfRow{"ChannelShrunkShortOfItsMiddle", RoomsAndChannel, 1.9, 0, false},
                    SelfRow{"ChannelShrunkPastItsMiddle", RoomsAndChannel, 2.1, 0, false},
                    // a point, where the offset ends cleanly
                    SelfRow{"DiscShrunkToItsCentre", DiscRegion, 10, 0, false},
                    SelfRow{"NotchGrownShut", NotchedIsland, 0, 2, true},
                    SelfRow{"NotchGrownShortOfShut", NotchedIsland, 0, 1.9, false},
                    // the wall shrunk only: the island's notch stays
                    SelfRow{"NotchOfAnIslandThatStays", NotchedIsland, 2, 0, false}),
    [](const auto& info) { return info.param.name; });

struct TouchRow {
  std::string name;
  double x0, y0, x1, y1;  // the second island, beside (10,10)-(20,20)
  bool touch;
};
void PrintTo(const TouchRow& r, std::ostream* os) { *os << r.name; }

class IslandsTouching : public PocketResolutionTest, public testing::WithParamInterface<TouchRow> {};

// The tool just fits between islands whose grown copies lie along each
// other: a stretch of a side, not a corner.
TEST_P(IslandsTouching, AreSeenAlongAStretchOfASide) {
  const TouchRow& r = GetParam();
  const SetOwner region(
      Region({Square(0, 0, 40, 30), SquareIsland(10, 10, 20, 20), SquareIsland(r.x0, r.y0, r.x1, r.y1)}));
  EXPECT_EQ(IslandsTouchAlongALine(region.get(), 1e-3), r.touch);
}

INSTANTIATE_TEST_SUITE_P(Toolpath, IslandsTouching,
                         testing::Values(TouchRow{"AlongASide", 20, 10, 30, 20, true},
                                         TouchRow{"AlongPartOfASide", 20, 12, 30, 18, true},
                                         TouchRow{"AHairApart", 20.01, 10, 30, 20, false},
                                         TouchRow{"AtACorner", 20, 20, 30, 28, false}),
                         [](const auto& info) { return info.param.name; });

using OffsetMeetingsOfCircles = PocketResolutionTest;

// A hub meets the ring along its whole circle; a circle island touching
// the shrunk wall meets it at one point only, where the offsets cross
// cleanly.
TEST_F(OffsetMeetingsOfCircles, AHubMeetsTheRingAroundItAndATouchingCircleDoesNot) {
  const Point2 centre{0, 0};
  const SetOwner hub(Region({CircleContour(&centre, 35), Island(0, 0, 15)}));
  EXPECT_TRUE(OffsetsMeetAlongALine(hub.get(), 20, 0, 1e-3));
  EXPECT_FALSE(OffsetsMeetAlongALine(hub.get(), 19.9, 0, 1e-3));
  const SetOwner touching(Region({Square(0, 0, 90, 60), Island(30, 20, 10)}));
  EXPECT_FALSE(OffsetsMeetAlongALine(touching.get(), 10, 0, 1e-3));
}

TEST_F(OffsetMeetingsOfCircles, TheDistanceMovesOnlyWhereTheyMeet) {
  const SetOwner region = TwoIslands();
  EXPECT_EQ(DistanceClearOfMeetings(region.get(), 4, true, false, -4), 4);
  const double nearer = DistanceClearOfMeetings(region.get(), 5, true, false, -4);
  EXPECT_LT(nearer, 5);
  EXPECT_GT(nearer, 5 - 0.1);
  EXPECT_FALSE(OffsetsMeetAlongALine(region.get(), nearer, 0, 1e-3));
  const double farther = DistanceClearOfMeetings(region.get(), 2.5, true, true, 4);
  EXPECT_GT(farther, 2.5);
  EXPECT_LT(farther, 2.5 + 0.1);
}

}  // namespace
