// Chaining follows connected lines and arcs from a picked element; these
// tests pin the orientation rule, the branch choice, the end tolerance and
// the buffer limit.
#include "core/contours/branch_ways.h"
#include "core/contours/contour_chaining.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_fixtures.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"

namespace jv {
namespace {

using test::kPi;
using test::Pt;

struct Chainer {
  Drawing d = Fresh();
  std::unique_ptr<ContourBuffer> buffer = std::make_unique<ContourBuffer>();
  ContourBuffer& b = *buffer;
  ContourChain c;
  int32_t state = kChainIdle;
  test::RecordingDisplay display;

  // What a command does on the pick, followed by the synthetic click.
  int Start(int element, double px, double py) {
    const int r = ChainContour(d, b, c, element, px, py, &display);
    if (r != 1) return r;
    state = kChaining;
    return ChainStep(d, b, c, state, 0, 0, &display);
  }
  int Click(double x, double y) { return ChainStep(d, b, c, state, x, y, &display); }
  void ExpectConnected() const {
    for (int i = 1; i < b.ContourCount; ++i) {
      double ex, ey, sx, sy;
      EntryEnd(b.Entries[i - 1], ex, ey);
      EntryStart(b.Entries[i], sx, sy);
      EXPECT_NEAR(ex, sx, 1e-9) << "entry " << i;
      EXPECT_NEAR(ey, sy, 1e-9) << "entry " << i;
    }
  }
};

struct PickCase {
  const char* name;
  Pt pick;
  double twiceArea;  // +200 counter-clockwise, -200 clockwise
  Pt firstStart;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }


class RectanglePick : public testing::TestWithParam<PickCase> {};

TEST_P(RectanglePick, ChainsClosedWithThePickedSideOnTheLeft) {
  const PickCase& p = GetParam();
  Chainer k;
  // Sides stored in mixed directions: the chain must turn some of them.
  const int bottom = test::AddLine(k.d, 0, 0, 10, 0);
  test::AddLine(k.d, 10, 10, 10, 0);
  test::AddLine(k.d, 10, 10, 0, 10);
  test::AddLine(k.d, 0, 0, 0, 10);
  EXPECT_EQ(k.Start(bottom, p.pick.x, p.pick.y), kEventContourClosed);
  EXPECT_EQ(k.state, kChainIdle);
  ASSERT_EQ(k.b.ContourCount, 4);
  EXPECT_EQ(k.b.Entries[0].Element, bottom);
  EXPECT_DOUBLE_EQ(k.b.Entries[0].X1(), p.firstStart.x);
  EXPECT_DOUBLE_EQ(k.b.Entries[0].Y1(), p.firstStart.y);
  EXPECT_DOUBLE_EQ(test::TwiceArea(k.b), p.twiceArea);
  k.ExpectConnected();
  auto chained = k.display.DrawnIn(kChainedColour);
  std::sort(chained.begin(), chained.end());
  EXPECT_EQ(chained, (std::vector<int>{0, 1, 2, 3}));
}

const PickCase kPickCases[] = {
    // inside: the inside on the left means counter-clockwise
    {"inside", {5, 1}, 200, {0, 0}},
    {"outside", {5, -1}, -200, {10, 0}},
    // a pick on the line runs from the line's first point
    {"on_the_line", {5, 0}, 200, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Chaining, RectanglePick, testing::ValuesIn(kPickCases),
                         [](const auto& i) { return std::string(i.param.name); });

struct ArcPickCase {
  const char* name;
  Pt pick;
  int kind;
};
void PrintTo(const ArcPickCase& c, std::ostream* os) { *os << c.name; }

class ArcPick : public testing::TestWithParam<ArcPickCase> {};

TEST_P(ArcPick, InsideTheCircleRunsCounterClockwise) {
  Chainer k;
  const int arc = AddArcElement(k.d, 1, 0, 1, 0, 0, 5, 0, kPi / 2);
  EXPECT_EQ(k.Start(arc, GetParam().pick.x, GetParam().pick.y), kEventContourOpen);
  ASSERT_EQ(k.b.ContourCount, 1);
  EXPECT_EQ(k.b.Entries[0].Kind, GetParam().kind);
}

const ArcPickCase kArcPicks[] = {
    {"inside", {1, 1}, kContourCounterClockwise},
    // (3, 4) lies exactly at the radius: not strictly inside
    {"at_the_radius", {3, 4}, kContourClockwise},
    {"outside", {6, 6}, kContourClockwise},
};
INSTANTIATE_TEST_SUITE_P(Chaining, ArcPick, testing::ValuesIn(kArcPicks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Chaining, ArcAndLineCloseIntoTwoEntries) {
  Chainer k;
  const int arc = AddArcElement(k.d, 1, 0, 1, 0, 0, 5, 3 * kPi / 2, kPi / 2);  // right half
  const int line = test::AddLine(k.d, 0, 5, 0, -5);
  EXPECT_EQ(k.Start(arc, 1, 0), kEventContourClosed);
  ASSERT_EQ(k.b.ContourCount, 2);
  EXPECT_EQ(k.b.Entries[0].Kind, kContourCounterClockwise);
  EXPECT_EQ(k.b.Entries[1].Element, line);
  EXPECT_NEAR(k.b.Entries[1].Y1(), 5, 1e-9);  // the line is entered downwards
  k.ExpectConnected();
}

TEST(Chaining, SingleLineEndsOpen) {
  Chainer k;
  const int line = test::AddLine(k.d, 0, 0, 10, 0);
  EXPECT_EQ(k.Start(line, 5, 5), kEventContourOpen);
  EXPECT_EQ(k.b.ContourCount, 1);
  ASSERT_EQ(k.display.viewPoints.size(), 1u);  // the open end is brought into view
  EXPECT_DOUBLE_EQ(k.display.viewPoints[0].x, 10);
}

// An open chain of a line, an arc and a line (a lobe with two necks'
// walls), the middle and last stored backwards: a whole chain picked on
// any element, from either side, holds all three, runs with the pick on its
// left and starts at an end of the chain; the chaining alone runs on from
// the pick only.
struct WholeChainCase {
  const char* name;
  int element;
  Pt pick;
  bool left;  // the pick lies outside the lobe
};
void PrintTo(const WholeChainCase& c, std::ostream* os) { *os << c.name; }
class WholeChain : public testing::TestWithParam<WholeChainCase> {};

TEST_P(WholeChain, HoldsEveryElementWithThePickOnItsLeft) {
  const WholeChainCase& p = GetParam();
  Chainer k;
  test::AddLine(k.d, 0, -3, 15, -3);
  AddArcElement(k.d, 1, 0, 1, -17, 0, std::hypot(17, 3), std::atan2(3, 17), 2 * kPi - std::atan2(3, 17));
  test::AddLine(k.d, 15, 3, 0, 3);
  ASSERT_EQ(ChainContour(k.d, k.b, k.c, p.element, p.pick.x, p.pick.y, &k.display), 1);
  k.c.WholeChain = true;
  k.state = kChaining;
  EXPECT_EQ(ChainStep(k.d, k.b, k.c, k.state, 0, 0, &k.display), kEventContourOpen);
  ASSERT_EQ(k.b.ContourCount, 3);
  k.ExpectConnected();
  double sx, sy, ex, ey;
  EntryStart(k.b.Entries[0], sx, sy);
  EntryEnd(k.b.Entries[2], ex, ey);
  EXPECT_DOUBLE_EQ(sx, 15);
  EXPECT_DOUBLE_EQ(ex, 15);
  // The outside of the lobe on its left: the chain runs round it
  // clockwise, from the bottom neck line to the top one.
  EXPECT_DOUBLE_EQ(sy, p.left ? -3 : 3);
  EXPECT_EQ(k.b.Entries[1].Kind, p.left ? kContourClockwise : kContourCounterClockwise);
  EXPECT_FALSE(k.c.Backward);
  // Chained again the other way, it is the same chain turned round.
  Chainer plain;
  plain.d = k.d;
  EXPECT_EQ(plain.Start(p.element, p.pick.x, p.pick.y), kEventContourOpen);
  EXPECT_LE(plain.b.ContourCount, 3);
  EXPECT_EQ(plain.b.Entries[0].Element, p.element);
}

const WholeChainCase kWholeChains[] = {
    {"bottom_outside", 0, {8, -3.2}, true},     {"bottom_inside", 0, {8, -2.8}, false},
    {"lobe_outside", 1, {-34.5, 0}, true},      {"lobe_inside", 1, {-30, 0}, false},
    {"top_outside", 2, {8, 3.2}, true},         {"top_inside", 2, {8, 2.8}, false},
};
INSTANTIATE_TEST_SUITE_P(Chaining, WholeChain, testing::ValuesIn(kWholeChains),
                         [](const auto& i) { return std::string(i.param.name); });

// A command judges the contour of a pick before it asks anything: a closed
// contour without branches is followed quietly, one with a branch or an
// open one is not, and nothing is drawn or noted.
TEST(Chaining, ClosedContourIsFollowedQuietlyWhereItDoesNotBranch) {
  Drawing d = Fresh();
  const int bottom = test::AddPolyline(d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)[0];
  const std::vector<tgContour> square = FollowClosedContour(d, bottom, 5, 1);
  ASSERT_EQ(square.size(), 4u);
  EXPECT_EQ(square[0].Element, bottom);
  const int open = test::AddLine(d, 20, 0, 30, 0);
  EXPECT_TRUE(FollowClosedContour(d, open, 25, 1).empty());
  test::AddLine(d, 10, 0, 15, -5);  // a branch at the square's corner
  EXPECT_TRUE(FollowClosedContour(d, bottom, 5, 1).empty());
  EXPECT_TRUE(d.Notes.empty());
}

TEST(Chaining, CircleIsRefusedAndChangesNothing) {
  Chainer k;
  const int circle = AddCircleElement(k.d, 1, 0, 1, 0, 0, 5);
  k.b.ContourCount = 7;
  EXPECT_EQ(ChainContour(k.d, k.b, k.c, circle, 1, 1, &k.display), -1);
  EXPECT_EQ(k.b.ContourCount, 7);
  EXPECT_TRUE(k.display.draws.empty());
}

// A T junction: the branch is chosen by a click, and the branch not taken
// stays used even when the chain comes back to its other end.
TEST(Chaining, BranchIsChosenByClickAndNotOfferedAgain) {
  Chainer k;
  const int a = test::AddLine(k.d, 0, 0, 10, 0);
  const int up = test::AddLine(k.d, 10, 0, 10, 10);
  const int right = test::AddLine(k.d, 10, 0, 20, 0);
  const int top = test::AddLine(k.d, 10, 10, 20, 10);
  const int back = test::AddLine(k.d, 20, 10, 20, 0);  // ends where `right` ends
  EXPECT_EQ(k.Start(a, 5, 1), kEventBranchWait);
  EXPECT_EQ(k.state, kChainBranchWait);
  EXPECT_EQ(k.display.DrawnIn(kHighlightColour), (std::vector<int>{up, right}));
  ASSERT_EQ(k.display.messages.size(), 1u);
  EXPECT_EQ(k.display.messages[0], kChooseBranchText);

  EXPECT_EQ(k.Click(10.2, 6), kEventContourOpen);  // near the upward branch
  ASSERT_EQ(k.b.ContourCount, 4);
  EXPECT_EQ(k.b.Entries[1].Element, up);
  EXPECT_EQ(k.b.Entries[2].Element, top);
  EXPECT_EQ(k.b.Entries[3].Element, back);
  k.ExpectConnected();
  // The offered candidates were drawn again in their own colour.
  EXPECT_EQ(k.display.DrawnIn(1), (std::vector<int>{up, right}));
}

TEST(Chaining, EqualDistancesTakeTheEarlierCandidate) {
  Chainer k;
  const int a = test::AddLine(k.d, 0, 0, 10, 0);
  const int up = test::AddLine(k.d, 10, 0, 10, 10);
  test::AddLine(k.d, 10, 0, 10, -10);
  ASSERT_EQ(k.Start(a, 5, 1), kEventBranchWait);
  EXPECT_EQ(k.Click(20, 0), kEventContourOpen);  // 10 from both
  ASSERT_EQ(k.b.ContourCount, 2);
  EXPECT_EQ(k.b.Entries[1].Element, up);
}

// Two candidates along each other: a click on both takes the shorter, and
// a click where the longer runs on alone takes the longer.
TEST(Chaining, AClickOnTwoAlongEachOtherTakesTheShorter) {
  for (const auto& [clickX, shorterTaken] : {std::pair{12.0, true}, std::pair{17.0, false}}) {
    Chainer k;
    const int a = test::AddLine(k.d, 0, 10, 10, 10);
    test::AddLine(k.d, 10, 10, 10, 20);
    const int longer = test::AddLine(k.d, 10, 10, 20, 10);
    const int shorter = test::AddLine(k.d, 10, 10, 14, 10);
    ASSERT_EQ(k.Start(a, 5, 11), kEventBranchWait);
    k.Click(clickX, 10.1);
    ASSERT_GE(k.b.ContourCount, 2);
    EXPECT_EQ(k.b.Entries[1].Element, shorterTaken ? shorter : longer);
  }
}

// Asking between ways: lines along each other from the chain's end are
// one way, a line back along the entry just chained is none, and the
// chain asks only where two or more ways are left. Each row chains from a
// pick and counts the questions a click could answer.
struct WaysCase {
  const char* name;
  std::vector<std::vector<Pt>> polylines;  // closed ones
  std::vector<std::pair<Pt, Pt>> lines;
  Pt pick;
  int offeredAtFirstQuestion;  // 0: closes without asking
  double twiceArea;            // of the loop closed without asking
};
void PrintTo(const WaysCase& c, std::ostream* os) { *os << c.name; }

const WaysCase kWays[] = {
    // the bottom drawn twice: one way
    {"SideDrawnTwice", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {{{0, 0}, {10, 0}}}, {5, 0.1}, 0, 200},
    // the island's top and right on the outline's walls: from the corner
    // the wall and the island's side are one way, the top back along the
    // island's none; where the island's side ends, the rest of the wall
    // is a way of its own beside the island's bottom
    {"IslandSidesOnTheOutlinesWalls",
     {{{45, 25}, {60, 25}, {60, 40}, {45, 40}}},
     {{{0, 0}, {60, 0}}, {{60, 0}, {60, 40}}, {{60, 40}, {0, 40}}, {{0, 40}, {0, 0}}},
     {52, 40.1},
     2,
     0},
    // the same with the walls cut at the island's corners: one way each
    {"IslandSidesOnTheOutlinesCutWalls",
     {{{45, 25}, {60, 25}, {60, 40}, {45, 40}}},
     {{{0, 0}, {60, 0}}, {{60, 0}, {60, 25}}, {{60, 25}, {60, 40}}, {{60, 40}, {45, 40}}, {{45, 40}, {0, 40}},
      {{0, 40}, {0, 0}}},
     {52, 40.1},
     2,
     0},
    // the joint two mitred bars share is one way; the inner edge is another
    {"MitredBarsJoint",
     {{{20, 15}, {27, 22}, {27, 58}, {20, 65}}, {{20, 15}, {80, 15}, {73, 22}, {27, 22}}},
     {},
     {27.2, 40},
     2,
     0},
    // rooms sharing a wall: the wall and the next room's bottom
    {"RoomsSharingAWall",
     {{{0, 0}, {30, 0}, {30, 40}, {0, 40}}},
     {{{30, 0}, {60, 0}}, {{60, 0}, {60, 40}}, {{60, 40}, {30, 40}}},
     {15, 0.1},
     2,
     0},
    // a boss with one diagonal: the side and the diagonal
    {"BossWithADiagonal", {{{20, 10}, {70, 10}, {70, 50}, {20, 50}}}, {{{20, 10}, {70, 50}}}, {45, 9.8}, 2, 0},
};

class BranchWays : public testing::TestWithParam<WaysCase> {};

TEST_P(BranchWays, AsksOnlyBetweenWaysThatDiffer) {
  const WaysCase& w = GetParam();
  Chainer k;
  for (const auto& p : w.polylines) {
    std::vector<int> ids;
    for (size_t i = 0; i < p.size(); ++i) {
      const Pt a = p[i], b = p[(i + 1) % p.size()];
      ids.push_back(test::AddLine(k.d, a.x, a.y, b.x, b.y));
    }
  }
  for (const auto& [a, b] : w.lines) test::AddLine(k.d, a.x, a.y, b.x, b.y);
  int picked = -1;
  double nearest = 1e300;
  for (int i = 0; i < int(k.d.Elements.size()); ++i) {
    const tgDrawBase& e = k.d.Elements[i];
    const double dist = PointSegmentDistance(e.R(0), e.R(1), e.R(2), e.R(3), w.pick.x, w.pick.y);
    if (dist < nearest) nearest = dist, picked = i;
  }
  picked = ShortestAlongAtPick(k.d, picked, w.pick.x, w.pick.y);
  ASSERT_EQ(ChainContour(k.d, k.b, k.c, picked, w.pick.x, w.pick.y, &k.display), 1);
  StartBetweenWays(k.d, k.b, k.c);
  k.state = kChaining;
  const int event = ChainStep(k.d, k.b, k.c, k.state, 0, 0, &k.display);
  if (w.offeredAtFirstQuestion == 0) {
    ASSERT_EQ(event, kEventContourClosed);
    EXPECT_TRUE(k.display.messages.empty());
    EXPECT_DOUBLE_EQ(std::fabs(test::TwiceArea(k.b)), w.twiceArea);
    k.ExpectConnected();
  } else {
    ASSERT_EQ(event, kEventBranchWait);
    EXPECT_EQ(k.c.OfferedCount, w.offeredAtFirstQuestion);
    EXPECT_EQ(k.display.messages, (std::vector<std::string>{kChooseBranchText}));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, BranchWays, testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

// A pick on two lines along each other takes the shorter; where the
// longer runs on alone, the longer.
TEST(Chaining, APickOnTwoAlongEachOtherTakesTheShorter) {
  Chainer k;
  const int longer = test::AddLine(k.d, 0, 40, 60, 40);
  const int shorter = test::AddLine(k.d, 45, 40, 60, 40);
  test::AddLine(k.d, 45, 30, 45, 40);  // elsewhere, not along
  EXPECT_EQ(ShortestAlongAtPick(k.d, longer, 52, 39.9), shorter);
  EXPECT_EQ(ShortestAlongAtPick(k.d, shorter, 52, 39.9), shorter);
  EXPECT_EQ(ShortestAlongAtPick(k.d, longer, 20, 39.9), longer);
}

TEST(Chaining, EndKeyAtABranchAbandons) {
  Chainer k;
  const int a = test::AddLine(k.d, 0, 0, 10, 0);
  test::AddLine(k.d, 10, 0, 10, 10);
  test::AddLine(k.d, 10, 0, 20, 0);
  ASSERT_EQ(k.Start(a, 5, 1), kEventBranchWait);
  EXPECT_EQ(DeclineBranchChoice(k.c, k.state), kEventChainAbandoned);
  EXPECT_EQ(k.state, kChainIdle);
  EXPECT_EQ(DeclineBranchChoice(k.c, k.state), 0);  // nothing waits any more
}

TEST(Chaining, RedrawShowsChainInColour24AndOffersIn21) {
  Chainer k;
  const int a = test::AddLine(k.d, 0, 0, 10, 0);
  const int up = test::AddLine(k.d, 10, 0, 10, 10);
  const int right = test::AddLine(k.d, 10, 0, 20, 0);
  ASSERT_EQ(k.Start(a, 5, 1), kEventBranchWait);
  test::RecordingDisplay redraw;
  DrawChainState(k.b, k.c, redraw);
  EXPECT_EQ(redraw.DrawnIn(kChainedColour), (std::vector<int>{a}));
  EXPECT_EQ(redraw.DrawnIn(kHighlightColour), (std::vector<int>{up, right}));
}

// Every line meeting the chain's end is offered, however many meet there:
// a click can take the ninth, drawn last.
TEST(Chaining, EveryMeetingElementIsOffered) {
  Chainer k;
  const int a = test::AddLine(k.d, -10, 0, 0, 0);
  for (int i = 0; i < 11; ++i) test::AddLine(k.d, 0, 0, 10 * std::cos(i * 0.3), 10 * std::sin(i * 0.3));
  ASSERT_EQ(k.Start(a, -5, 1), kEventBranchWait);
  EXPECT_EQ(k.c.OfferedCount, 11);
  EXPECT_EQ(k.display.DrawnIn(kHighlightColour), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  k.Click(10 * std::cos(3.0) * 0.5, 10 * std::sin(3.0) * 0.5);
  ASSERT_EQ(k.b.ContourCount, 2);
  EXPECT_EQ(k.b.Entries[1].Element, 11);
}

// Only lines and arcs of the picked element's page and layer that are not
// deleted continue a chain, and only at its end.
TEST(Chaining, ForeignDeletedAndInnerTouchingElementsAreNotChained) {
  Chainer k;
  const auto sides = test::AddPolyline(k.d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  const int otherLayer = test::AddLine(k.d, 10, 0, 20, -5);
  k.d.Elements[otherLayer].Layer = 1;
  const int otherPage = test::AddLine(k.d, 10, 0, 20, 5);
  k.d.Elements[otherPage].Page = 1;
  const int deleted = test::AddLine(k.d, 10, 0, 20, 0);
  k.d.Elements[deleted].Deleted = 1;
  AddCircleElement(k.d, 1, 0, 1, 13, 0, 3);  // passes through the corner (10, 0)
  test::AddLine(k.d, 5, 0, 5, -5);           // touches the bottom side in its middle
  EXPECT_EQ(k.Start(sides[0], 5, 1), kEventContourClosed);
  EXPECT_EQ(k.b.ContourCount, 4);
  EXPECT_EQ(k.c.RouteList.size(), 4u);  // three sides and the middle line
}

struct GapCase {
  const char* name;
  double gap;
  int entries;
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class EndTolerance : public testing::TestWithParam<GapCase> {};

TEST_P(EndTolerance, EndsMeetOnlyWhenCloserThanTheTolerance) {
  Chainer k;
  const int a = test::AddLine(k.d, -10, 0, 0, 0);
  test::AddLine(k.d, GetParam().gap, 0, 10, 5);
  EXPECT_EQ(k.Start(a, -5, 1), kEventContourOpen);
  EXPECT_EQ(k.b.ContourCount, GetParam().entries);
}

const GapCase kGaps[] = {
    {"touching", 0, 2},
    {"gap_0_0004_meets", 0.0004, 2},
    // the tolerance is strict: exactly 0.0005 apart does not meet
    {"gap_0_0005_does_not", 0.0005, 1},
};
INSTANTIATE_TEST_SUITE_P(Chaining, EndTolerance, testing::ValuesIn(kGaps),
                         [](const auto& i) { return std::string(i.param.name); });

struct LimitCase {
  const char* name;
  int lines;
  int event;
  int entries;
  bool message;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class BufferLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(BufferLimit, OpenChainStopsAt2999Entries) {
  Chainer k;
  for (int i = 0; i < GetParam().lines; ++i) test::AddLine(k.d, i, (i % 2) * 0.5, i + 1, ((i + 1) % 2) * 0.5);
  EXPECT_EQ(k.Start(0, 0, 10), GetParam().event);
  EXPECT_EQ(k.b.ContourCount, GetParam().entries);
  EXPECT_EQ(k.state, kChainIdle);
  if (GetParam().message) {
    ASSERT_EQ(k.d.Notes.size(), 1u);
    EXPECT_EQ(k.d.Notes[0], (UserNote{NoteKind::ErrorBox, kTooManyEntriesText}));
  } else {
    EXPECT_TRUE(k.d.Notes.empty());
  }
}

const LimitCase kLimits[] = {
    {"one_below_the_limit", 2998, kEventContourOpen, 2998, false},
    // reaching 2999 without closing gives up even with nothing left to chain
    {"at_the_limit", 2999, kEventChainAbandoned, 2999, true},
    {"beyond_the_limit", 3100, kEventChainAbandoned, 2999, true},
};
INSTANTIATE_TEST_SUITE_P(Chaining, BufferLimit, testing::ValuesIn(kLimits),
                         [](const auto& i) { return std::string(i.param.name); });

struct InsideCase {
  const char* name;
  Pt p;
  bool inside;
};
void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }

class PointInSquare : public testing::TestWithParam<InsideCase> {};

TEST_P(PointInSquare, CountsCrossingsOfTheUpwardRay) {
  auto b = std::make_unique<ContourBuffer>();
  test::FillPolygon(*b, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(PointInContour(*b, GetParam().p.x, GetParam().p.y), GetParam().inside);
}

const InsideCase kInside[] = {
    {"inside", {5, 5}, true},
    {"beside", {15, 5}, false},
    // the ray crosses both the bottom and the top
    {"below", {5, -500}, false},
    // the ray is 1000 long and does not reach the contour
    {"far_below", {5, -1001}, false},
};
INSTANTIATE_TEST_SUITE_P(Contour, PointInSquare, testing::ValuesIn(kInside),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Contour, PointInContourWithAnArc) {
  auto b = std::make_unique<ContourBuffer>();
  test::Fill(*b, {test::Arc(kContourCounterClockwise, 0, 0, 5, -kPi / 2, kPi / 2), test::Line(0, 5, 0, -5)});
  EXPECT_TRUE(PointInContour(*b, 2, 0));
  EXPECT_FALSE(PointInContour(*b, 6, 0));
  EXPECT_FALSE(PointInContour(*b, -1, 0));
}

TEST(Contour, ReverseTurnsEveryEntryAndKeepsElements) {
  auto b = std::make_unique<ContourBuffer>();
  tgContour line = test::Line(0, 0, 1, 0);
  line.Element = 4;
  tgContour arc = test::Arc(kContourCounterClockwise, 1, 1, 1, -kPi / 2, 0);
  arc.Element = 7;
  test::Fill(*b, {line, arc});
  ReverseContourBuffer(*b);
  ASSERT_EQ(b->ContourCount, 2);
  EXPECT_EQ(b->Entries[0].Element, 7);
  EXPECT_EQ(b->Entries[0].Kind, kContourClockwise);
  EXPECT_DOUBLE_EQ(b->Entries[0].StartAngle(), -kPi / 2);  // arc values stay
  EXPECT_EQ(b->Entries[1].Element, 4);
  EXPECT_DOUBLE_EQ(b->Entries[1].X1(), 1);
  EXPECT_DOUBLE_EQ(b->Entries[1].X2(), 0);
  double x, y;
  ContourStartPoint(*b, x, y);  // a clockwise arc starts at its EndAngle
  EXPECT_NEAR(x, 2, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
}

}  // namespace
}  // namespace jv
