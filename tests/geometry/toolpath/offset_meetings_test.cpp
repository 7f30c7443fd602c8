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
