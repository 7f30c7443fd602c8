// The contours a pocket collects, as the work buffer holds them: where each
// ends, a contour collected twice, and the walls the kernel gets where
// contours share a side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <vector>

#include "cam/commands/pocket_work.h"
#include "core/contours/neighbour_crossings.h"
#include "stage_output_double.h"

namespace pocket_work_cases {
namespace {

using WorkEntries = std::vector<jv::tgContour>;

// The square's sides one after the other, counter-clockwise, or clockwise
// (each side run the other way, in the reverse order).
void WorkSquare(WorkEntries& e, double x0, double y0, double x1, double y1, bool clockwise = false) {
  WorkEntries s = {stage_test::LineEntry(x0, y0, x1, y0), stage_test::LineEntry(x1, y0, x1, y1),
               stage_test::LineEntry(x1, y1, x0, y1), stage_test::LineEntry(x0, y1, x0, y0)};
  if (clockwise) {
    std::ranges::reverse(s);
    for (jv::tgContour& c : s) c = jv::ReversedEntry(c);
  }
  e.insert(e.end(), s.begin(), s.end());
}

jv::tgContour PickedCircle(double cx, double cy, double r) {  // as a picked circle
  jv::tgContour e;
  e.Kind = jv::kContourRemoved;
  e.CX() = cx, e.CY() = cy, e.R() = r;
  return e;
}

// A rectangle and the islands of the report: (20, 20)-(40, 40) and
// (40, 20)-(60, 40), each run the way given.
WorkEntries TwoIslands(bool firstClockwise, bool secondClockwise) {
  WorkEntries e;
  WorkSquare(e, 0, 0, 100, 60);
  WorkSquare(e, 20, 20, 40, 40, firstClockwise);
  WorkSquare(e, 40, 20, 60, 40, secondClockwise);
  return e;
}

// n lines round the circle, counter-clockwise.
WorkEntries CircleOfLines(double cx, double cy, double r, int n) {
  WorkEntries e;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * 3.14159265358979323846 * k / n, b = 2 * 3.14159265358979323846 * (k + 1) / n;
    e.push_back(stage_test::LineEntry(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b),
                                      cy + r * std::sin(b)));
  }
  return e;
}

// The square (20, 20)-(40, 40) with a notch 3 wide and 3 deep in its
// bottom side, between the points its sides are sampled at.
WorkEntries NotchedSquare() {
  WorkEntries e;
  for (const auto& [x0, y0, x1, y1] : std::vector<std::array<double, 4>>{{20, 20, 31, 20},
                                                                        {31, 20, 31, 23},
                                                                        {31, 23, 34, 23},
                                                                        {34, 23, 34, 20},
                                                                        {34, 20, 40, 20},
                                                                        {40, 20, 40, 40},
                                                                        {40, 40, 20, 40},
                                                                        {20, 40, 20, 20}})
    e.push_back(stage_test::LineEntry(x0, y0, x1, y1));
  return e;
}

struct TwiceCase {
  const char* name;
  WorkEntries (*work)();
  std::vector<size_t> sizes;  // of the contours collected
  bool twice;
};
void PrintTo(const TwiceCase& c, std::ostream* os) { *os << c.name; }

class PocketWorkContours : public testing::TestWithParam<TwiceCase> {};

TEST_P(PocketWorkContours, EndWhereTheyCloseAndOneCollectedTwiceIsTold) {
  const TwiceCase& c = GetParam();
  const WorkEntries work = c.work();
  std::vector<size_t> sizes;
  for (std::span<const jv::tgContour> contour : jv::WorkContours(work)) sizes.push_back(contour.size());
  EXPECT_EQ(sizes, c.sizes);
  EXPECT_EQ(jv::HasContourPickedTwice(work), c.twice);
}

const TwiceCase kTwiceCases[] = {
    {"OuterAndTwoIslands", [] { return TwoIslands(true, true); }, {4, 4, 4}, false},
    // the side the islands share is run the same way by both: no contour
    // was picked twice
    {"IslandsRunningEachWay", [] { return TwoIslands(false, true); }, {4, 4, 4}, false},
    {"OuterPickedAgainAsAnIsland",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 0, 0, 100, 60);
       return e;
     },
     {4, 4},
     true},
    // picked again from its other side
    {"IslandPickedAgainTheOtherWay",
     [] {
       WorkEntries e = TwoIslands(true, true);
       WorkSquare(e, 20, 20, 40, 40, false);
       return e;
     },
     {4, 4, 4, 4},
     true},
    // the copies of a circle cancelled in the kernel's nesting
    {"CircleTwice", [] { return WorkEntries{PickedCircle(0, 0, 20), PickedCircle(0, 0, 20)}; }, {1, 1}, true},
    {"IslandCircleTwice",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       e.push_back(PickedCircle(30, 30, 6));
       e.push_back(PickedCircle(50, 30, 6));
       e.push_back(PickedCircle(30, 30, 6));
       return e;
     },
     {4, 1, 1, 1},
     true},
    // a circle and 240 lines on it lie within half a thousandth of each other
    {"CircleAndItsLines",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       e.push_back(PickedCircle(30, 30, 6));
       WorkEntries lines = CircleOfLines(30, 30, 6, 240);
       e.insert(e.end(), lines.begin(), lines.end());
       return e;
     },
     {4, 1, 240},
     true},
    // a square picked again as its eight half sides
    {"SquareAndItsHalves",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 20, 20, 40, 40, true);
       for (const auto& [x0, y0, x1, y1] : {std::array<double, 4>{20, 20, 30, 20}, {30, 20, 40, 20}, {40, 20, 40, 30},
                                            {40, 30, 40, 40}, {40, 40, 30, 40}, {30, 40, 20, 40}, {20, 40, 20, 30},
                                            {20, 30, 20, 20}})
         e.push_back(stage_test::LineEntry(x0, y0, x1, y1));
       return e;
     },
     {4, 4, 8},
     true},
    // a square and the same square with a notch in its bottom side: every
    // point of the square lies on the notched one, not every point of the
    // notched one on the square; they are two contours in either order
    {"SquareThenItsNotchedCopy",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 20, 20, 40, 40);
       const WorkEntries notched = NotchedSquare();
       e.insert(e.end(), notched.begin(), notched.end());
       return e;
     },
     {4, 4, 8},
     false},
    {"NotchedSquareThenItsCopy",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       const WorkEntries notched = NotchedSquare();
       e.insert(e.end(), notched.begin(), notched.end());
       WorkSquare(e, 20, 20, 40, 40);
       return e;
     },
     {4, 8, 4},
     false},
    // circles 0.1 apart in radius, or in their centres, are two islands
    {"CirclesATenthApart",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       e.push_back(PickedCircle(30, 30, 6));
       e.push_back(PickedCircle(30, 30, 5.9));
       e.push_back(PickedCircle(30.1, 30, 6));
       return e;
     },
     {4, 1, 1, 1},
     false},
    // 20 lines stand 0.07 off the circle they are drawn on
    {"CircleAndACoarsePolygon",
     [] {
       WorkEntries e{PickedCircle(30, 30, 6)};
       WorkEntries lines = CircleOfLines(30, 30, 6, 20);
       e.insert(e.end(), lines.begin(), lines.end());
       return e;
     },
     {1, 20},
     false},
};

INSTANTIATE_TEST_SUITE_P(Work, PocketWorkContours, testing::ValuesIn(kTwiceCases),
                         [](const auto& info) { return info.param.name; });

// The walls as a set of lines (each from its start to its end), for
// comparing with what the kernel is to get.
std::vector<std::array<double, 4>> LinesOf(const WorkEntries& e) {
  std::vector<std::array<double, 4>> lines;
  for (const jv::tgContour& c : e) lines.push_back({c.X1(), c.Y1(), c.X2(), c.Y2()});
  std::ranges::sort(lines);
  return lines;
}

struct WallsCase {
  const char* name;
  WorkEntries (*work)();
  WorkEntries (*walls)();
};
void PrintTo(const WallsCase& c, std::ostream* os) { *os << c.name; }

class PocketWallsOfWork : public testing::TestWithParam<WallsCase> {};

TEST_P(PocketWallsOfWork, IslandsRunClockwiseAndASharedSideIsGivenOnce) {
  EXPECT_EQ(LinesOf(jv::PocketWalls(GetParam().work())), LinesOf(GetParam().walls()));
}

// The outer rectangle and, clockwise, the outline round both islands.
WorkEntries RectangleAndBothIslands() {
  WorkEntries e;
  WorkSquare(e, 0, 0, 100, 60);
  for (const auto& [x0, y0, x1, y1] : std::vector<std::array<double, 4>>{
           {20, 20, 20, 40}, {20, 40, 40, 40}, {40, 40, 60, 40}, {60, 40, 60, 20}, {60, 20, 40, 20}, {40, 20, 20, 20}})
    e.push_back(stage_test::LineEntry(x0, y0, x1, y1));
  return e;
}

const WallsCase kWallsCases[] = {
    {"IslandsSideBySide", [] { return TwoIslands(true, true); }, RectangleAndBothIslands},
    // an island picked from inside runs counter-clockwise: it is turned
    {"IslandsRunningEachWay", [] { return TwoIslands(false, true); }, RectangleAndBothIslands},
    {"IslandsBothCounterClockwise", [] { return TwoIslands(false, false); }, RectangleAndBothIslands},
    // an island against the outer wall: the wall they share is left out,
    // the outline runs round the island's other sides
    {"IslandAgainstTheOuterWall",
     [] {
       WorkEntries e = {stage_test::LineEntry(0, 0, 100, 0), stage_test::LineEntry(100, 0, 100, 60),
                    stage_test::LineEntry(100, 60, 0, 60), stage_test::LineEntry(0, 60, 0, 40),
                    stage_test::LineEntry(0, 40, 0, 20), stage_test::LineEntry(0, 20, 0, 0)};
       WorkSquare(e, 0, 20, 20, 40, true);
       return e;
     },
     [] {
       return WorkEntries{stage_test::LineEntry(0, 0, 100, 0),   stage_test::LineEntry(100, 0, 100, 60),
                      stage_test::LineEntry(100, 60, 0, 60), stage_test::LineEntry(0, 60, 0, 40),
                      stage_test::LineEntry(0, 20, 0, 0),    stage_test::LineEntry(0, 40, 20, 40),
                      stage_test::LineEntry(20, 40, 20, 20), stage_test::LineEntry(20, 20, 0, 20)};
     }},
    // an island filling the outline's corner: the parts of the outline's
    // sides it lies on are left out with its own, and the outline runs
    // round its other two sides
    {"IslandInACorner",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 60, 40);
       WorkSquare(e, 45, 25, 60, 40, true);
       return e;
     },
     [] {
       return WorkEntries{stage_test::LineEntry(0, 0, 60, 0),    stage_test::LineEntry(60, 0, 60, 25),
                          stage_test::LineEntry(45, 40, 0, 40),  stage_test::LineEntry(0, 40, 0, 0),
                          stage_test::LineEntry(45, 25, 45, 40), stage_test::LineEntry(60, 25, 45, 25)};
     }},
    // the same island drawn counter-clockwise, its shared sides in two
    // parts each
    {"IslandInACornerOfHalfSides",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 60, 40);
       for (const auto& [x0, y0, x1, y1] : std::vector<std::array<double, 4>>{
                {45, 25, 60, 25}, {60, 25, 60, 32.5}, {60, 32.5, 60, 40}, {60, 40, 52.5, 40}, {52.5, 40, 45, 40},
                {45, 40, 45, 25}})
         e.push_back(stage_test::LineEntry(x0, y0, x1, y1));
       return e;
     },
     [] {
       return WorkEntries{stage_test::LineEntry(0, 0, 60, 0),    stage_test::LineEntry(60, 0, 60, 25),
                          stage_test::LineEntry(45, 40, 0, 40),  stage_test::LineEntry(0, 40, 0, 0),
                          stage_test::LineEntry(45, 25, 45, 40), stage_test::LineEntry(60, 25, 45, 25)};
     }},
    // a square inside a square island adds nothing: it is left out
    {"IslandInsideAnIsland",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 20, 20, 40, 40, true);
       WorkSquare(e, 25, 25, 35, 35, true);
       return e;
     },
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 20, 20, 40, 40, true);
       return e;
     }},
    // the inner one picked first
    {"IslandInsideAnIslandPickedFirst",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 25, 25, 35, 35, true);
       WorkSquare(e, 20, 20, 40, 40, true);
       return e;
     },
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 20, 20, 40, 40, true);
       return e;
     }},
    // a contour that holds the first one picked is the outline, as a
    // ring's outer circle picked second is
    {"OutlinePickedSecond",
     [] {
       WorkEntries e;
       WorkSquare(e, 20, 20, 40, 40);
       WorkSquare(e, 0, 0, 100, 60);
       return e;
     },
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60);
       WorkSquare(e, 20, 20, 40, 40, true);
       return e;
     }},
    // one contour is given as it was collected, clockwise or not
    {"OneContourAsCollected",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60, true);
       return e;
     },
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 100, 60, true);
       return e;
     }},
};

INSTANTIATE_TEST_SUITE_P(Work, PocketWallsOfWork, testing::ValuesIn(kWallsCases),
                         [](const auto& info) { return info.param.name; });

struct OutsideCase {
  const char* name;
  WorkEntries (*work)();
  std::array<double, 4> island;  // its box, where the point given lies
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class IslandOutsideTheOutline : public testing::TestWithParam<OutsideCase> {};

// A contour beside the outline picked as an island is not material of the
// pocket: the region is refused, naming a point on that contour.
TEST_P(IslandOutsideTheOutline, IsNamedAndGivesNoWalls) {
  const jv::PocketRegionWalls region = jv::PocketRegionOf(GetParam().work());
  ASSERT_TRUE(region.islandOutside.has_value());
  const auto [x0, y0, x1, y1] = GetParam().island;
  EXPECT_TRUE(region.islandOutside->x >= x0 && region.islandOutside->x <= x1 && region.islandOutside->y >= y0 &&
              region.islandOutside->y <= y1)
      << region.islandOutside->x << " " << region.islandOutside->y;
  EXPECT_TRUE(region.walls.empty());
}

const OutsideCase kOutsideCases[] = {
    {"CircleBeside",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 60, 40);
       e.push_back(PickedCircle(70, 20, 5));
       return e;
     },
     {65, 15, 75, 25}},
    // after an island inside
    {"SquareBesideAfterOneInside",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 60, 40);
       WorkSquare(e, 20, 10, 35, 30, true);
       WorkSquare(e, 70, 10, 85, 30, true);
       return e;
     },
     {70, 10, 85, 30}},
    // one side on the outline's wall, the rest outside
    {"SquareBesideTouching",
     [] {
       WorkEntries e;
       WorkSquare(e, 0, 0, 60, 40);
       WorkSquare(e, 60, 10, 75, 30);
       return e;
     },
     {60, 10, 75, 30}},
};

INSTANTIATE_TEST_SUITE_P(Work, IslandOutsideTheOutline, testing::ValuesIn(kOutsideCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pocket_work_cases
