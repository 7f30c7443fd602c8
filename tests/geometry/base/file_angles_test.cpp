#include "geometry/base/file_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTurnRad = 2 * std::numbers::pi;

struct AngleRow {
  const char* name;
  double angle, turn;
  bool usable;
  double inTurn;  // expected AngleInTurn; NaN where it is not finite
};

class FileAngle : public testing::TestWithParam<AngleRow> {};

TEST_P(FileAngle, IsJudgedAndBroughtIntoOneTurn) {
  const AngleRow& row = GetParam();
  EXPECT_EQ(IsFileAngle(row.angle, row.turn), row.usable);
  const double a = AngleInTurn(row.angle, row.turn);
  if (std::isnan(row.inTurn)) {
    EXPECT_TRUE(std::isnan(a)) << a;
    return;
  }
  EXPECT_NEAR(a, row.inTurn, 1e-9);
  EXPECT_GE(a, 0);
  EXPECT_LT(a, row.turn);
}

const AngleRow kFileAngles[] = {
    {"zero", 0, 360, true, 0},
    {"within_a_turn", 90, 360, true, 90},
    {"a_whole_turn", 360, 360, true, 0},
    {"negative", -90, 360, true, 270},
    {"many_turns", 3600 + 45, 360, true, 45},
    {"radians_past_a_turn", kTurnRad + 1, kTurnRad, true, 1},
    {"tiny_negative", -1e-300, 360, true, 0},
    {"at_the_bound", 1e6 * 360, 360, true, 0},
    // Past the bound: damage, though still brought into range at once.
    {"past_the_bound", 1e12, 360, false, std::fmod(1e12, 360)},
    {"huge", 1e308, 360, false, std::fmod(1e308, 360)},
    {"huge_negative", -1e308, 360, false, 360 + std::fmod(-1e308, 360)},
    {"infinite", kInf, 360, false, std::nan("")},
    {"nan", std::nan(""), kTurnRad, false, std::nan("")},
};
INSTANTIATE_TEST_SUITE_P(Angles, FileAngle, testing::ValuesIn(kFileAngles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FileScale, FiniteAndBoundedScalesAreTaken) {
  EXPECT_TRUE(IsFileScale(1));
  EXPECT_TRUE(IsFileScale(-2.5));
  EXPECT_TRUE(IsFileScale(0));
  EXPECT_TRUE(IsFileScale(1e9));
  EXPECT_FALSE(IsFileScale(1e10));
  EXPECT_FALSE(IsFileScale(-1e308));
  EXPECT_FALSE(IsFileScale(kInf));
  EXPECT_FALSE(IsFileScale(std::nan("")));
}

// A direction is taken where x*x + y*y + z*z is a finite normal double: the
// sum the object coordinate axes divide by.
TEST(FileDirection, TakesWhatTheAxesCanBeMadeOf) {
  EXPECT_TRUE(IsFileDirection(0, 0, 1));
  EXPECT_TRUE(IsFileDirection(0, 0, -1));
  EXPECT_TRUE(IsFileDirection(1e150, 0, 0));   // 1e300: within the doubles
  EXPECT_TRUE(IsFileDirection(0, 1e-150, 0));  // 1e-300: still a normal double
  EXPECT_FALSE(IsFileDirection(1e155, 1e155, 1e155));  // the sum overflows
  EXPECT_FALSE(IsFileDirection(0, 0, 1e200));
  EXPECT_FALSE(IsFileDirection(0, 0, 1e-160));  // the sum falls below the normal doubles
  EXPECT_FALSE(IsFileDirection(0, 0, 0));
  EXPECT_FALSE(IsFileDirection(-0.0, 0, -0.0));
  EXPECT_FALSE(IsFileDirection(std::nan(""), 0, 1));
  EXPECT_FALSE(IsFileDirection(0, kInf, 1));
}

// The count is what the loop of single turns would take off.
TEST(TurnsAbove, CountsWhatTheLoopWouldTakeOff) {
  for (const double value : {-720.0, 0.0, 360.0, 360.5, 720.0, 721.0, 3600.25, 1e7 + 0.5}) {
    double looped = value, turns = 0;
    while (looped > 360) {
      looped -= 360;
      ++turns;
    }
    EXPECT_EQ(TurnsAbove(value, 360, 360), turns) << value;
  }
  EXPECT_EQ(TurnsAbove(std::nan(""), 360, 360), 0);
  // A huge value gives its count at once.
  EXPECT_GT(TurnsAbove(1e308, 360, 360), 1e300);
}

}  // namespace
