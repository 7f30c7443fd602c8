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

struct ArcRow {
  const char* name;
  double start, end, turn;
  double wantStart, wantEnd;  // NaN where the pair is not finite
};

class ArcTurn : public testing::TestWithParam<ArcRow> {};

// Every reader hands its arcs over in this form: the end in (0, turn] and
// the start at most a turn below it, or the pair as it stood.
TEST_P(ArcTurn, ComesInOneTurnWithItsEndsWhereTheyLie) {
  const ArcRow& row = GetParam();
  const ArcAngles a = ArcInOneTurn(row.start, row.end, row.turn);
  if (std::isnan(row.wantStart)) {
    EXPECT_TRUE(std::isnan(a.start) && std::isnan(a.end)) << a.start << " " << a.end;
    return;
  }
  EXPECT_NEAR(a.start, row.wantStart, 1e-9 * row.turn);
  EXPECT_NEAR(a.end, row.wantEnd, 1e-9 * row.turn);
  EXPECT_LE(a.start, a.end);
  EXPECT_LE(a.end, row.turn);
  EXPECT_LE(a.end - a.start, row.turn);
  EXPECT_GE(a.start, -row.turn);
  // The form is kept: a second pass changes nothing.
  const ArcAngles again = ArcInOneTurn(a.start, a.end, row.turn);
  EXPECT_EQ(again.start, a.start);
  EXPECT_EQ(again.end, a.end);
}

const ArcRow kArcs[] = {
    {"within_a_turn", 0, 30, 360, 0, 30},
    {"kept_bit_for_bit", -0.5, 0.5, kTurnRad, -0.5, 0.5},
    {"whole_turn_kept", 0, 360, 360, 0, 360},
    {"across_zero", 350, 10, 360, -10, 10},
    // The arcs of two turns apart that came in as 330 and 325 degrees.
    {"two_turns_to_thirty", 720, 30, 360, 0, 30},
    {"nearly_two_turns_to_thirty", 715, 30, 360, -5, 30},
    {"many_turns_up", 36000 + 10, 36000 + 20, 360, 10, 20},
    {"many_turns_down", -36000 + 10, -36000 + 20, 360, 10, 20},
    // The ellipse from -2pi to pi/6 that came in whole.
    {"ellipse_from_minus_a_turn", -kTurnRad, kTurnRad / 12, kTurnRad, 0, kTurnRad / 12},
    {"whole_turns_apart", 30, 30 + 720, 360, 0, 360},
    {"a_turn_apart_by_rounding", 1, 1 + kTurnRad, kTurnRad, 0, kTurnRad},
    {"just_short_of_a_turn_across_zero", 10 + 1e-12, 10, 360, 0, 360},
    {"equal_is_nothing", 400, 400, 360, 40, 40},
    {"start_a_turn_below_zero_kept", -360, -300, 360, -360, -300},
    {"far_below", -400, -370, 360, 320, 350},
    {"huge", 1e308, 1e308 / 3, 360, std::fmod(1e308, 360) - 360, std::fmod(1e308 / 3, 360)},
    {"infinite", kInf, 30, 360, std::nan(""), std::nan("")},
    {"nan", 0, std::nan(""), kTurnRad, std::nan(""), std::nan("")},
};
INSTANTIATE_TEST_SUITE_P(Arcs, ArcTurn, testing::ValuesIn(kArcs),
                         [](const auto& i) { return std::string(i.param.name); });

// Whole turns apart to the rounding of a double, either sign; the rule
// every normalising of arcs shares.
TEST(WholeTurnsApart, TakesWholeTurnsToRoundingOnly) {
  EXPECT_TRUE(WholeTurnsApart(0, 360));
  EXPECT_TRUE(WholeTurnsApart(720, 360));
  EXPECT_TRUE(WholeTurnsApart(-360, 360));
  EXPECT_TRUE(WholeTurnsApart(720 + 1e-10, 360));
  EXPECT_TRUE(WholeTurnsApart(kTurnRad + 4e-16, kTurnRad));
  EXPECT_TRUE(WholeTurnsApart(2 * kTurnRad - 4e-16, kTurnRad));
  EXPECT_FALSE(WholeTurnsApart(719.99, 360));
  EXPECT_FALSE(WholeTurnsApart(1e-3, 360));
  EXPECT_FALSE(WholeTurnsApart(std::nan(""), 360));
}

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
