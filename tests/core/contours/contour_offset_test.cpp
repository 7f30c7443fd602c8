// The offset moves a contour to its left in passes; these tests follow the
// worked cases: sharp inner corners, growing outer corner arcs, a vanishing
// arc, a slot cut off by the loop removal, and the closing/merging of a
// closed contour around the offset.
#include "core/contours/contour_offset.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/contours/random_outlines.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

using test::kPi;

constexpr double kTol = 1e-6;

std::unique_ptr<ContourBuffer> NewBuffer() { return std::make_unique<ContourBuffer>(); }

void ExpectChained(const ContourBuffer& b, bool closed) {
  const int n = b.ContourCount;
  for (int i = 1; i < n + (closed ? 1 : 0); ++i) {
    double ex, ey, sx, sy;
    EntryEnd(b.Entries[i - 1], ex, ey);
    EntryStart(b.Entries[i % n], sx, sy);
    EXPECT_NEAR(ex, sx, kTol) << "after entry " << i - 1;
    EXPECT_NEAR(ey, sy, kTol) << "after entry " << i - 1;
  }
}

struct Extents {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void Add(double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
};

// Extents of the entries' end points and, for arcs, of their axis points
// inside the arc (corner arcs of a square reach their extremes there).
Extents ExtentsOf(const ContourBuffer& b) {
  Extents e;
  for (int i = 0; i < b.ContourCount; ++i) {
    const tgContour& c = b.Entries[i];
    double x, y;
    EntryStart(c, x, y);
    e.Add(x, y);
    EntryEnd(c, x, y);
    e.Add(x, y);
    if (!c.IsArc()) continue;
    for (int q = -4; q <= 4; ++q) {
      const double a = q * kPi / 2;
      if (a > c.StartAngle() + 1e-9 && a < c.EndAngle() - 1e-9) e.Add(c.CX() + c.R() * std::cos(a), c.CY() + c.R() * std::sin(a));
    }
  }
  return e;
}

struct SquareCase {
  const char* name;
  bool counterClockwise;
  double distance;
  int entries;
  double lineLength;
  std::optional<double> cornerRadius;
  double low, high;  // extents of the result
};
void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }


class SquareOffset : public testing::TestWithParam<SquareCase> {};

TEST_P(SquareOffset, ClosedSquareClosedOffsetAndMerged) {
  const SquareCase& s = GetParam();
  auto b = NewBuffer();
  if (s.counterClockwise)
    test::FillPolygon(*b, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  else
    test::FillPolygon(*b, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  UserNotes notes;
  ASSERT_TRUE(CloseContourForOffset(*b, notes));
  ASSERT_TRUE(ContourHasNoCrossing(*b));
  ASSERT_TRUE(OffsetContour(*b, s.distance, notes));
  ASSERT_TRUE(MergeContourAfterOffset(*b, notes));
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(b->ContourCount, s.entries);
  ExpectChained(*b, true);
  int arcs = 0;
  for (int i = 0; i < b->ContourCount; ++i) {
    const tgContour& e = b->Entries[i];
    if (e.IsLine()) {
      EXPECT_NEAR(PointDistance(e.X1(), e.Y1(), e.X2(), e.Y2()), s.lineLength, kTol) << "entry " << i;
    } else {
      ++arcs;
      EXPECT_EQ(e.Kind, kContourClockwise);
      ASSERT_TRUE(s.cornerRadius.has_value());
      EXPECT_NEAR(e.R(), *s.cornerRadius, kTol);
      EXPECT_NEAR(e.EndAngle() - e.StartAngle(), kPi / 2, kTol);  // a quarter circle about a corner
      EXPECT_NEAR(std::fmod(std::abs(e.CX()), 10), 0, kTol);
    }
  }
  EXPECT_EQ(arcs, s.cornerRadius ? 4 : 0);
  const Extents x = ExtentsOf(*b);
  EXPECT_NEAR(x.x0, s.low, kTol);
  EXPECT_NEAR(x.y0, s.low, kTol);
  EXPECT_NEAR(x.x1, s.high, kTol);
  EXPECT_NEAR(x.y1, s.high, kTol);
}

const SquareCase kSquares[] = {
    // the inside lies on the left: sides 2 shorter, joined at sharp corners
    {"ccw_by_1", true, 1, 4, 8, std::nullopt, 1, 9},
    {"ccw_by_4_5", true, 4.5, 4, 1, std::nullopt, 4.5, 5.5},
    // the outside lies on the left: corner arcs of the offset's radius
    {"cw_by_1", false, 1, 8, 10, 1.0, -1, 11},
    // passes of 0.01, 2, 2 and 0.99: the first pass's corner arcs grow
    {"cw_by_5", false, 5, 8, 10, 5.0, -5, 15},
    {"cw_by_0_01_one_pass", false, 0.01, 8, 10, 0.01, -0.01, 10.01},
    // a pass of 0.01 and one of -0.005
    {"cw_by_0_005", false, 0.005, 8, 10, 0.005, -0.005, 10.005},
};
INSTANTIATE_TEST_SUITE_P(Offsets, SquareOffset, testing::ValuesIn(kSquares),
                         [](const auto& i) { return std::string(i.param.name); });

// Closed contours offset inwards just short of and past their collapse. Past
// it the joins would turn the lines round (a square or triangle comes out
// reflected through its centre) or the contour inside out; the offset fails
// instead, with its message, and the buffer keeps the last completed pass.
struct CollapseCase {
  const char* name;
  std::vector<tgContour> contour;  // counter-clockwise: the inside on the left
  double distance;
  bool offset;
  int entries;     // after merging, or of the last completed pass
  Extents extent;  // of the offset, or of the last completed pass
};
void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.name; }

std::vector<tgContour> Polygon(std::initializer_list<test::Pt> pts) {
  auto b = NewBuffer();
  test::FillPolygon(*b, pts);
  return {b->Entries.begin(), b->Entries.begin() + b->ContourCount};
}

// A half disc of radius 5 right of the y axis; its inscribed circle has
// radius 2.5.
std::vector<tgContour> HalfDisc() {
  return {test::Arc(kContourCounterClockwise, 0, 0, 5, -kPi / 2, kPi / 2), test::Line(0, 5, 0, -5)};
}

// The triangle (0, 0), (6, 0), (3, 3 sqrt 3) has its inscribed circle of
// radius sqrt 3 about (3, sqrt 3); an offset by d scales it by k about there.
Extents TriangleExtent(double d) {
  const double r = std::sqrt(3.0), k = 1 - d / r;
  return {3 - 3 * k, r - r * k, 3 + 3 * k, r + 2 * r * k};
}

class Collapse : public testing::TestWithParam<CollapseCase> {};

TEST_P(Collapse, InsideOffsetFailsOnlyPastTheCollapse) {
  const CollapseCase& c = GetParam();
  auto b = NewBuffer();
  b->ContourCount = static_cast<int>(c.contour.size());
  std::copy(c.contour.begin(), c.contour.end(), b->Entries.begin());
  UserNotes notes;
  ASSERT_TRUE(CloseContourForOffset(*b, notes));
  ASSERT_EQ(OffsetContour(*b, c.distance, notes), c.offset);
  if (c.offset) {
    ASSERT_TRUE(MergeContourAfterOffset(*b, notes));
    EXPECT_TRUE(notes.empty());
  } else {
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], (UserNote{NoteKind::ErrorBox, kOffsetTooNarrowText}));
  }
  ASSERT_EQ(b->ContourCount, c.entries);
  ExpectChained(*b, true);
  for (int i = 0; i < b->ContourCount; ++i)  // nothing rounded on the inside
    EXPECT_NE(b->Entries[i].Kind, kContourClockwise) << "entry " << i;
  const Extents x = ExtentsOf(*b);
  EXPECT_NEAR(x.x0, c.extent.x0, kTol);
  EXPECT_NEAR(x.y0, c.extent.y0, kTol);
  EXPECT_NEAR(x.x1, c.extent.x1, kTol);
  EXPECT_NEAR(x.y1, c.extent.y1, kTol);
}

const double kHalfDiscChord = std::sqrt(2.99 * 2.99 - 2.01 * 2.01);  // after 2.01
const CollapseCase kCollapses[] = {
    {"square_just_short", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 4.99, true, 4, {4.99, 4.99, 5.01, 5.01}},
    // passes of 0.01, 2 and 2 leave a square of side 0.98; the next one of
    // 1.99 or 2 would carry each side past the opposite one
    {"square_past", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 6, false, 5, {4.01, 4.01, 5.99, 5.99}},
    {"square_far_past", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 20, false, 5, {4.01, 4.01, 5.99, 5.99}},
    {"triangle_just_short", Polygon({{0, 0}, {6, 0}, {3, 3 * std::sqrt(3.0)}}), 1.7, true, 3, TriangleExtent(1.7)},
    {"triangle_past", Polygon({{0, 0}, {6, 0}, {3, 3 * std::sqrt(3.0)}}), 1.8, false, 4, TriangleExtent(0.01)},
    {"rectangle_just_short", Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), 1.99, true, 4, {1.99, 1.99, 8.01, 2.01}},
    // turned inside out across its width in the second pass
    {"rectangle_past", Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), 2.5, false, 5, {0.01, 0.01, 9.99, 3.99}},
    // the arc of radius 5 - d meets the line moved to x = d
    {"half_disc_just_short", HalfDisc(), 2.4, true, 2, {2.4, -1, 2.6, 1}},
    // the shrunk arc no longer reaches the moved line
    {"half_disc_past", HalfDisc(), 4, false, 3, {2.01, -kHalfDiscChord, 2.99, kHalfDiscChord}},
};
INSTANTIATE_TEST_SUITE_P(Offsets, Collapse, testing::ValuesIn(kCollapses),
                         [](const auto& i) { return std::string(i.param.name); });

// A line, a counter-clockwise quarter arc of radius 1 tangent to it and a
// second tangent line: the arc shrinks to 0.99 in the first pass and to
// nothing in the second, and the moved lines meet at its centre.
TEST(Offsets, ShrinkingArcVanishesAndLinesMeetAtItsCentre) {
  auto b = NewBuffer();
  test::Fill(*b, {test::Line(-5, 0, 0, 0), test::Arc(kContourCounterClockwise, 0, 1, 1, 3 * kPi / 2, 2 * kPi),
                  test::Line(1, 1, 1, 6)});
  ASSERT_TRUE(ContourHasNoCrossing(*b));
  UserNotes notes;
  ASSERT_TRUE(OffsetContour(*b, 1, notes));
  ASSERT_EQ(b->ContourCount, 2);
  const tgContour& a = b->Entries[0];
  const tgContour& c = b->Entries[1];
  ASSERT_TRUE(a.IsLine() && c.IsLine());
  EXPECT_NEAR(a.X1(), -5, kTol);
  EXPECT_NEAR(a.Y1(), 1, kTol);
  EXPECT_NEAR(a.X2(), 0, kTol);
  EXPECT_NEAR(a.Y2(), 1, kTol);
  EXPECT_NEAR(c.X1(), 0, kTol);
  EXPECT_NEAR(c.Y1(), 1, kTol);
  EXPECT_NEAR(c.X2(), 0, kTol);
  EXPECT_NEAR(c.Y2(), 6, kTol);
}

TEST(Offsets, ShrinkingArcKeepsItsRadiusAfterTheFirstPass) {
  auto b = NewBuffer();
  test::Fill(*b, {test::Line(-5, 0, 0, 0), test::Arc(kContourCounterClockwise, 0, 1, 1, 3 * kPi / 2, 2 * kPi),
                  test::Line(1, 1, 1, 6)});
  UserNotes notes;
  ASSERT_TRUE(OffsetContour(*b, 0.01, notes));
  ASSERT_EQ(b->ContourCount, 3);
  EXPECT_NEAR(b->Entries[1].R(), 0.99, kTol);
  ExpectChained(*b, false);
}

// A slot 2 wide on the offset side, offset by 1.5: the two corner arcs at the
// slot's mouth cross, the slot's three sides between them are cut away and
// the arcs are joined at their crossing.
TEST(Offsets, NarrowSlotIsCutAwayAtTheCrossing) {
  auto b = NewBuffer();
  test::Fill(*b, {test::Line(-10, 0, 0, 0), test::Line(0, 0, 0, -5), test::Line(0, -5, 2, -5),
                  test::Line(2, -5, 2, 0), test::Line(2, 0, 12, 0)});
  UserNotes notes;
  ASSERT_TRUE(OffsetContour(*b, 1.5, notes));
  ASSERT_EQ(b->ContourCount, 4);
  ExpectChained(*b, false);
  EXPECT_TRUE(b->Entries[0].IsLine());
  EXPECT_EQ(b->Entries[1].Kind, kContourClockwise);
  EXPECT_EQ(b->Entries[2].Kind, kContourClockwise);
  EXPECT_TRUE(b->Entries[3].IsLine());
  EXPECT_NEAR(b->Entries[0].Y1(), 1.5, kTol);
  EXPECT_NEAR(b->Entries[3].Y2(), 1.5, kTol);
  double x, y;
  EntryEnd(b->Entries[1], x, y);  // the crossing of the two circles of radius 1.5
  EXPECT_NEAR(x, 1, kTol);
  EXPECT_NEAR(y, std::sqrt(1.25), kTol);
}

// A closed contour that starts with an arc: the arc is split for the offset
// and is one entry again afterwards, starting where it started.
TEST(Offsets, ClosedContourStartingWithAnArcMergesBack) {
  auto b = NewBuffer();
  test::Fill(*b, {test::Arc(kContourCounterClockwise, 0, 0, 5, -kPi / 2, kPi / 2), test::Line(0, 5, 0, -5)});
  UserNotes notes;
  ASSERT_TRUE(CloseContourForOffset(*b, notes));
  EXPECT_EQ(b->ContourCount, 3);
  ASSERT_TRUE(OffsetContour(*b, 1, notes));
  ASSERT_TRUE(MergeContourAfterOffset(*b, notes));
  ASSERT_EQ(b->ContourCount, 2);
  const tgContour& arc = b->Entries[0];
  EXPECT_EQ(arc.Kind, kContourCounterClockwise);
  EXPECT_NEAR(arc.R(), 4, kTol);
  double x, y;
  EntryStart(arc, x, y);  // the lower end of the line moved to x = 1
  EXPECT_NEAR(x, 1, kTol);
  EXPECT_NEAR(y, -std::sqrt(15.0), kTol);
  EntryEnd(arc, x, y);
  EXPECT_NEAR(x, 1, kTol);
  EXPECT_NEAR(y, std::sqrt(15.0), kTol);
  ExpectChained(*b, true);
}

// An arc that comes down onto the opposite side, as a snap to it drew it,
// and whose numbers put it a hair over that side: it touches the side,
// it does not cross it. Dipping a hundredth past it, it crosses.
TEST(Offsets, ArcGrazingTheOppositeSideTouchesIt) {
  auto b = NewBuffer();
  for (const auto& [dip, crosses] : {std::pair{1e-9, false}, std::pair{0.0, false}, std::pair{0.01, true}}) {
    SCOPED_TRACE(dip);
    test::Fill(*b, {test::Line(0, 10, 0, 0), test::Line(0, 0, 20, 0), test::Line(20, 0, 20, 10),
                    test::Arc(kContourClockwise, 10, 10 - dip, 10, kPi, 2 * kPi)});
    EXPECT_EQ(FindContourCrossing(*b).has_value(), crosses);
  }
}

// Closed contours are tested after closing, as the command does: entry 0 and
// the last entry then are two halves of one element and do not cross.
TEST(Offsets, CrossingTest) {
  auto b = NewBuffer();
  UserNotes notes;
  test::FillPolygon(*b, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});  // a figure eight
  ASSERT_TRUE(CloseContourForOffset(*b, notes));
  EXPECT_FALSE(ContourHasNoCrossing(*b));
  EXPECT_EQ(FindLastCrossing(*b, 0), 2);  // the diagonals meet at the split point
  test::FillPolygon(*b, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ASSERT_TRUE(CloseContourForOffset(*b, notes));
  EXPECT_TRUE(ContourHasNoCrossing(*b));
  // Unprepared, the first and last entries meet at the closure point, and
  // segments that touch at an end count as crossing.
  test::FillPolygon(*b, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(FindLastCrossing(*b, 0), 3);
  // an arc cutting through a line that is not its neighbour
  test::Fill(*b, {test::Line(0, 0, 10, 0), test::Line(10, 0, 10, 5),
                  test::Arc(kContourCounterClockwise, 5, -1, 2, 0, kPi)});
  EXPECT_EQ(FindLastCrossing(*b, 0), 2);
}

struct SegmentCase {
  const char* name;
  tgContour a, b;
  bool cross;
};
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class Segments : public testing::TestWithParam<SegmentCase> {};
TEST_P(Segments, Cross) { EXPECT_EQ(SegmentsCross(GetParam().a, GetParam().b), GetParam().cross); }
const SegmentCase kSegments[] = {
    {"crossing", test::Line(0, 0, 2, 2), test::Line(0, 2, 2, 0), true},
    // the end points count as part of the segments
    {"touching_at_an_end", test::Line(0, 0, 2, 0), test::Line(2, 0, 2, 2), true},
    {"apart", test::Line(0, 0, 1, 0), test::Line(2, -1, 2, 1), false},
    {"collinear_overlap", test::Line(0, 0, 2, 0), test::Line(1, 0, 3, 0), false},
};
INSTANTIATE_TEST_SUITE_P(Offsets, Segments, testing::ValuesIn(kSegments),
                         [](const auto& i) { return std::string(i.param.name); });

struct MergeCase {
  const char* name;
  tgContour first, last;
  bool merged;
  bool message;
  double v0, v1;  // merged: the line's start point, or the arc's angles
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
class Merge : public testing::TestWithParam<MergeCase> {};

TEST_P(Merge, JoinsTheAppendedHalfBackIntoTheFirstEntry) {
  const MergeCase& p = GetParam();
  auto b = NewBuffer();
  test::Fill(*b, {p.first, test::Line(10, 0, 10, 10), p.last});
  UserNotes notes;
  EXPECT_EQ(MergeContourAfterOffset(*b, notes), p.merged);
  EXPECT_EQ(notes.size(), p.message ? 1u : 0u);
  EXPECT_EQ(b->ContourCount, 2);
  if (!p.merged) return;
  const tgContour& e = b->Entries[0];
  EXPECT_DOUBLE_EQ(e.IsLine() ? e.X1() : e.StartAngle(), p.v0);
  EXPECT_DOUBLE_EQ(e.IsLine() ? e.Y1() : e.EndAngle(), p.v1);
}

const MergeCase kMerges[] = {
    {"lines_meeting", test::Line(5, 0, 10, 0), test::Line(0, 0, 5, 0), true, false, 0, 0},
    {"lines_apart", test::Line(5, 0, 10, 0), test::Line(0, 0, 4.9, 0), false, false, 0, 0},
    {"ccw_halves", test::Arc(3, 0, 0, 1, 1, 2), test::Arc(3, 0, 0, 1, 0, 1), true, false, 0, 2},
    // halves normalised a whole turn apart are shifted together first
    {"ccw_whole_turn_above", test::Arc(3, 0, 0, 1, 0.5, 1.5), test::Arc(3, 0, 0, 1, kTwoPi - 0.5, kTwoPi + 0.5),
     true, false, -0.5, 1.5},
    {"ccw_whole_turn_below", test::Arc(3, 0, 0, 1, kTwoPi + 0.5, kTwoPi + 1.5), test::Arc(3, 0, 0, 1, -0.5, 0.5),
     true, false, kTwoPi - 0.5, kTwoPi + 1.5},
    {"ccw_apart", test::Arc(3, 0, 0, 1, 1, 2), test::Arc(3, 0, 0, 1, 0, 0.5), false, true, 0, 0},
    {"cw_halves", test::Arc(2, 0, 0, 1, 0, 1), test::Arc(2, 0, 0, 1, 1, 2), true, false, 0, 2},
    {"cw_apart", test::Arc(2, 0, 0, 1, 0, 1), test::Arc(2, 0, 0, 1, 1.5, 2), false, true, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Offsets, Merge, testing::ValuesIn(kMerges),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(OffsetFailures, FewerThanTwoEntries) {
  auto b = NewBuffer();
  test::Fill(*b, {test::Line(0, 0, 10, 0)});
  UserNotes notes;
  EXPECT_FALSE(OffsetContour(*b, 1, notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], (UserNote{NoteKind::ErrorBox, kTooFewEntriesText}));
}

TEST(OffsetFailures, TinyDistanceChangesNothingSilently) {
  auto b = NewBuffer();
  test::FillPolygon(*b, {{0, 0}, {10, 0}, {10, 10}});
  UserNotes notes;
  EXPECT_FALSE(OffsetContour(*b, 0.00004, notes));
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(b->ContourCount, 3);
  EXPECT_DOUBLE_EQ(b->Entries[0].Y1(), 0);
}

// The passes go 2 at a time: a distance past the limit would keep them going
// for minutes (NaN and infinity for ever); it is refused, said, the
// buffer unchanged.
TEST(OffsetFailures, DistancePastTheLimitIsRefusedAtOnce) {
  for (const double distance : {1e9, -1e6, kOffsetDistanceLimit + 0.001, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()}) {
    auto b = NewBuffer();
    test::FillPolygon(*b, {{0, 0}, {10, 0}, {10, 10}});
    UserNotes notes;
    EXPECT_FALSE(OffsetContour(*b, distance, notes)) << distance;
    EXPECT_EQ(notes, (UserNotes{{NoteKind::ErrorBox, kOffsetPastLimitText}})) << distance;
    EXPECT_EQ(b->ContourCount, 3);
    EXPECT_DOUBLE_EQ(b->Entries[0].Y1(), 0);
  }
}

TEST(OffsetFailures, CloseRefusesAFullBuffer) {
  auto b = NewBuffer();
  for (int i = 0; i < kContourCapacity; ++i) b->Entries[i] = test::Line(i, 0, i + 1, 0);
  b->ContourCount = kContourCapacity;
  UserNotes notes;
  EXPECT_FALSE(CloseContourForOffset(*b, notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].text, kContourOverflowText);
  EXPECT_EQ(b->ContourCount, kContourCapacity);
}

TEST(OffsetFailures, MergeOfDifferentKindsFails) {
  auto b = NewBuffer();
  test::Fill(*b, {test::Line(0, 0, 1, 0), test::Arc(kContourClockwise, 0, 0, 1, 0, 1)});
  UserNotes notes;
  EXPECT_FALSE(MergeContourAfterOffset(*b, notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].text, kOffsetFailedText);
}

// Elements that meet only within the chaining's tolerance: a square whose
// right side starts 0.0003 off the bottom's end, offset both ways, and a
// quarter-rounded square whose arc ends 0.0004 short of its line. The
// outside offset once failed as "too narrow": the corner arc about one end
// came nearer the other end than the distance, and the join across the gap
// was taken for a bridge.
struct JointGapCase {
  const char* name;
  std::vector<tgContour> contour;  // counter-clockwise
  double gap;
};
void PrintTo(const JointGapCase& c, std::ostream* os) { *os << c.name; }
class JointGaps : public testing::TestWithParam<JointGapCase> {};

TEST_P(JointGaps, OffsetBothWaysWithinTheGap) {
  const JointGapCase& p = GetParam();
  for (const bool outside : {false, true}) {
    for (const double d : {0.01, 2.0, 3.3}) {
      SCOPED_TRACE(std::string(outside ? "outside" : "inside") + " by " + std::to_string(d));
      auto b = NewBuffer();
      b->ContourCount = static_cast<int>(p.contour.size());
      std::copy(p.contour.begin(), p.contour.end(), b->Entries.begin());
      if (outside) ReverseContourBuffer(*b);
      const std::vector<tgContour> walls(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
      UserNotes notes;
      ASSERT_TRUE(CloseContourForOffset(*b, notes));
      ASSERT_TRUE(OffsetContour(*b, d, notes)) << (notes.empty() ? "" : notes[0].text);
      ASSERT_TRUE(MergeContourAfterOffset(*b, notes));
      EXPECT_TRUE(notes.empty());
      const std::vector<tgContour> path(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
      EXPECT_GE(test::NearestDistance(path, walls, 0.01), d - p.gap - kTol);
      EXPECT_LE(test::WidestGap(path), kTol);
    }
  }
}

tgContour Quarter(double cx, double cy, double r, double from) {
  return test::Arc(kContourCounterClockwise, cx, cy, r, from, from + kPi / 2);
}

const JointGapCase kJointGaps[] = {
    {"square_corner", {test::Line(0, 0, 10, 0), test::Line(10.0003, 0, 10, 10), test::Line(10, 10, 0, 10),
                       test::Line(0, 10, 0, 0)},
     0.0003},
    {"rounded_corner_short", {test::Line(0, 0, 8, 0), Quarter(8, 2, 2, -kPi / 2), test::Line(10, 2, 10, 10),
                              test::Line(10, 10, 0, 10), test::Line(0, 10, 0, 0.0004)},
     0.0004},
};
INSTANTIATE_TEST_SUITE_P(Offsets, JointGaps, testing::ValuesIn(kJointGaps),
                         [](const auto& i) { return std::string(i.param.name); });

// Open chains whose elements meet almost straight: two lines turning by a
// ten-thousandth to a fifth of a degree either way, short lines along a
// gentle bend, a line and an arc nearly tangent. The moved ends of the
// first pass lie nanometres to micrometres apart there; left so, the loop
// cutting took the chain for two and kept its first part, or nothing ("too
// narrow"). Offset to both sides, the whole chain is offset: from the
// distance beside its start to the distance beside its end, in one piece,
// nowhere nearer it.
struct NearlyStraightCase {
  const char* name;
  std::vector<tgContour> chain;
};
void PrintTo(const NearlyStraightCase& c, std::ostream* os) { *os << c.name; }
class NearlyStraight : public testing::TestWithParam<NearlyStraightCase> {};

TEST_P(NearlyStraight, WholeChainOffsetToBothSides) {
  const std::vector<tgContour>& chain = GetParam().chain;
  for (const bool right : {false, true}) {
    for (const double d : {0.005, 0.01, 0.1, 2.0, 5.0}) {
      SCOPED_TRACE(std::string(right ? "right" : "left") + " by " + std::to_string(d));
      auto b = NewBuffer();
      b->ContourCount = static_cast<int>(chain.size());
      std::copy(chain.begin(), chain.end(), b->Entries.begin());
      if (right) ReverseContourBuffer(*b);
      const std::vector<tgContour> walls(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
      UserNotes notes;
      ASSERT_TRUE(OffsetContour(*b, d, notes)) << (notes.empty() ? "" : notes[0].text);
      EXPECT_TRUE(notes.empty());
      const std::vector<tgContour> path(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
      EXPECT_LE(test::WidestGap(path, false), kTol);
      EXPECT_GE(test::NearestDistance(path, walls, 0.01), d - kTol);
      // Its ends beside the chain's ends.
      double x = 0, y = 0;
      const tgContour &first = walls.front(), &last = walls.back();
      const test::Pt s = test::PointAlong(first, 0), e = test::PointAlong(last, 1);
      const test::Pt u = test::Tangent(first, 0), v = test::Tangent(last, 1);
      EntryStart(path.front(), x, y);
      EXPECT_NEAR(x, s.x - d * u.y, kTol);
      EXPECT_NEAR(y, s.y + d * u.x, kTol);
      EntryEnd(path.back(), x, y);
      EXPECT_NEAR(x, e.x - d * v.y, kTol);
      EXPECT_NEAR(y, e.y + d * v.x, kTol);
    }
  }
}

// Two lines of 30 along x, the second turned by `degrees`.
std::vector<tgContour> TwoLines(double degrees) {
  const double a = degrees * kPi / 180;
  return {test::Line(0, 0, 30, 0), test::Line(30, 0, 30 + 30 * std::cos(a), 30 * std::sin(a))};
}

// n lines of 1 each turning by `degrees` from the one before.
std::vector<tgContour> GentleBend(int n, double degrees) {
  std::vector<tgContour> lines;
  double x = 0, y = 0;
  for (int i = 0; i < n; ++i) {
    const double a = i * degrees * kPi / 180;
    lines.push_back(test::Line(x, y, x + std::cos(a), y + std::sin(a)));
    x += std::cos(a), y += std::sin(a);
  }
  return lines;
}

// A line of 30 along x, then a counter-clockwise arc of 40 through 30
// degrees whose tangent at the line's end is turned by `degrees`.
std::vector<tgContour> LineThenArc(double degrees) {
  const double a = degrees * kPi / 180;
  const double cx = 30 - 40 * std::sin(a), cy = 40 * std::cos(a);
  const double from = a - kPi / 2;
  return {test::Line(0, 0, 30, 0), test::Arc(kContourCounterClockwise, cx, cy, 40, from, from + kPi / 6)};
}

const NearlyStraightCase kNearlyStraight[] = {
    {"turn_1e_4_left", TwoLines(0.0001)},
    {"turn_1e_4_right", TwoLines(-0.0001)},
    {"turn_0_02_left", TwoLines(0.02)},
    {"turn_0_02_right", TwoLines(-0.02)},
    {"turn_0_095_as_reported", {test::Line(0, 0, 30, 0), test::Line(30, 0, 60, 0.05)}},
    {"turn_0_2_right", TwoLines(-0.2)},
    {"bend_of_40_lines_left", GentleBend(40, 0.05)},
    {"bend_of_40_lines_right", GentleBend(40, -0.05)},
    {"line_and_arc_turned_back", LineThenArc(-0.1)},
    {"line_and_arc_turned_on", LineThenArc(0.1)},
};
INSTANTIATE_TEST_SUITE_P(Offsets, NearlyStraight, testing::ValuesIn(kNearlyStraight),
                         [](const auto& i) { return std::string(i.param.name); });

// A pass that would write more than the work array holds stops with the
// overflow message instead of writing past it.
TEST(OffsetFailures, PassBeyondTheWorkArrayStops) {
  auto b = NewBuffer();
  // a zigzag of 2500 lines: every outside corner gets an arc
  b->ContourCount = 2500;
  for (int i = 0; i < 2500; ++i) b->Entries[i] = test::Line(i, (i % 2) * 1.0, i + 1, ((i + 1) % 2) * 1.0);
  UserNotes notes;
  EXPECT_FALSE(OffsetContour(*b, 1, notes));
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0].text, kContourOverflowText);
  EXPECT_EQ(b->ContourCount, 2500);  // the input is kept when the first pass fails
}

}  // namespace
}  // namespace jv
