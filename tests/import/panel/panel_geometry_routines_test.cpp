// The panel's plane-geometry routines and the full-width text mapping.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "import/panel/full_width_text.h"
#include "import/panel/panel_geometry_routines.h"
#include "tests/pi.h"

namespace {

TEST(PanelGeometry, PseudoAnglesOfTheAxesAndTheDiagonal) {
  struct Row {
    double degrees, pseudo;
  };
  for (const Row& r : {Row{0, 0}, {45, 0.41421356}, {90, 1}, {180, 2}, {270, 3}}) {
    const double a = r.degrees * kPi / 180;
    EXPECT_NEAR(CadPseudoAngle(0, 0, std::cos(a), std::sin(a)), r.pseudo, 1e-8) << r.degrees;
  }
  EXPECT_NEAR(AngleOfLine(0, 0, -1, -1), 5 * kPi / 4, 1e-12);
  // Just below +X the direction is taken as a whole turn, not a wrap to 0.
  EXPECT_EQ(CadPseudoAngle(0, 0, 1, -0.00001), 4);
}

TEST(PanelGeometry, RadiansAndPseudoAnglesConvertBothWays) {
  EXPECT_NEAR(RadToPseudo(-kPi / 2), 3, 1e-12);
  for (double a = 0; a < 2 * kPi; a += 0.01) EXPECT_NEAR(PseudoToRad(RadToPseudo(a)), a, 1e-12) << a;
  EXPECT_EQ(PseudoToRad(4.5), 0);
  // A huge angle is brought into one turn at once instead of turn by turn.
  const double p = RadToPseudo(-1e300);
  EXPECT_GE(p, 0);
  EXPECT_LE(p, 4);
}

TEST(PanelGeometry, PointsAtPseudoAngles) {
  double x, y;
  PointAtPseudo(x, y, 0, 0, 2, 1.5);
  EXPECT_NEAR(x, -1.6, 1e-12);
  EXPECT_NEAR(y, 1.2, 1e-12);
  PointAtPseudo(x, y, 0, 0, 2, 1.41421356);
  EXPECT_NEAR(x, -1.41421356, 1e-7);
  EXPECT_NEAR(y, 1.41421356, 1e-7);
  PointAtPseudo(x, y, 1, 1, 2, 4);  // a whole turn is +X again
  EXPECT_NEAR(x, 3, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
}

TEST(PanelGeometry, ArcsThroughZeroContainTheirDirections) {
  const double a1 = 350 * kPi / 180, a2 = 10 * kPi / 180;
  EXPECT_TRUE(PseudoInArc(0, 0, a1, a2, 1, 0));
  EXPECT_FALSE(PseudoInArc(0, 0, a1, a2, std::cos(20 * kPi / 180), std::sin(20 * kPi / 180)));
  EXPECT_TRUE(PseudoInArc(0, 0, 0.1, 1.0, std::cos(0.5), std::sin(0.5)));
  EXPECT_FALSE(PseudoInArc(0, 0, 0.1, 1.0, 1, 0));
}

TEST(PanelGeometry, LinesSidesAndRounding) {
  double x = 7, y = 7;
  EXPECT_FALSE(CadIntersectLines(x, y, 0, 0, 1, 1, 0, 1, 1, 2));
  EXPECT_EQ(x, 7);
  ASSERT_TRUE(CadIntersectLines(x, y, 0, 0, 2, 2, 0, 2, 2, 0));
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  EXPECT_NEAR(LineDistance(0, 0, 10, 0, 3, 2), 2, 1e-12);
  EXPECT_NEAR(LineDistance(0, 0, 10, 0, 3, -2), -2, 1e-12);

  EXPECT_EQ(SegmentSide(0, 0, 10, 0, 12, 1), 1);
  EXPECT_EQ(SegmentSide(0, 0, 10, 0, -1, 1), -1);
  EXPECT_EQ(SegmentSide(0, 0, 10, 0, 5, 3), 0);
  EXPECT_EQ(SegmentSide(0, 0, 0, 0, 5, 3), 0);

  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(2.49), 2);
  EXPECT_EQ(RoundHalfAway(1e20), 2147483647);  // far off saturates
  EXPECT_EQ(RoundHalfAway(std::nan("")), 0);

  double ux, uy;
  EXPECT_EQ(UnitVector(ux, uy, 1, 1, 1, 1), 0.00001);
  EXPECT_EQ(ux, 0);
  EXPECT_NEAR(UnitVector(ux, uy, 0, 0, 3, 4), 5, 1e-12);
  EXPECT_NEAR(ux, 0.6, 1e-12);
}

TEST(PanelGeometry, ArcAnglesNormalise) {
  double a1 = 6, a2 = 1;
  CadNormalizeArcAngles(a1, a2);
  EXPECT_NEAR(a1, 6 - 2 * kPi, 1e-12);
  EXPECT_EQ(a2, 1);
  a1 = -1, a2 = -8;  // below a whole turn back: both move up one turn
  CadNormalizeArcAngles(a1, a2);
  EXPECT_NEAR(a1, -1, 1e-12);
  EXPECT_NEAR(a2, -8 + 2 * kPi, 1e-12);
  a1 = -5.759586531581287, a2 = 0.5235987755983;  // a whole turn and a rounding: still whole
  CadNormalizeArcAngles(a1, a2);
  EXPECT_NEAR(a2 - a1, 2 * kPi, 1e-12);
}

TEST(FullWidthText, AsciiBlankAndKatakanaBecomeFullWidth) {
  EXPECT_EQ(ToFullWidth("A1"), "\x82\x60\x82\x50");
  EXPECT_EQ(ToFullWidth(" "), "\x81\x40");
  EXPECT_EQ(ToFullWidth("\xB1"), "\x83\x41");  // half-width A-katakana
  // A double-byte character stays whole although its trail byte is ASCII.
  EXPECT_EQ(ToFullWidth("\x83\x41" "a"), "\x83\x41\x82\x81");
  EXPECT_EQ(ToFullWidth(std::string(300, 'x')).size(), 600u);
  EXPECT_EQ(MapString(std::string("ab\0cd", 5), kMapFullWidth), "\x82\x81\x82\x82");
  EXPECT_EQ(MapString("ab", 0), "ab");
}

}  // namespace
