// Asking between ways with arcs: an arc along part of another of the same
// circle is one way with it, as lines along each other are. Each row
// picks a drawing as the island pocket does and answers every question
// with a click on the middle of each way in turn, to every end: the
// figures the clicks close must be exactly those the drawing holds for
// that pick, so that every figure can be built and nothing closes that
// the user did not build. Rules that cut the longer arc at the shorter
// one's centre, or put a piece across 0 degrees the wrong way round,
// closed the wrong figure or none.
#include "core/contours/branch_ways.h"
#include "core/contours/contour_chaining.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_fixtures.h"
#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"

namespace jv {
namespace {

using test::kPi;
using test::Pt;

constexpr double kDeg = kPi / 180;

// The area a closed contour encloses, its arcs exact.
double AreaOf(const ContourBuffer& b) {
  double twice = 0;
  for (int i = 0; i < b.ContourCount; ++i) {
    const tgContour& e = b.Entries[i];
    const EntryPoint s = PointOnEntry(e, 0), t = PointOnEntry(e, 1);
    if (e.IsLine()) {
      twice += s.x * t.y - t.x * s.y;
      continue;
    }
    // The integral of x dy - y dx along the arc.
    const double r = e.R(), from = std::atan2(s.y - e.CY(), s.x - e.CX());
    const double sweep = (e.Kind == kContourClockwise ? -1 : 1) * std::fabs(e.EndAngle() - e.StartAngle());
    twice += r * r * sweep + r * e.CX() * (std::sin(from + sweep) - std::sin(from)) -
             r * e.CY() * (std::cos(from + sweep) - std::cos(from));
  }
  return std::fabs(twice) / 2;
}

// One state of the chaining, copied at each question to try every way.
struct Walk {
  Drawing d = Fresh();
  std::unique_ptr<ContourBuffer> b = std::make_unique<ContourBuffer>();
  ContourChain c;
  int32_t state = kChainIdle;
  test::RecordingDisplay display;

  Walk Copy() const {
    Walk w;
    w.d = d, *w.b = *b, w.c = c, w.state = state;
    return w;
  }
};

struct Explored {
  std::vector<double> closed;  // the areas of the figures closed
  int open = 0;
  std::vector<int> waysAsked;  // at each question met, in the order met
  std::string trouble;
};

// Answers the question with a click on the middle of each way in turn.
void Explore(Walk& w, int event, Explored& out, int depth) {
  if (event == kEventContourClosed) out.closed.push_back(AreaOf(*w.b));
  if (event == kEventContourOpen) ++out.open;
  if (event != kEventBranchWait) return;
  if (depth > 40) {
    out.trouble = "questions without end";
    return;
  }
  out.waysAsked.push_back(w.c.OfferedCount);
  for (int k = 0; k < w.c.OfferedCount; ++k) {
    Walk next = w.Copy();
    const tgRoute& r = next.c.RouteList.at(next.c.BranchCandidates[k].Route);
    const EntryPoint middle = PointOnEntry(EntryFromEnd(next.d, next.c, r), 0.5);
    const int answered = ChainStep(next.d, *next.b, next.c, next.state, middle.x, middle.y, &next.display);
    if (next.display.beeps > 0) {
      out.trouble = "a click on the middle of a way did not take it";
      return;
    }
    Explore(next, answered, out, depth + 1);
  }
}

struct ArcWaysCase {
  const char* name;
  std::vector<std::array<double, 4>> lines;
  std::vector<std::array<double, 5>> arcs;  // centre, radius, degrees from, to
  Pt pick;
  int waysAtFirstQuestion;     // 0: closes without asking
  std::vector<double> figures;  // the areas of every figure the clicks close
};
void PrintTo(const ArcWaysCase& c, std::ostream* os) { *os << c.name; }

class ArcsAlongArcs : public testing::TestWithParam<ArcWaysCase> {};

TEST_P(ArcsAlongArcs, TheClicksCloseEveryFigureAndNoOther) {
  const ArcWaysCase& p = GetParam();
  Walk w;
  for (const auto& l : p.lines) test::AddLine(w.d, l[0], l[1], l[2], l[3]);
  for (const auto& a : p.arcs) AddArcElement(w.d, 1, 0, 1, a[0], a[1], a[2], a[3] * kDeg, a[4] * kDeg);
  // The element a click there picks: the nearest.
  int picked = -1;
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = 0; i < int(w.d.Elements.size()); ++i) {
    const tgDrawBase& e = w.d.Elements[i];
    const double dist = e.Type == kLine ? PointSegmentDistance(e.R(0), e.R(1), e.R(2), e.R(3), p.pick.x, p.pick.y)
                                        : DistanceToArc(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), p.pick.x, p.pick.y);
    if (dist < nearest) nearest = dist, picked = i;
  }
  picked = ShortestAlongAtPick(w.d, picked, p.pick.x, p.pick.y);
  ASSERT_EQ(ChainContour(w.d, *w.b, w.c, picked, p.pick.x, p.pick.y, &w.display), 1);
  StartBetweenWays(w.d, *w.b, w.c);
  w.state = kChaining;
  Explored out;
  Explore(w, ChainStep(w.d, *w.b, w.c, w.state, 0, 0, &w.display), out, 0);
  EXPECT_EQ(out.trouble, "");
  if (p.waysAtFirstQuestion == 0) {
    EXPECT_TRUE(out.waysAsked.empty());
  } else {
    ASSERT_FALSE(out.waysAsked.empty());
    EXPECT_EQ(out.waysAsked[0], p.waysAtFirstQuestion);
  }
  std::vector<double> closed = out.closed, meant = p.figures;
  std::sort(closed.begin(), closed.end());
  closed.erase(std::unique(closed.begin(), closed.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
               closed.end());
  std::sort(meant.begin(), meant.end());
  ASSERT_EQ(closed.size(), meant.size()) << "figures closed: " << testing::PrintToString(closed);
  for (size_t k = 0; k < meant.size(); ++k) EXPECT_NEAR(closed[k], meant[k], 1e-6 * meant[k]);
}

// A circle R 30 at the origin drawn as two halves, with more drawn on it.
std::vector<std::array<double, 5>> Halves(std::vector<std::array<double, 5>> more) {
  more.insert(more.begin(), {{0, 0, 30, 0, 180}, {0, 0, 30, 180, 360}});
  return more;
}
Pt At(double r, double degrees) { return {r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg)}; }

// A round outline R 40 at (50, 50) and a segment island: the arc 30..90
// on the outline's wall and its chord.
const double kRound = 1600 * kPi, kSegment = 800 * (kPi / 3 - std::sqrt(0.75));
const std::array<double, 4> kChord = {50 + 40 * std::sqrt(0.75), 70, 50, 90};
Pt RoundAt(double r, double degrees) { return {50 + r * std::cos(degrees * kDeg), 50 + r * std::sin(degrees * kDeg)}; }

const double kDisc = 900 * kPi, kHalfDisc = 450 * kPi;
// Rooms on either side of an arc wall: the half disc R 30 over y = 0 and
// the room between the arc and the box (-30,0)-(30,40).
const std::vector<std::array<double, 4>> kRoomsBox = {{-30, 0, 30, 0}, {30, 0, 30, 40}, {30, 40, -30, 40}, {-30, 40, -30, 0}};

const ArcWaysCase kArcWays[] = {
    {"ArcDrawnTwice", {}, Halves({{0, 0, 30, 180, 360}}), At(29.8, 270), 0, {kDisc}},
    // the boss: a quarter drawn again over the end of the lower half,
    // picked where it starts, on it, and beside it
    {"QuarterAgainPickedWhereItStarts", {}, Halves({{0, 0, 30, 270, 360}}), At(30.2, 270), 0, {kDisc}},
    {"QuarterAgainPickedOnIt", {}, Halves({{0, 0, 30, 270, 360}}), At(30.2, 315), 0, {kDisc}},
    {"QuarterAgainPickedInsideOnIt", {}, Halves({{0, 0, 30, 270, 360}}), At(29.8, 315), 0, {kDisc}},
    {"QuarterAgainPickedBesideIt", {}, Halves({{0, 0, 30, 270, 360}}), At(29.8, 200), 0, {kDisc}},
    {"ShortArcInTheMiddleInside", {}, Halves({{0, 0, 30, 60, 120}}), At(29.8, 90), 0, {kDisc}},
    {"ShortArcInTheMiddleOutside", {}, Halves({{0, 0, 30, 60, 120}}), At(30.2, 90), 0, {kDisc}},
    {"ShortArcAtTheStart", {}, Halves({{0, 0, 30, 0, 60}}), At(29.8, 30), 0, {kDisc}},
    {"ShortArcAtTheEnd", {}, Halves({{0, 0, 30, 120, 180}}), At(30.2, 150), 0, {kDisc}},
    // the longer from 300 to 60 degrees, the shorter from 340 to 20
    {"ShortArcAcrossZero",
     {},
     {{0, 0, 30, 300, 60}, {0, 0, 30, 60, 300}, {0, 0, 30, 340, 20}},
     At(29.8, 0),
     0,
     {kDisc}},
    {"ShortArcAcrossZeroPickedOutside",
     {},
     {{0, 0, 30, 300, 60}, {0, 0, 30, 60, 300}, {0, 0, 30, 340, 20}},
     At(30.2, 10),
     0,
     {kDisc}},
    // the island's arc on the outline's wall: the round outline or the
    // segment, from inside or outside
    {"SegmentOnTheWallPickedInside",
     {kChord},
     {{50, 50, 40, 0, 180}, {50, 50, 40, 180, 360}, {50, 50, 40, 30, 90}},
     RoundAt(39.8, 60),
     2,
     {kRound, kSegment}},
    {"SegmentOnTheWallPickedOutside",
     {kChord},
     {{50, 50, 40, 0, 180}, {50, 50, 40, 180, 360}, {50, 50, 40, 30, 90}},
     RoundAt(40.2, 60),
     2,
     {kRound, kSegment}},
    // the wall cut at the segment's ends: the segment's arc drawn twice
    {"SegmentOnTheCutWall",
     {kChord},
     {{50, 50, 40, 0, 30}, {50, 50, 40, 30, 90}, {50, 50, 40, 90, 180}, {50, 50, 40, 180, 360}, {50, 50, 40, 30, 90}},
     RoundAt(39.8, 60),
     2,
     {kRound, kSegment}},
    // picked by its chord from inside it: the wall meets the chord's ends
    // only in its middle
    {"SegmentByItsChord",
     {kChord},
     {{50, 50, 40, 0, 180}, {50, 50, 40, 180, 360}, {50, 50, 40, 30, 90}},
     RoundAt(40 * std::sqrt(0.75) + 0.2, 60),
     0,
     {kSegment}},
    // rooms sharing an arc wall, drawn once or once for each room
    {"RoomsSharingAnArcWall", kRoomsBox, {{0, 0, 30, 0, 180}}, At(29.8, 90), 2, {kHalfDisc, 2400 - kHalfDisc}},
    {"RoomsEachWithItsArcWall",
     kRoomsBox,
     {{0, 0, 30, 0, 180}, {0, 0, 30, 0, 180}},
     At(30.2, 90),
     2,
     {kHalfDisc, 2400 - kHalfDisc}},
    // a boss with a diameter: the disc or a half
    {"BossWithADiameter", {{-30, 0, 30, 0}}, Halves({}), At(30.2, 90), 2, {kDisc, kHalfDisc}},
};

INSTANTIATE_TEST_SUITE_P(Ways, ArcsAlongArcs, testing::ValuesIn(kArcWays),
                         [](const auto& info) { return std::string(info.param.name); });

// A thousand lines from one point, and a thousand copies of one of them:
// asking between ways, each direction is one way and every one is offered;
// the plain chaining offers every line. The ways are found through the
// routes' ends and compared by direction, not each with all.
TEST(ManyWays, EveryLineAtAPointIsOfferedAndCopiesAreOneWay) {
  for (const bool betweenWays : {true, false}) {
    SCOPED_TRACE(betweenWays ? "between ways" : "at every branch");
    Walk w;
    const int entry = test::AddLine(w.d, -10, 0, 0, 0);
    for (int i = 0; i < 1000; ++i) {
      const double a = 0.1 + 6 * i / 1000.0;
      test::AddLine(w.d, 0, 0, 20 * std::cos(a), 20 * std::sin(a));
    }
    for (int i = 0; i < 1000; ++i) test::AddLine(w.d, 0, 0, 20 * std::cos(0.1), 20 * std::sin(0.1));
    ASSERT_EQ(ChainContour(w.d, *w.b, w.c, entry, -5, 1, &w.display), 1);
    if (betweenWays) StartBetweenWays(w.d, *w.b, w.c);
    w.state = kChaining;
    ASSERT_EQ(ChainStep(w.d, *w.b, w.c, w.state, 0, 0, &w.display), kEventBranchWait);
    EXPECT_EQ(w.c.OfferedCount, betweenWays ? 1000 : 2000);
    // The last line drawn in its own direction is taken by a click on it.
    const double a = 0.1 + 6 * 999 / 1000.0;
    EXPECT_EQ(ChainStep(w.d, *w.b, w.c, w.state, 10 * std::cos(a), 10 * std::sin(a), &w.display), kEventContourOpen);
    ASSERT_EQ(w.b->ContourCount, 2);
    EXPECT_EQ(w.b->Entries[1].Element, 1000);
  }
}

// Asking between ways, a click as near two ways as each other (on the
// line just chained, between the two beside it) chooses neither: it
// beeps and the question stays; the plain chaining takes the earlier.
TEST(ManyWays, AClickAsNearTwoWaysAsksAgain) {
  for (const bool betweenWays : {true, false}) {
    Walk w;
    const int entry = test::AddLine(w.d, 0, -10, 0, 0);
    const int left = test::AddLine(w.d, 0, 0, -10, 10);
    const int right = test::AddLine(w.d, 0, 0, 10, 10);
    ASSERT_EQ(ChainContour(w.d, *w.b, w.c, entry, -1, -5, &w.display), 1);
    if (betweenWays) StartBetweenWays(w.d, *w.b, w.c);
    w.state = kChaining;
    ASSERT_EQ(ChainStep(w.d, *w.b, w.c, w.state, 0, 0, &w.display), kEventBranchWait);
    const int event = ChainStep(w.d, *w.b, w.c, w.state, 0, -5, &w.display);
    if (betweenWays) {
      EXPECT_EQ(event, kEventBranchWait);
      EXPECT_EQ(w.display.beeps, 1);
      EXPECT_EQ(w.c.OfferedCount, 2);
      EXPECT_EQ(ChainStep(w.d, *w.b, w.c, w.state, 5, 5, &w.display), kEventContourOpen);
      ASSERT_EQ(w.b->ContourCount, 2);
      EXPECT_EQ(w.b->Entries[1].Element, right);
    } else {
      EXPECT_EQ(event, kEventContourOpen);
      ASSERT_EQ(w.b->ContourCount, 2);
      EXPECT_EQ(w.b->Entries[1].Element, left);
    }
  }
}

}  // namespace
}  // namespace jv
