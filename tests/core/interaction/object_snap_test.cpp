// Every snap switch lands on its exact point, in the order of preference the
// rules give, and only where the step allows it.
#include "pick_fixture.h"

#include "core/interaction/object_snap.h"

#include <numbers>

namespace {

struct SnapCase {
  const char* name;
  void (*build)(PickFixture&);
  double x, y;
  SnapButtons buttons;
  std::optional<DPoint> base;
  double scale;
  std::optional<DPoint> expected;
  CursorShape cursor;
};

SnapButtons Only(bool SnapButtons::*b) {
  SnapButtons s;
  s.*b = true;
  return s;
}

void OneLine(PickFixture& f) { f.Line(0, 0, 10, 0); }
void BigCircle(PickFixture& f) { f.Circle(0, 0, 20); }
void SmallCircle(PickFixture& f) { f.Circle(0, 0, 5); }

const SnapCase kSnaps[] = {
    {"end_point", OneLine, 9.5, 0.5, Only(&SnapButtons::Side), {}, 1, DPoint{10, 0}, CursorShape::Side},
    {"end_point_far_from_both_ends", OneLine, 5, 0.5, Only(&SnapButtons::Side), {}, 1, {}, CursorShape::Keep},
    {"intersection_of_two_lines",
     [](PickFixture& f) {
       f.Line(-10, 0, 10, 0);
       f.Line(0.2, -10, 0.2, 10);
     },
     0.5, 0.3, Only(&SnapButtons::Cross), {}, 1, DPoint{0.2, 0}, CursorShape::Cross},
    // C is nearest; its crossing with A wins over the nearby A x B at (0, 0)
    {"intersection_only_with_the_nearest",
     [](PickFixture& f) {
       f.Line(-10, -10, 10, 10);
       f.Line(-10, 10, 10, -10);
       f.Line(-10, 0.4, 10, 0.4);
     },
     0, 0.3, Only(&SnapButtons::Cross), {}, 1, DPoint{0.4, 0.4}, CursorShape::Cross},
    {"line_and_circle_intersection",
     [](PickFixture& f) {
       f.Circle(0, 0, 5);
       f.Line(-10, 3, 10, 3);
     },
     3.8, 3.2, Only(&SnapButtons::Cross), {}, 1, DPoint{4, 3}, CursorShape::Cross},
    // no tolerance test: the centre is 20 mm away
    {"centre_from_the_far_side", BigCircle, -20.5, 0, Only(&SnapButtons::Centre), {}, 1, DPoint{0, 0},
     CursorShape::ArcCentre},
    {"mid_point_of_a_line", OneLine, 5.2, 0.4, Only(&SnapButtons::Centre), {}, 1, DPoint{5, 0}, CursorShape::Centre},
    // the arc runs from 100 to 170 degrees; the quadrant point at 180 is off it
    {"quadrant_point_of_an_arc",
     [](PickFixture& f) { f.Arc(0, 0, 10, 100 * std::numbers::pi / 180, 170 * std::numbers::pi / 180); }, -10.2, -1.5,
     Only(&SnapButtons::Pole), {}, 0.5, DPoint{-10, 0}, CursorShape::Pole},
    {"perpendicular_foot_from_the_base", OneLine, 3.5, 0.5, Only(&SnapButtons::Vert), DPoint{3, 5}, 1, DPoint{3, 0},
     CursorShape::Vertical},
    {"perpendicular_needs_a_base_point", OneLine, 3.5, 0.5, Only(&SnapButtons::Vert), {}, 1, {}, CursorShape::Keep},
    // of (5, 0) and (-5, 0) on the line through the base and the centre
    {"perpendicular_on_a_circle", SmallCircle, 5.3, 0.2, Only(&SnapButtons::Vert), DPoint{10, 0}, 1, DPoint{5, 0},
     CursorShape::Vertical},
    {"on_point_of_a_line", OneLine, 4.25, 1, Only(&SnapButtons::On), {}, 1, DPoint{4.25, 0}, CursorShape::On},
    {"on_point_of_a_circle", SmallCircle, 3.3, 4.4, Only(&SnapButtons::On), {}, 1, DPoint{3, 4}, CursorShape::On},
    // a point second under the cursor beats the end of the nearer line
    {"second_entry_point_wins",
     [](PickFixture& f) {
       f.Line(0, 0, 10, 0);
       f.Point(9.8, 1);
     },
     9.9, 0.2, Only(&SnapButtons::Side), {}, 1, DPoint{9.8, 1}, CursorShape::Arrow},
    {"nearest_point_keeps_the_cursor", [](PickFixture& f) { f.Point(1, 1); }, 1.5, 1, SnapButtons{}, {}, 1,
     DPoint{1, 1}, CursorShape::Keep},
    // the end point comes before the mid point when both are in reach
    {"end_before_centre",
     [](PickFixture& f) { f.Line(0, 0, 2, 0); }, 1.9, 0.1,
     [] {
       SnapButtons b;
       b.Side = b.Centre = true;
       return b;
     }(),
     {}, 1, DPoint{2, 0}, CursorShape::Side},
};

struct Snaps : testing::TestWithParam<SnapCase>, PickFixture {};

TEST_P(Snaps, LandExactly) {
  const SnapCase& c = GetParam();
  c.build(*this);
  const PickScope s = Scope(0, kInputSnappedPoint, c.scale);
  NearElements n;
  SearchNearElements(s, c.x, c.y, kTrackPixels, SearchKind::Tracking, n);
  ASSERT_GT(n.NearCount, 0);
  const std::optional<SnapPoint> p = FindSnapPoint(s, n, c.x, c.y, c.buttons, c.base);
  ASSERT_EQ(p.has_value(), c.expected.has_value());
  if (!p) return;
  EXPECT_NEAR(p->Point.x, c.expected->x, 1e-9);
  EXPECT_NEAR(p->Point.y, c.expected->y, 1e-9);
  EXPECT_EQ(p->Cursor, c.cursor);
}

INSTANTIATE_TEST_SUITE_P(Snap, Snaps, testing::ValuesIn(kSnaps),
                         [](const auto& i) { return std::string(i.param.name); });

struct BranchCase {
  const char* name;
  int flags, mask;
  bool autoCancel;
  int nearCount;
  TrackBranch expected;
};

const BranchCase kBranches[] = {
    {"snap_step_nothing_near", kInputSnappedPoint, 0, false, 0, TrackBranch::Free},
    {"snap_step_element_near", kInputSnappedPoint, 0, false, 1, TrackBranch::Snap},
    // recognition off: the element is highlighted and a click picks it
    {"snap_step_recognition_off", kInputSnappedPoint, 0, true, 1, TrackBranch::Pick},
    {"recognition_off_with_0x2000", kInputSnappedPoint, kPickTracking, true, 1, TrackBranch::Free},
    {"free_point_step", kInputFreePoint, 0x2, false, 3, TrackBranch::Free},
    {"pick_step", 0, 0x2, false, 1, TrackBranch::Pick},
};

struct Branches : testing::TestWithParam<BranchCase> {};

TEST_P(Branches, FollowTheStep) {
  const BranchCase& c = GetParam();
  EXPECT_EQ(ChooseTrackBranch(c.flags, c.mask, c.autoCancel, c.nearCount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Snap, Branches, testing::ValuesIn(kBranches),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(GridRounding, HalfGoesAwayFromZero) {
  EXPECT_EQ(GridRound({0.5, -0.5}, 1), (DPoint{1, -1}));
  EXPECT_EQ(GridRound({1.24, 3.76}, 0.5), (DPoint{1.0, 4.0}));
  EXPECT_EQ(GridRound({-2.6, 2.4}, 5), (DPoint{-5, 0}));
}

struct IntersectionPicks : testing::Test, PickFixture {};

TEST_F(IntersectionPicks, NothingNearAsksForABeep) {
  Line(-10, 10, 10, 10);
  EXPECT_EQ(PickIntersection(Scope(0), 0, 0).Outcome, IntersectionPick::NothingNear);
}

TEST_F(IntersectionPicks, SingleLineGivesNoPointAndNoBeep) {
  Line(-10, 1, 10, 1);
  EXPECT_EQ(PickIntersection(Scope(0), 0, 0).Outcome, IntersectionPick::NoPoint);
}

TEST_F(IntersectionPicks, TwoLinesGiveTheirCrossingWithTheWiderTolerance) {
  // 16 pixels are 4.48 mm; the crossing is 4.24 mm from the cursor
  Line(-10, 3, 10, 3);
  Line(3, -10, 3, 10);
  const IntersectionResult r = PickIntersection(Scope(0), 0, 0);
  ASSERT_EQ(r.Outcome, IntersectionPick::Found);
  EXPECT_EQ(r.Point, (DPoint{3, 3}));
}

TEST_F(IntersectionPicks, CrossingBeyondTheToleranceIsNoPoint) {
  // both lines are within 4.48 mm, their crossing 5.66 mm away is not
  Line(-10, 4, 10, 4);
  Line(4, -10, 4, 10);
  EXPECT_EQ(PickIntersection(Scope(0), 0, 0).Outcome, IntersectionPick::NoPoint);
}

}  // namespace
