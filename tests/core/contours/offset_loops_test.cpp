// Where the offset falls apart, and the exact geometry its loop cutting
// rests on. A dumbbell (two lobes joined by a neck narrower than twice the
// distance) once came out as one loop through the neck, the tool 4 mm into
// both of its walls: the neck's sides are parallel and never cross, and the
// loop cutting tested one crossing point per pair of elements only.
#include "core/contours/offset_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/contours/contour_offset.h"
#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/user_note.h"

namespace jv {
namespace {

using test::kPi;
using test::Pt;

// Two lobes on the x axis, circles about (-18, 0) and (18, 0), joined by a
// neck of half width `half`, travelled counter-clockwise from the neck's
// lower side.
std::vector<tgContour> Dumbbell(double half, double left, double right) {
  const double a1 = std::asin(half / left), a2 = std::asin(half / right);
  const double xl = -18 + left * std::cos(a1), xr = 18 - right * std::cos(a2);
  return {test::Line(xl, -half, xr, -half), test::Arc(kContourCounterClockwise, 18, 0, right, kPi + a2, 3 * kPi - a2),
          test::Line(xr, half, xl, half), test::Arc(kContourCounterClockwise, -18, 0, left, a1, 2 * kPi - a1)};
}

enum class Kept { kWhole, kLeftLobe, kRightLobe };

struct NeckCase {
  std::string name;
  double half, left, right, distance;
  int first;  // the element split at its middle, as the machining command splits at the approach
  Kept kept;
  bool told;  // of a part left out
};
void PrintTo(const NeckCase& c, std::ostream* os) { *os << c.name; }

const NeckCase kNecks[] = {
    // a neck of 12 takes the tool of 10 through
    {"wide_neck_one_loop", 6, 12, 8, 5, 3, Kept::kWhole, false},
    // a neck of 6 does not: the lobe at the split is milled, the other one told
    {"narrow_neck_from_the_left_lobe", 3, 12, 8, 5, 3, Kept::kLeftLobe, true},
    {"narrow_neck_from_the_right_lobe", 3, 12, 8, 5, 1, Kept::kRightLobe, true},
    // split in the neck nearer the right lobe
    {"narrow_neck_from_the_neck", 3, 12, 8, 5, 0, Kept::kRightLobe, true},
    // a lobe the tool does not fit is no part left out
    {"small_lobe_vanishes", 3, 12, 4.5, 5, 3, Kept::kLeftLobe, false},
    // the lobe at the split vanishes on the way; the other one holds the offset
    {"lobe_at_the_split_vanishes", 3, 12, 4.5, 5, 1, Kept::kLeftLobe, false},
    // the passes of 2 carry the neck's sides past each other without a crossing
    {"neck_of_4_passed_within_a_pass", 2, 15, 10, 7.3, 3, Kept::kLeftLobe, true},
};

class NeckOffset : public testing::TestWithParam<NeckCase> {};

TEST_P(NeckOffset, KeepsOneLobeBeyondANarrowNeckAndSaysSo) {
  const NeckCase& c = GetParam();
  const std::vector<tgContour> contour = Dumbbell(c.half, c.left, c.right);
  std::vector<tgContour> split(contour.begin() + c.first, contour.end());
  split.insert(split.end(), contour.begin(), contour.begin() + c.first);
  auto b = std::make_unique<ContourBuffer>();
  test::FillEntries(*b, split);
  UserNotes notes;
  ASSERT_TRUE(CloseContourForOffset(*b, notes));
  ASSERT_TRUE(OffsetContour(*b, c.distance, notes));
  const std::vector<tgContour> path(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
  EXPECT_LE(test::WidestGap(path), kOffsetEps);
  const UserNotes told{{NoteKind::ExclamationBox, kOffsetPartLeftOutText}};
  EXPECT_EQ(notes, c.told ? told : UserNotes{});
  double nearest = 1e300, left = 1e300, right = -1e300;
  for (const Pt& p : test::Samples(path, 0.01)) {
    nearest = std::min(nearest, test::DistanceToContour(contour, p));
    left = std::min(left, p.x), right = std::max(right, p.x);
  }
  EXPECT_GE(nearest, c.distance - 1e-6);
  // The lobes' inside offsets reach 18 - r + d from the axis' centre
  // outwards; the neck lies between x = -6 and 6.
  EXPECT_EQ(left < -6, c.kept != Kept::kRightLobe);
  EXPECT_EQ(right > 6, c.kept != Kept::kLeftLobe);
  if (c.kept != Kept::kRightLobe) EXPECT_NEAR(left, -18 - c.left + c.distance, 1e-5);  // sampled
}

INSTANTIATE_TEST_SUITE_P(Offsets, NeckOffset, testing::ValuesIn(kNecks), [](const auto& i) { return i.param.name; });

// The closed-contour offset of the commands: closing around the first
// element and merging it back. Where the offset cut that element away the
// loop starts and ends on two others, and merging them (two lines made one
// from the start of the last to the end of the first) would cut across the
// corner between them: the loop stays as it is.
TEST(Offsets, MergeLeavesALoopThatLostItsSplitElement) {
  auto b = std::make_unique<ContourBuffer>();
  test::FillPolygon(*b, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  UserNotes notes;
  EXPECT_TRUE(MergeContourAfterOffset(*b, notes));
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(b->ContourCount, 4);
  EXPECT_EQ(b->Entries[0].X1(), 0);
  EXPECT_EQ(b->Entries[0].Y1(), 0);
  EXPECT_EQ(b->Entries[3].X1(), 0);
  EXPECT_EQ(b->Entries[3].Y1(), 10);
}

// A circle of 20 cut by a flat of 0.07, its numbers rounded to the six
// decimals of a DXF file: the flat's ends lie 0.0000004 inside the arc's.
// Milled outside from the arc at 1 degree, the grown circle and the corner
// arc at the flat's end miss each other by that much after the second pass;
// they are joined where they touch, not bridged (a bridge is never kept, and
// the offset would have failed).
TEST(Offsets, NeighboursMissingEachOtherByRoundingAreJoined) {
  const double h = 0.1002680 * kPi / 180, a = kPi / 180;
  auto b = std::make_unique<ContourBuffer>();
  test::Fill(*b, {test::Arc(kContourClockwise, 0, 0, 20, h, a), test::Line(19.999969, 0.035, 19.999969, -0.035),
                  test::Arc(kContourClockwise, 0, 0, 20, a, 2 * kPi - h)});
  UserNotes notes;
  ASSERT_TRUE(OffsetContour(*b, 5, notes));
  EXPECT_TRUE(notes.empty());
  const std::vector<tgContour> path(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
  EXPECT_LE(test::WidestGap(path), kOffsetEps);
  const std::vector<tgContour> wall = {test::Arc(kContourClockwise, 0, 0, 20, h, 2 * kPi - h),
                                       test::Line(19.999969, 0.035, 19.999969, -0.035)};
  double nearest = 1e300;
  for (const Pt& p : test::Samples(path, 0.01)) nearest = std::min(nearest, test::DistanceToContour(wall, p));
  EXPECT_GE(nearest, 5 - 1e-6);
}

// ---- the geometry of the loop cutting -----------------------------------------

struct MeetingCase {
  std::string name;
  tgContour a, b;
  std::vector<EntryPoint> points;  // in the order along a
  double distance;                 // least distance between the entries
};
void PrintTo(const MeetingCase& c, std::ostream* os) { *os << c.name; }

const double kRoot3 = std::sqrt(3.0);
const MeetingCase kMeetings[] = {
    {"lines_crossing", test::Line(0, 0, 2, 2), test::Line(0, 2, 2, 0), {{1, 1}}, 0},
    // touching at an end counts: the loop cutting splits there
    {"lines_touching_at_an_end", test::Line(0, 0, 2, 0), test::Line(2, 0, 2, 2), {{2, 0}}, 0},
    {"lines_parallel", test::Line(0, 0, 2, 0), test::Line(0, 1, 2, 1), {}, 1},
    {"lines_apart", test::Line(0, 0, 1, 0), test::Line(2, -1, 2, 1), {}, 1},
    // a line through a half circle of radius 2 about the origin
    {"line_through_an_arc", test::Line(-3, 1, 3, 1), test::Arc(kContourCounterClockwise, 0, 0, 2, 0, kPi),
     {{-kRoot3, 1}, {kRoot3, 1}}, 0},
    {"line_touching_an_arc", test::Line(-3, 2, 3, 2), test::Arc(kContourClockwise, 0, 0, 2, 0, kPi), {{0, 2}}, 0},
    // the arc's nearest point faces the line square to it
    {"line_below_an_arc", test::Line(-3, -1, 3, -1), test::Arc(kContourClockwise, 0, 2, 2, kPi + 0.5, 2 * kPi - 0.5),
     {}, 1},
    // the circle crosses the line, the arc does not: its ends are nearest
    {"line_missing_an_arc", test::Line(-3, 0, 3, 0), test::Arc(kContourCounterClockwise, 0, 0, 1, kPi / 3, 2 * kPi / 3),
     {}, kRoot3 / 2},
    {"arcs_crossing_twice", test::Arc(kContourCounterClockwise, 0, 0, 2, 0, kTwoPi),
     test::Arc(kContourCounterClockwise, 2, 0, 2, 0, kTwoPi), {{1, kRoot3}, {1, -kRoot3}}, 0},
    // of one circle, the arcs neither cross nor touch
    {"arcs_of_one_circle", test::Arc(kContourClockwise, 0, 0, 2, 0, 1), test::Arc(kContourClockwise, 0, 0, 2, 2, 3),
     {}, 4 * std::sin(0.5)},
    {"arcs_facing_across_their_centres", test::Arc(kContourCounterClockwise, 0, 0, 1, -0.5, 0.5),
     test::Arc(kContourCounterClockwise, 5, 0, 1, kPi - 0.5, kPi + 0.5), {}, 3},
};

class Meetings : public testing::TestWithParam<MeetingCase> {};

TEST_P(Meetings, PointsOnBothAndTheLeastDistance) {
  const MeetingCase& c = GetParam();
  EntryMeeting m[2];
  const int n = EntryMeetings(c.a, c.b, m);
  ASSERT_EQ(n, static_cast<int>(c.points.size()));
  std::sort(m, m + n, [](const EntryMeeting& x, const EntryMeeting& y) { return x.ta < y.ta; });
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(m[k].p.x, c.points[k].x, 1e-9);
    EXPECT_NEAR(m[k].p.y, c.points[k].y, 1e-9);
    // the shares lead to the point on each entry
    for (const auto& [e, t] : {std::pair{c.a, m[k].ta}, std::pair{c.b, m[k].tb}}) {
      EXPECT_NEAR(PointOnEntry(e, t).x, c.points[k].x, 1e-9);
      EXPECT_NEAR(PointOnEntry(e, t).y, c.points[k].y, 1e-9);
    }
  }
  EXPECT_NEAR(DistanceBetweenEntries(c.a, c.b), c.distance, 1e-9);
  EXPECT_NEAR(DistanceBetweenEntries(c.b, c.a), c.distance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EntryGeometry, Meetings, testing::ValuesIn(kMeetings),
                         [](const auto& i) { return i.param.name; });

// The joins take curves that miss each other by a hair as touching; the
// loop cutting does not.
TEST(EntryGeometry, CurvesMissingByAHairTouchForTheJoins) {
  const tgContour big = test::Arc(kContourClockwise, 0, 0, 25, 0, 1);
  const tgContour inside = test::Arc(kContourClockwise, 20 - 3e-5, 0, 5, 0, 1);  // 0.00003 inside the big circle
  const tgContour line = test::Line(25 + 3e-5, -1, 25 + 3e-5, 1);                // 0.00003 outside it
  EntryPoint p[2];
  EXPECT_EQ(CirclesMeetings(big, inside, p), 0);
  ASSERT_EQ(CirclesMeetings(big, inside, p, 5e-5), 1);
  EXPECT_NEAR(p[0].x, 25, 1e-12);
  EXPECT_NEAR(p[0].y, 0, 1e-12);
  EXPECT_EQ(LineCircleMeetings(line, big, p), 0);
  ASSERT_EQ(LineCircleMeetings(line, big, p, 5e-5), 1);
  EXPECT_NEAR(p[0].x, 25 + 3e-5, 1e-12);
  EXPECT_NEAR(p[0].y, 0, 1e-12);
}

// A piece of an entry keeps its direction of travel and its points.
TEST(EntryGeometry, PiecesTravelTheirEntrysWay) {
  for (const int kind : {kContourClockwise, kContourCounterClockwise}) {
    const tgContour arc = test::Arc(kind, 1, 2, 3, -0.5, 2.5);
    const tgContour piece = EntryPiece(arc, 0.25, 0.75);
    EXPECT_EQ(piece.Kind, kind);
    EXPECT_NEAR(test::Length(piece), 1.5 * 3, 1e-12);
    for (const double t : {0.0, 0.5, 1.0}) {
      EXPECT_NEAR(PointOnEntry(piece, t).x, PointOnEntry(arc, 0.25 + t / 2).x, 1e-12);
      EXPECT_NEAR(PointOnEntry(piece, t).y, PointOnEntry(arc, 0.25 + t / 2).y, 1e-12);
      const EntryPoint p = PointOnEntry(arc, t);
      EXPECT_NEAR(ShareOnEntry(arc, p.x, p.y), t, 1e-12);
    }
  }
}

}  // namespace
}  // namespace jv
