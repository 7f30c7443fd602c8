// Dimension value texts, arrow codes and the centring of dimension texts.
#include "commands/create/dimension_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "create_fixture.h"
#include "tests/pi.h"

namespace {

// One row is one call of FormatDimensionValue. The factor is applied first, then mode gives the
// number of decimals from 0 to 4, and cut drops the zeros left at the end. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores and must be unique.
struct ValueCase {
  const char* name;
  double value;
  bool cut;
  int mode;
  double factor;
  const char* text;
};

// The order of the steps shows in the row with factor 2: 1.25 x 2 = 2.5, which rounds to 3.
// Rounding first would give 1 x 2 = 2.
const ValueCase kValues[] = {
    {"two_decimals_keep_zero", 12.5, false, 2, 1, "12.50"},
    {"two_decimals_cut", 12.5, true, 2, 1, "12.5"},
    {"whole_value_loses_its_point", 10, true, 3, 1, "10"},
    {"three_decimals_uncut", 10, false, 3, 1, "10.000"},
    {"cut_stops_at_a_nonzero_digit", 10.1, true, 2, 1, "10.1"},
    {"four_decimals_round", 1.23456, false, 4, 1, "1.2346"},
    {"whole_numbers_round_down", 0.4, true, 0, 1, "0"},
    {"tiny_value_cut_to_zero", 0.04, true, 1, 1, "0"},
    {"tiny_value_uncut", 0.04, false, 1, 1, "0.0"},
    // half away from zero, not to even
    {"half_rounds_up", 2.5, true, 0, 1, "3"},
    {"negative_half_rounds_down", -2.5, false, 0, 1, "-3"},
    // a text without a point keeps its zeros
    {"whole_number_keeps_zeros", 100, true, 0, 1, "100"},
    {"factor_scales_the_value", 10, true, 2, 0.5, "5"},
    {"factor_applies_before_rounding", 1.25, true, 0, 2, "3"},
    {"mode_5_gives_nothing", 12, true, 5, 1, ""},
    {"mode_minus_1_gives_nothing", 12, true, -1, 1, ""},
    // beyond a 32-bit integer the whole number stops at its limit
    {"huge_whole_number_is_clamped", 1e12, true, 0, 1, "2147483647"},
};

class ValueTextTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTextTest, WritesTheValueUnderTheRoundingMode) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(jv::FormatDimensionValue(c.value, c.cut, c.mode, c.factor), c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, ValueTextTest, testing::ValuesIn(kValues),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ArrowCodes, FollowTheArrowMenuBothWays) {
  // The position is the menu index and the value the arrow code. The codes must differ from each
  // other, or the way back from code to index could not be told.
  const int codes[] = {0, 9, 1, 6, 3, 7, 10, 12};
  for (int index = 0; index < 8; ++index) {
    EXPECT_EQ(jv::ArrowIndexToCode(index), codes[index]) << index;
    EXPECT_EQ(jv::ArrowCodeToIndex(codes[index]), index) << index;
  }
  // An index outside 0 to 7 falls back to code 0, the same as the first menu entry.
  for (int index : {-1, 8}) EXPECT_EQ(jv::ArrowIndexToCode(index), 0) << index;
  // codes that only drawing files hold show as "none"
  for (int code : {2, 4, 5, 8, 11, 13, 255}) EXPECT_EQ(jv::ArrowCodeToIndex(code), 0) << code;
}

TEST(NearerValue, TakesTheSecondAtEqualDistance) {
  // 4 and 6 both lie 1 away from 5, so the order of the last two arguments decides; swapping them
  // would change the result to 4.
  EXPECT_EQ(jv::NearerValue(5, 4, 6), 6);
  EXPECT_EQ(jv::NearerValue(5, 4.5, 6), 4.5);
  EXPECT_EQ(jv::NearerValue(5, 7, 4.5), 4.5);
}

// Builds a linear dimension from its seven reals: the text point, the two measured points and the
// angle of the extension lines in radians. The dimension line runs across that angle and through
// the text point, so kPi / 2 gives a horizontal one at height ty.
jv::tgDrawBase Linear(double tx, double ty, double x1, double y1, double x2, double y2, double angle) {
  jv::tgDrawBase e;
  e.Type = jv::kLinearDim;
  const double r[] = {tx, ty, x1, y1, x2, y2, angle};
  for (int i = 0; i < 7; ++i) e.SetR(i, r[i]);
  return e;
}

// Builds an angle dimension with its vertex at the origin. The start and end angles are in
// radians, and the distance of the text point from the vertex is the radius of the arc.
jv::tgDrawBase Angular(double tx, double ty, double start, double end) {
  jv::tgDrawBase e;
  e.Type = jv::kAngleDim;
  const double r[] = {tx, ty, 0, 0, start, end};
  for (int i = 0; i < 6; ++i) e.SetR(i, r[i]);
  return e;
}

// One linear dimension with the text point expected after centring. For measured points at x = 0
// and 20 the middle is 10 and the text starts at 10 - 1.6 = 8.4; the vertical rows do the same sum
// in y and keep x.
struct CentreCase {
  const char* name;
  jv::tgDrawBase dim;
  double x, y;  // the text point after centring a 2-byte text of height 3.2
};

// Middle of the feet, less 2 x 0.25 x 3.2 = 1.6 along the reading direction.
const CentreCase kCentres[] = {
    // the text stays at its height of 10 above the measured points
    {"horizontal_text_right_of_both", Linear(30, 10, 0, 0, 20, 0, kPi / 2), 8.4, 10},
    {"right_to_left_still_reads_left_to_right", Linear(30, 10, 20, 0, 0, 0, kPi / 2), 8.4, 10},
    {"vertical_reads_upwards", Linear(10, 30, 0, 0, 0, 20, 0), 10, 8.4},
    {"vertical_downwards_reads_upwards", Linear(10, 30, 0, 20, 0, 0, 0), 10, 8.4},
    // extension lines pointing down: the dimension line lies below
    {"dimension_line_below", Linear(-5, -7, 0, 0, 20, 0, -kPi / 2), 8.4, -7},
};

class CentreTest : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreTest, PutsTheTextInTheMiddleOfTheDimensionLine) {
  // Centring writes the new text point into the element itself, so the test works on a copy of the
  // row.
  jv::tgDrawBase e = GetParam().dim;
  jv::CenterLinearText(e, 2, 3.2);
  EXPECT_NEAR(e.R(0), GetParam().x, 1e-9);
  EXPECT_NEAR(e.R(1), GetParam().y, 1e-9);
  // Centring and the inside test have to agree: a text just centred between two separate measured
  // points must count as inside.
  EXPECT_TRUE(jv::LinearTextInside(e));
}

INSTANTIATE_TEST_SUITE_P(Linear, CentreTest, testing::ValuesIn(kCentres),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CentreText, AngleTextGoesToTheMiddleOfItsArc) {
  // The text at (5, 0) sets a radius of 5. Centring keeps that radius and turns the text to (0 +
  // 90) / 2 = 45 degrees.
  jv::tgDrawBase e = Angular(5, 0, 0, kPi / 2);
  jv::CenterAngleText(e);
  EXPECT_NEAR(e.R(0), 5 * std::cos(kPi / 4), 1e-9);
  EXPECT_NEAR(e.R(1), 5 * std::sin(kPi / 4), 1e-9);
}

TEST(TextInside, LinearCountsOnlyStrictlyBetweenTheExtensionLines) {
  // With upright extension lines only x counts: 10 lies between 0 and 20, 30 lies beyond them, and
  // 0 falls on the first line and is refused.
  EXPECT_TRUE(jv::LinearTextInside(Linear(10, 10, 0, 0, 20, 0, kPi / 2)));
  EXPECT_FALSE(jv::LinearTextInside(Linear(30, 10, 0, 0, 20, 0, kPi / 2)));
  EXPECT_FALSE(jv::LinearTextInside(Linear(0, 10, 0, 0, 20, 0, kPi / 2))) << "on an extension line";
  EXPECT_TRUE(jv::LinearTextInside(Linear(30, 10, 5, 0, 5, 0, kPi / 2))) << "no length: inside";
}

TEST(TextInside, AngleCountsStrictlyInsideTheArcAlsoThroughZero) {
  EXPECT_TRUE(jv::AngleTextInside(Angular(1, 1, 0, kPi / 2)));
  EXPECT_FALSE(jv::AngleTextInside(Angular(1, -1, 0, kPi / 2)));
  EXPECT_FALSE(jv::AngleTextInside(Angular(1, 0, 0, kPi / 2))) << "on an extension line";
  // This arc runs from -45 to 45 degrees. Comparing angles brought into 0 to 360 would put the
  // start at 315, above the end at 45, and miss the text at 0, so the test has to follow the arc
  // through zero.
  EXPECT_TRUE(jv::AngleTextInside(Angular(1, 0, -kPi / 4, kPi / 4)));
  EXPECT_FALSE(jv::AngleTextInside(Angular(-1, 0, -kPi / 4, kPi / 4)));
}

// The drawing window's members read the main window's settings and the
// current page at the moment of the call.
class WindowDimensionText : public create_test::CreateTest {};

TEST_F(WindowDimensionText, ReadsTheRoundingModeAndFactorOfTheMainWindow) {
  host.dimRounding = 1;
  host.dimFactor = 2;
  // 1.26 x 2 = 2.52 gives 2.5 with one decimal and 3 with none. The mode changes between two calls
  // on the same window, so a value kept from the first call would fail here.
  EXPECT_EQ(form.DimensionValueText(1.26, false), "2.5");
  host.dimRounding = 0;
  EXPECT_EQ(form.DimensionValueText(1.26, false), "3");
}

TEST_F(WindowDimensionText, CentringScalesTheTextHeightByThePageSizeFactor) {
  // Page 0 has to exist before its factor is written; indexing an empty page list would be
  // undefined.
  if (form.drawing.Pages.empty()) form.drawing.Pages.resize(1);
  form.drawing.CurrentPage = 0;
  form.drawing.Pages[0].SizeFactor = 2;
  // The height of 3.2 is doubled to 6.4 by the page, so the text moves back from the middle by 3.2
  // instead of 1.6 and starts at 6.8.
  form.scaled.ValueTextHeight = 3.2;
  jv::tgDrawBase e = Linear(30, 10, 0, 0, 20, 0, kPi / 2);
  form.CenterLinearDimensionText(e, 2);
  EXPECT_NEAR(e.R(0), 10 - 3.2, 1e-9);  // 2 bytes x 0.25 x (2 x 3.2)
  EXPECT_NEAR(e.R(1), 10, 1e-9);
}

}  // namespace
