// The angle, arc-length and coordinate dimensions through the dispatcher.
#include <cmath>
#include <numbers>

#include "dimension_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Drives the angle (5100), arc-length (5110) and coordinate (5120) dimension commands step by
// step, checking prompts and pick masks on the way and the stored element at the end. A test draws
// its lines or arc, starts the command, picks in the order the prompts ask, and places the text
// with a free point, which completes the dimension. Settings on the host, such as rounding or
// centring, are set before the command starts. Command numbers are decimal and prompts hexadecimal
// with the same leading digits, as 5100 and 0x5101.
const std::string kDegree = "\xdf";  // "ﾟ" in CP932

class AngleDimensions : public DimensionTest {
 protected:
  // Two lines crossing at right angles at the origin.
  void Cross() {
    east_ = Line(-10, 0, 10, 0);
    north_ = Line(0, -10, 0, 10);
  }
  // Element indices set by Cross(); -1 until then, so call it before picking either line.
  int east_ = -1, north_ = -1;
};

// The angle runs counter-clockwise from the first picked side to the second. The text point (3, 4)
// lies 5 from the crossing, which gives the arc its radius.
TEST_F(AngleDimensions, EastThenNorthIsAQuarterTurn) {
  Cross();
  Start(5100);
  EXPECT_EQ(host.hint, Hint(0x5101));
  EXPECT_EQ(form.input.PickMask, 0x02);
  Pick(east_, 5, 0.1);
  EXPECT_EQ(host.hint, Hint(0x5102));
  Pick(north_, 0.1, 5);
  EXPECT_EQ(host.hint, Hint(0x5105));
  EXPECT_EQ(form.input.PickMask, 0x1000);
  EXPECT_EQ(form.input.InputFlags, 0);
  Free(3, 4);
  const tgDrawBase e = OnlyMade(2);
  EXPECT_EQ(e.Type, jv::kAngleDim);
  EXPECT_EQ(Text(e.Text1), "90" + kDegree);
  // Text point, vertex, 0 to pi/2, and the arc of radius 5 meets both
  // segments, so both extension lines start on it.
  const double reals[] = {3, 4, 0, 0, 0, kPi / 2, 5, 5};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(e.R(i), reals[i], kEps) << "real " << i;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(e.Byte(64 + i), 9);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(e.Byte(64 + i), 0);
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(host.step, 1) << "restarted";
}

// Swapping the picks measures the rest of the turn, 360 - 90 = 270. North, at pi/2, is stored a
// full turn lower, as -1.5 pi, so that the end at 0 stays above the start.
TEST_F(AngleDimensions, NorthThenEastIsTheComplement) {
  Cross();
  Start(5100);
  Pick(north_, 0, 5);
  Pick(east_, 5, 0);
  Free(3, 4);
  const tgDrawBase e = OnlyMade(2);
  EXPECT_EQ(Text(e.Text1), "270" + kDegree);
  EXPECT_NEAR(e.R(4), -1.5 * kPi, kEps);
  EXPECT_NEAR(e.R(5), 0, kEps);
}

TEST_F(AngleDimensions, ArcBeyondALineStartsItsExtensionAtTheEndNearerThePick) {
  const int a = Line(0, 0, 10, 0);
  const int b = Line(0, 0, 0, 20);
  Start(5100);
  Pick(a, 7, 0);
  Pick(b, 0, 7);
  Free(9, 12);  // radius 15: past the first line's end, inside the second
  const tgDrawBase e = OnlyMade(2);
  // The arc misses the line of length 10, so its extension starts at that line's end; the line of
  // length 20 reaches the arc, so there it starts at 15.
  EXPECT_NEAR(e.R(6), 10, kEps);
  EXPECT_NEAR(e.R(7), 15, kEps);
}

TEST_F(AngleDimensions, WholeDegreesAreNotScaledByTheFactor) {
  // With no decimals 44.6 rounds to 45; doubled by the factor, the text would be near 90.
  host.dimRounding = 0;
  host.dimFactor = 2;
  const double a = 44.6 * kPi / 180;
  const int first = Line(0, 0, 10, 0);
  const int second = Line(0, 0, 10 * std::cos(a), 10 * std::sin(a));
  Start(5100);
  Pick(first, 5, 0);
  Pick(second, 5 * std::cos(a), 5 * std::sin(a));
  Free(8, 3);
  EXPECT_EQ(Text(OnlyMade(2).Text1), "45" + kDegree);
}

TEST_F(AngleDimensions, CentredTextSitsOnTheMiddleOfTheArc) {
  host.dimCenter = true;
  Cross();
  Start(5100);
  Pick(east_, 5, 0);
  Pick(north_, 0, 5);
  // Only the distance from the vertex shows in the result: the radius becomes 5, and the text goes
  // to 45 degrees, about (3.54, 3.54).
  Free(5, 0);
  const tgDrawBase e = OnlyMade(2);
  EXPECT_NEAR(e.R(0), 5 * std::sqrt(0.5), kEps);
  EXPECT_NEAR(e.R(1), 5 * std::sqrt(0.5), kEps);
}

TEST_F(AngleDimensions, SameLineAndParallelLineWaitForAnotherLine) {
  const int a = Line(0, 0, 10, 0);
  const int parallel = Line(0, 5, 10, 5);
  const int crossing = Line(0, -5, 10, 5);
  Start(5100);
  Pick(a, 8, 0);
  // Both refusals keep the first line, so the crossing line completes the pair without a new
  // start.
  Pick(a, 2, 0);
  Pick(parallel, 2, 5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"same line", "parallel"}));
  EXPECT_EQ(host.step, 2);
  EXPECT_EQ(host.hint, Hint(0x5102));
  Pick(crossing, 8, 3);  // meets the first line at (5, 0)
  Free(8, 1);
  const tgDrawBase e = OnlyMade(3);
  EXPECT_NEAR(e.R(2), 5, kEps);
  EXPECT_NEAR(e.R(3), 0, kEps);
  EXPECT_NEAR(e.R(5) - e.R(4), kPi / 4, kEps);
}

TEST_F(DimensionTest, ArcLengthOfAQuarterArc) {
  const int arc = Arc(1, 1, 10, 0, kPi / 2);
  Start(5110);
  EXPECT_EQ(host.hint, Hint(0x5111));
  EXPECT_EQ(form.input.PickMask, 0x08);
  Pick(arc, 11, 1);
  EXPECT_EQ(host.hint, Hint(0x5112));
  Free(9, 9);
  const tgDrawBase e = OnlyMade(1);
  EXPECT_EQ(e.Type, jv::kAngleDim);
  EXPECT_EQ(Text(e.Text1), "L15.71") << "15.70796... at two decimals";
  // The text lies about 11.3 from the centre (1, 1), yet the last two reals hold the measured
  // arc's own radius.
  const double reals[] = {9, 9, 1, 1, 0, kPi / 2, 10, 10};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(e.R(i), reals[i], kEps) << "real " << i;
  EXPECT_EQ(host.step, 1);
}

TEST_F(DimensionTest, CoordinatesFromOneOriginPaddedToOneLength) {
  host.arrowIndex = 5;  // filled circle
  Start(5120);
  EXPECT_EQ(host.hint, Hint(0x5121));
  EXPECT_EQ(form.input.InputFlags, 0x11);
  Snap(0, 0);
  EXPECT_EQ(host.hint, Hint(0x5122));
  Snap(120, -5);
  EXPECT_EQ(host.hint, Hint(0x5123));
  EXPECT_EQ(form.input.PickMask, 0x1000);
  Free(130, 10);
  const tgDrawBase e = OnlyMade(0);
  EXPECT_EQ(e.Type, jv::kCoordinateDim);
  EXPECT_EQ(e.Text1, -1);
  EXPECT_EQ(Text(e.Text3), "X120.00");
  // "-5.00" is one character shorter than "120.00", so a blank fills the gap after the letter.
  EXPECT_EQ(Text(e.Text2), "Y -5.00");
  const double reals[] = {130, 10, 120, -5};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(e.R(i), reals[i], kEps) << "real " << i;
  EXPECT_EQ(e.Byte(32), 7);
  EXPECT_EQ(host.hint, Hint(0x5124)) << "the next point from the same origin";
  EXPECT_EQ(host.step, 2);
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);

  // The origin (0, 0) is not snapped again. Both numbers now have five characters, so neither is
  // padded.
  const int p = PointAt(-3.5, 10);
  Pick(p, -3.5, 10);
  Free(0, 20);
  const auto made = Made(0);
  // The first dimension, the point and the second dimension, in the order they were added.
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(Text(made[2].Text3), "X-3.50");
  EXPECT_EQ(Text(made[2].Text2), "Y10.00");
  EXPECT_EQ(form.drawing.UndoList.size(), 2u);
}

}  // namespace
