// The horizontal, vertical, distance and chamfer dimensions through the
// dispatcher. Expected points are worked out by hand from the figures.
#include <functional>
#include <numbers>

#include "dimension_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Adds nothing to the fixture; it only gives the single tests below a suite name apart from the
// table's.
class LinearDimensions : public DimensionTest {};

// A horizontal line has both ends at different x, so one pick supplies both measured points and
// the step goes from 1 to 3. The text click then makes the dimension and the command starts over
// by itself.
TEST_F(LinearDimensions, HorizontalLinePickedFirstIsMeasuredWhole) {
  host.penWidth = 2;
  const int line = Line(0, 0, 10, 0);
  Start(5000);
  EXPECT_EQ(host.hint, Hint(0x5001));
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x1);
  Pick(line, 2, 0);
  EXPECT_EQ(host.hint, Hint(0x5002)) << "straight to the text point";
  EXPECT_EQ(form.input.PickMask, 0x1000);
  EXPECT_EQ(form.input.InputFlags, 0);
  EXPECT_EQ(host.step, 3);
  Free(4, 5);
  // The argument is the number of elements present before the dimension, here the drawn line.
  const tgDrawBase e = OnlyMade(1);
  EXPECT_EQ(e.Type, jv::kLinearDim);
  EXPECT_EQ(e.Color, 3) << "automatic dimension colour";
  EXPECT_EQ(e.LineType, 0);
  EXPECT_EQ(e.LineWidth, 2);
  // The order of the reals is text point, first point, second point, then the angle in radians.
  // With text centring off, the text point is the click itself.
  const double reals[] = {4, 5, 0, 0, 10, 0, kPi / 2};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(e.R(i), reals[i], kEps) << "real " << i;
  EXPECT_EQ(e.Byte(56), 0) << "oblique angle";
  EXPECT_EQ(e.Byte(57), 9) << "arrow index 1 is code 9";
  EXPECT_EQ(e.Byte(58), 9);
  EXPECT_EQ(e.Byte(59), 0);
  EXPECT_EQ(e.Byte(60), 0);
  EXPECT_EQ(e.Byte(61), 0) << "slant button up";
  EXPECT_EQ(Text(e.Text1), "10");
  // With only a measured value to show, the other two text slots hold -1 instead of a string
  // index.
  EXPECT_EQ(e.Text2, -1);
  EXPECT_EQ(e.Text3, -1);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 0);
  EXPECT_EQ(host.hint, Hint(0x5001)) << "restarted";
  EXPECT_EQ(host.step, 1);
}

// Two snapped points take the longer way through step 2, and every style setting differs from its
// default, so a setting that is not passed on shows up in the colour or the bytes.
TEST_F(LinearDimensions, StyleButtonsAndCentredText) {
  host.arrowIndex = 3;  // filled arrow
  host.textSlant = true;
  host.dimCenter = true;
  host.penColor = 5;
  form.scaled.ValueTextHeight = 3.2;
  Start(5000);
  Snap(0, 0);
  EXPECT_EQ(host.hint, Hint(0x5003));
  EXPECT_EQ(host.step, 2);
  Snap(10, 0);
  EXPECT_EQ(host.hint, Hint(0x5004));
  // Centring overrides the click along the measured direction only: x = 30 is dropped in favour of
  // the middle, while y = 5 still sets the height.
  Free(30, 5);
  const tgDrawBase e = OnlyMade(0);
  EXPECT_EQ(e.Color, 5) << "the pen's colour";
  EXPECT_EQ(e.Byte(57), 6);
  EXPECT_EQ(e.Byte(58), 6);
  EXPECT_EQ(e.Byte(61), 1);
  // Middle (5, 5); "10" is two bytes: 2 * 0.25 * 3.2 = 1.6 before it.
  EXPECT_NEAR(e.R(0), 3.4, kEps);
  EXPECT_NEAR(e.R(1), 5, kEps);
}

// One operation of 5000, 5010 or 5020 up to the text point.
struct LinearRow {
  const char* name;
  int command;
  // Runs after the start event and has to leave the command waiting for the text point. It may
  // draw elements of its own as well as pick them.
  std::function<void(DimensionTest&)> inputs;
  Pt text;
  Pt first, second;
  // In radians, across the measured direction. In the distance rows it turns towards text lying
  // off the measured line: between (0, 0) and (7, 0), text at y = -4 gives 3 * pi / 2 and not pi /
  // 2.
  double angle;
  const char* value;
  // When set, the points, angle and value of the row are not looked at.
  const char* error = nullptr;  // the error box instead of a dimension
};

class LinearTable : public DimensionTest, public testing::WithParamInterface<LinearRow> {};

// Each row reaches the text point, even one that ends in an error. The measured points can depend
// on where the text goes, so the result is settled only by that last click, and an error also
// returns the command to step 1.
TEST_P(LinearTable, MeasuredPoints) {
  const LinearRow& r = GetParam();
  Start(r.command);
  r.inputs(*this);
  ASSERT_EQ(host.step, 3);
  // Counted after the inputs, because the rows draw their lines and circles there; counted
  // earlier, those would pass for made dimensions.
  const size_t before = form.drawing.Elements.size();
  Free(r.text.x, r.text.y);
  EXPECT_EQ(host.step, 1) << "restarted";
  if (r.error) {
    EXPECT_EQ(Messages(), std::vector<std::string>{r.error});
    EXPECT_TRUE(Made(before).empty());
    EXPECT_TRUE(form.drawing.UndoList.empty());
    return;
  }
  EXPECT_TRUE(ui.messages.empty());
  const tgDrawBase e = OnlyMade(before);
  EXPECT_NEAR(e.R(0), r.text.x, kEps);
  EXPECT_NEAR(e.R(1), r.text.y, kEps);
  EXPECT_NEAR(e.R(2), r.first.x, kEps);
  EXPECT_NEAR(e.R(3), r.first.y, kEps);
  EXPECT_NEAR(e.R(4), r.second.x, kEps);
  EXPECT_NEAR(e.R(5), r.second.y, kEps);
  EXPECT_NEAR(e.R(6), r.angle, kEps);
  EXPECT_EQ(Text(e.Text1), r.value);
}

// Captures the points by value, since the returned function runs only when the test does, long
// after a and b are gone.
auto Snaps(Pt a, Pt b) {
  return [=](DimensionTest& t) {
    t.Snap(a.x, a.y);
    t.Snap(b.x, b.y);
  };
}

// The direction (3, 4) has length 5, and a quarter turn to the left makes it (-0.8, 0.6), an angle
// of about 2.498. That is already positive, so the row using it adds no full turn.
const double kSlope = std::atan2(0.6, -0.8);  // left of (3, 4)

// The last argument turns the row's name into the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, LinearTable,
    testing::Values(
        // ---- horizontal and vertical --------------------------------------
        LinearRow{"sloped_line_gives_its_end_nearer_the_click", 5000,
                  [](DimensionTest& t) {
                    // The click is about 1.4 from (10, 5) and 9.8 from (0, 0), so the far end is
                    // measured: 30 - 10 = 20.
                    t.Pick(t.Line(0, 0, 10, 5), 9, 4);
                    t.Snap(30, 0);
                  },
                  {20, 20}, {10, 5}, {30, 0}, kPi / 2, "20"},
        LinearRow{"vertical_line_then_point_swaps_and_follows_the_text", 5000,
                  [](DimensionTest& t) {
                    // A vertical line has no width to measure, so a second input is needed. The
                    // snapped point is stored first although it came second, and the line's point
                    // slides to the text's height, y = 6.
                    t.Pick(t.Line(0, 0, 0, 10), 0, 2);
                    t.Snap(15, 3);
                  },
                  {7, 6}, {15, 3}, {0, 6}, kPi / 2, "15"},
        LinearRow{"vertical_line_below_the_text_gives_the_nearer_end", 5000,
                  [](DimensionTest& t) {
                    // The text at y = 14 is past the line's end, so the sliding point stops at (0,
                    // 10) instead of leaving the segment.
                    t.Pick(t.Line(0, 0, 0, 10), 0, 2);
                    t.Snap(15, 3);
                  },
                  {7, 14}, {15, 3}, {0, 10}, kPi / 2, "15"},
        LinearRow{"circle_side_nearer_the_click", 5000,
                  [](DimensionTest& t) {
                    t.Snap(0, 0);
                    // The circle's sides lie at x = 15 and x = 25; the click at x = 16 chooses 15.
                    t.Pick(t.Circle(20, 0, 5), 16, 1);
                  },
                  {0, 9}, {0, 0}, {15, 0}, kPi / 2, "15"},
        LinearRow{"circle_with_shift_is_its_centre", 5000,
                  [](DimensionTest& t) {
                    t.Snap(0, 0);
                    // The same click as in the row above, but Shift ignores the side and gives the
                    // centre, so the value grows from 15 to 20.
                    t.ShiftPick(t.Circle(20, 0, 5), 16, 1);
                  },
                  {0, 9}, {0, 0}, {20, 0}, kPi / 2, "20"},
        LinearRow{"same_x", 5000, Snaps({5, 0}, {5, 8}), {9, 9}, {}, {}, 0, "", "same x"},
        LinearRow{"vertical_line_measured_whole", 5010,
                  [](DimensionTest& t) { t.Pick(t.Line(2, 0, 2, 7), 2, 1); }, {9, 3}, {2, 0}, {2, 7}, 0, "7"},
        LinearRow{"vertical_point_then_circle_top", 5010,
                  [](DimensionTest& t) {
                    t.Snap(0, 0);
                    // In the vertical dimension the choice is between top and bottom, y = 25 and y
                    // = 15, and the click at y = 24 takes the top.
                    t.Pick(t.Circle(3, 20, 5), 3, 24);
                  },
                  {-5, 10}, {0, 0}, {3, 25}, 0, "25"},
        LinearRow{"horizontal_line_then_point_in_the_vertical", 5010,
                  [](DimensionTest& t) {
                    t.Pick(t.Line(0, 0, 10, 0.00001), 1, 0);  // horizontal within the tolerance: its first end counts
                    // The text at x = 12 is beyond the line, so the line's point stops at x = 10.
                    t.Snap(4, 6);
                  },
                  {12, 3}, {4, 6}, {10, 0}, 0, "6"},
        LinearRow{"same_y", 5010, Snaps({0, 5}, {8, 5}), {9, 9}, {}, {}, 0, "", "same y"},
        // ---- distance ------------------------------------------------------
        LinearRow{"two_points", 5020, Snaps({0, 0}, {3, 4}), {0, 10}, {0, 0}, {3, 4}, kSlope + 2 * kPi * (kSlope < 0),
                  "5"},
        LinearRow{"point_and_line_slides_under_the_text", 5020,
                  [](DimensionTest& t) {
                    t.Snap(0, 5);
                    // The distance is the perpendicular one, 5, and the foot sits at the text's x
                    // = 3 rather than right below the point.
                    t.Pick(t.Line(-10, 0, 10, 0), 1, 0);
                  },
                  {3, 8}, {0, 5}, {3, 0}, 0, "5"},
        LinearRow{"line_and_point_beyond_the_segment", 5020,
                  [](DimensionTest& t) {
                    // Picking the line first does not change the stored order: the point still
                    // comes first. The text at x = 15 holds the foot at the end (10, 0).
                    t.Pick(t.Line(-10, 0, 10, 0), 1, 0);
                    t.Snap(0, 5);
                  },
                  {15, 8}, {0, 5}, {10, 0}, 0, "5"},
        LinearRow{"point_and_circle_near_side", 5020,
                  [](DimensionTest& t) {
                    t.Snap(0, 0);
                    t.Pick(t.Circle(10, 0, 3), 7, 0.1);
                  },
                  {3, -4}, {0, 0}, {7, 0}, 3 * kPi / 2, "7"},
        LinearRow{"point_on_circle", 5020,
                  [](DimensionTest& t) {
                    // The point is 3.0005 from the centre, so only 0.0005 from the circle. The
                    // click on the far side at (7, 0) does not turn this into a distance of about
                    // 6.
                    t.Snap(13.0005, 0);
                    t.Pick(t.Circle(10, 0, 3), 7, 0);
                  },
                  {3, -4}, {}, {}, 0, "", "no distance"},
        LinearRow{"point_at_centre_and_text_there", 5020,
                  [](DimensionTest& t) {
                    // Neither the point nor the text gives a direction from the centre here. The
                    // result then runs along positive x to (13, 0), and the value is the radius.
                    t.Snap(10, 0);
                    t.Pick(t.Circle(10, 0, 3), 7, 0);
                  },
                  {10, 0}, {10, 0}, {13, 0}, 3 * kPi / 2, "3"},
        LinearRow{"parallel_lines", 5020,
                  [](DimensionTest& t) {
                    t.Pick(t.Line(0, 0, 10, 0), 1, 0);
                    t.Pick(t.Line(0, 4, 10, 4), 1, 4);
                  },
                  {2, 20}, {2, 0}, {2, 4}, kPi, "4"},
        LinearRow{"lines_at_a_small_angle", 5020,
                  [](DimensionTest& t) {
                    t.Pick(t.Line(0, 0, 10, 0), 1, 0);
                    // The second line rises 0.2 over 10, about 1.1 degrees, which is already too
                    // much to count as parallel.
                    t.Pick(t.Line(0, 1, 10, 1.2), 1, 1);
                  },
                  {2, 20}, {}, {}, 0, "", "not parallel"},
        LinearRow{"parallel_lines_too_close", 5020,
                  [](DimensionTest& t) {
                    t.Pick(t.Line(0, 0, 10, 0), 1, 0);
                    t.Pick(t.Line(0, 0.0005, 10, 0.0005), 1, 0);
                  },
                  {2, 20}, {}, {}, 0, "", "no distance"},
        LinearRow{"line_and_circle_near_side_end_nearer_the_text", 5020,
                  [](DimensionTest& t) {
                    t.Pick(t.Line(0, 0, 10, 0), 1, 0);
                    // The circle's nearest point to the line is 6 - 2 = 4 above it, at (5, 4). The
                    // text at x = 12 puts the line's point at the end (10, 0).
                    t.Pick(t.Circle(5, 6, 2), 5, 4.2);
                  },
                  {12, 2}, {10, 0}, {5, 4}, 0, "4"},
        LinearRow{"two_circles_apart", 5020,
                  [](DimensionTest& t) {
                    t.Pick(t.Circle(0, 0, 2), 2.1, 0);
                    // The gap along the line of centres is 10 - 2 - 3 = 5.
                    t.Pick(t.Circle(10, 0, 3), 7.2, 0);
                  },
                  {4, 5}, {2, 0}, {7, 0}, kPi / 2, "5"},
        LinearRow{"concentric_circles_on_the_ray_to_the_text", 5020,
                  [](DimensionTest& t) {
                    // Equal centres leave no line of centres to measure along, so the ray from the
                    // centre to the text decides: up to (0, 20), hence y = 10 and y = 15.
                    t.Pick(t.Circle(0, 0, 10), 10, 0);
                    t.Pick(t.Circle(0, 0, 15), 15, 0);
                  },
                  {0, 20}, {0, 10}, {0, 15}, 0, "5"},
        LinearRow{"one_circle_drawn_twice", 5020,
                  [](DimensionTest& t) {
                    t.Pick(t.Circle(0, 0, 10), 10, 0);
                    // This is a second element with the same shape, so it gets past the check for
                    // picking one element twice and fails only at the text point.
                    t.Pick(t.Circle(0, 0, 10), -10, 0);
                  },
                  {0, 20}, {}, {}, 0, "", "same circle"},
        LinearRow{"arc_with_shift_and_point", 5020,
                  [](DimensionTest& t) {
                    // Shift makes the arc count as its centre (10, 0), so the value is 10 between
                    // two points, not a distance to the curve.
                    t.ShiftPick(t.Arc(10, 0, 3, 0, kPi), 13, 0);
                    t.Snap(0, 0);
                  },
                  {5, -2}, {10, 0}, {0, 0}, 3 * kPi / 2, "10"}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal leaves the first input in place, and a snapped point then completes the dimension.
// The second half shows that the remembered element does not carry over into the next dimension.
TEST_F(LinearDimensions, DistanceRefusesTheFirstElementAgainButNotAfterASnappedPoint) {
  const int line = Line(0, 0, 10, 0);
  Start(5020);
  Pick(line, 2, 0);
  EXPECT_EQ(host.hint, Hint(0x5022));
  Pick(line, 8, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"same element"});
  EXPECT_EQ(host.step, 2) << "still waits for the second input";
  Snap(0, 5);
  EXPECT_EQ(host.hint, Hint(0x5024));
  Free(20, 2);
  EXPECT_EQ(OnlyMade(1).Type, jv::kLinearDim);

  // Messages pile up in the test window, so the earlier refusal has to be cleared before the check
  // for none below.
  ui.messages.clear();
  Snap(4, 3);
  EXPECT_EQ(form.input.InputFlags, 0x5) << "the snapped point anchors the next input";
  EXPECT_NEAR(form.input.BasePoint.x, 4, kEps);
  EXPECT_NEAR(form.input.BasePoint.y, 3, kEps);
  // The same line that began the previous dimension is accepted here, because this one began with
  // a point.
  Pick(line, 4, 0);
  EXPECT_EQ(host.step, 3);
  EXPECT_TRUE(ui.messages.empty());
}

// A chamfer needs just one line and a text point, so its text point is step 2. The line's length
// is 10, from legs of 6 and 8.
TEST_F(LinearDimensions, ChamferLegOfALine) {
  host.arrowIndex = 4;  // circle
  host.textSlant = true;
  const int line = Line(0, 0, 6, 8);
  Start(5030);
  EXPECT_EQ(host.hint, Hint(0x5031));
  EXPECT_EQ(form.input.PickMask, 0x02);
  Pick(line, 3, 4);
  EXPECT_EQ(host.hint, Hint(0x5032));
  EXPECT_EQ(form.input.PickMask, 0x1000);
  Free(12, 1);
  const tgDrawBase e = OnlyMade(1);
  EXPECT_EQ(e.Type, jv::kChamferDim);
  EXPECT_EQ(Text(e.Text1), "C7.07") << "10 * cos 45 at two decimals";
  const double reals[] = {12, 1, 0, 0, 6, 8};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(e.R(i), reals[i], kEps) << "real " << i;
  // The style bytes follow the reals: six of eight bytes each end at 48, where the seven of a
  // linear dimension end at 56. Arrow index 4 is code 3.
  EXPECT_EQ(e.Byte(48), 3);
  EXPECT_EQ(e.Byte(49), 1);
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
}

}  // namespace
