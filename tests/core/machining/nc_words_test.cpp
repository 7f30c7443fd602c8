// NC words: numbers by the decimals setting with trailing zeros cut, X and Y
// from the machining origin, whole feeds, the approach move, the sign of R
// and the frame of a stage. Expected texts written out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"

namespace {

struct NumberCase {
  const char* name;
  double value;
  int floatPoint;
  const char* expected;
};

const NumberCase kNumbers[] = {
    {"HalfAtThree", 1.5, 3, "1.5"},
    {"WholeKeepsOneZero", 2, 3, "2.0"},
    {"AllDecimalsKept", 12.345, 3, "12.345"},
    {"BelowResolutionIsZero", 0.0004, 3, "0.0"},
    {"RoundsAtThree", 1.23456, 3, "1.235"},
    // a tiny negative value left by rounding elsewhere carries no sign
    {"NegativeBelowResolutionHasNoSign", -0.0004, 3, "0.0"},
    {"NegativeBelowHalfAtZero", -0.4, 0, "0."},
    {"NegativeRoundsAwayAtZero", -4.6, 0, "-5."},
    {"NegativeOneDecimalKeepsSign", -0.06, 1, "-0.1"},
    {"NegativeAtThree", -3.25, 3, "-3.25"},
    // at 0 decimals the point stays, so the number reads in whole units
    {"WholeAtZero", 2, 0, "2."},
    {"RoundsToWholeAtZero", 2.6, 0, "3."},
    {"OneDecimal", 2.26, 1, "2.3"},
    {"TwoDecimals", 2.005 + 1e-9, 2, "2.01"},
    {"FourDecimals", 0.12345, 4, "0.1235"},
    {"FourDecimalsCut", 0.5, 4, "0.5"},
    // anything but 0, 1, 2 and 4 writes three decimals
    {"FiveMeansThree", 1.23456, 5, "1.235"},
    {"LargeWholeAtZero", 1000, 0, "1000."},
};

class NumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, FormatsByTheDecimalsSetting) {
  EXPECT_EQ(jv::FormatNumber(GetParam().value, GetParam().floatPoint), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberTest, testing::ValuesIn(kNumbers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(NcWords, XAndYAreRelativeToTheOriginOthersAreNot) {
  jv::NcWords w{3, 10, -5, 0};
  EXPECT_EQ(w.X(10), "X0.0");
  EXPECT_EQ(w.Y(-5), "Y0.0");
  EXPECT_EQ(w.X(12.5), "X2.5");
  EXPECT_EQ(w.Y(0), "Y5.0");
  EXPECT_EQ(w.Z(-2), "Z-2.0");
  EXPECT_EQ(w.I(10), "I10.0");
  EXPECT_EQ(w.J(-5), "J-5.0");
  EXPECT_EQ(w.R(7.25), "R7.25");
  w.FloatPoint = 0;
  EXPECT_EQ(w.X(10), "X0.");
}

TEST(NcWords, IntegerWordsHaveAtLeastTwoDigits) {
  EXPECT_EQ(jv::FormatIntWord("F", 5), "F05");
  EXPECT_EQ(jv::FormatIntWord("F", 100), "F100");
  EXPECT_EQ(jv::FormatIntWord("M03S", 1000), "M03S1000");
  EXPECT_EQ(jv::FormatIntWord("F", 0), "F00");
}

// Numbers a word cannot hold (past six digits before the point, or none at
// all) are noted by the watch and written short, cut to the limit.
struct PastCase {
  const char* name;
  double value;
  int floatPoint;
  bool past;
};

const PastCase kPast[] = {
    {"AtTheEdge", 999999.999, 3, false},
    {"NegativeAtTheEdge", -999999.999, 3, false},
    {"RoundsUpToSevenDigits", 999999.9996, 3, true},
    {"SevenDigitsAtZeroDecimals", 999999.5, 0, true},
    {"SixDigitsAtZeroDecimals", 999999.4, 0, false},
    {"TenMillion", 1e7, 3, true},
    {"Huge", 1e300, 3, true},
    {"HugeNegative", -1e300, 1, true},
    {"Infinite", std::numeric_limits<double>::infinity(), 3, true},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 3, true},
    {"Tiny", 1e-300, 3, false},
};

class PastWordTest : public testing::TestWithParam<PastCase> {};

TEST_P(PastWordTest, IsNotedAndWrittenShort) {
  jv::NcWordWatch watch;
  const std::string text = jv::FormatNumber(GetParam().value, GetParam().floatPoint);
  EXPECT_EQ(watch.Passed(), GetParam().past) << text;
  EXPECT_LE(text.size(), 12u) << text;
  if (GetParam().past && !std::isnan(GetParam().value)) EXPECT_EQ(watch.First(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Numbers, PastWordTest, testing::ValuesIn(kPast),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(NcWordWatch, NotesWholeWordsAndTheFirstNumberInTheInnermostWatch) {
  jv::NcWordWatch outer;
  EXPECT_EQ(jv::NcWhole(999999.9), 999999);
  EXPECT_EQ(jv::FormatIntWord("S", 999999), "S999999");
  EXPECT_FALSE(outer.Passed());
  {
    jv::NcWordWatch inner;
    // a speed past the int range is cut, not wrapped
    EXPECT_EQ(jv::FormatIntWord("M03S", jv::NcWhole(3e9)), "M03S999999");
    EXPECT_EQ(jv::NcWhole(-5e9), -999999);
    EXPECT_EQ(jv::NcWhole(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_TRUE(inner.Passed());
    EXPECT_EQ(inner.First(), 3e9);
  }
  EXPECT_FALSE(outer.Passed());
  EXPECT_EQ(jv::FormatIntWord("F", 1000000), "F999999");
  EXPECT_TRUE(outer.Passed());
  EXPECT_EQ(outer.First(), 1000000);
  // the approach move's feed takes the same rule
  jv::NcWords w{3, 0, 0, 2e10};
  EXPECT_EQ(w.ZMove(2), "G01Z2.0F999999");
}

TEST(NcWordWatch, WithoutAWatchTheWordsAreStillShort) {
  EXPECT_EQ(jv::NcWords({3, 0, 0, 0}).X(1e300), "X999999.0");
  EXPECT_EQ(jv::NcWords({3, 1e300, 0, 0}).X(-1e300), "X-999999.0");
}

TEST(NcWords, ApproachMoveFeedsOnlyAWholeFeed) {
  jv::NcWords w{3, 0, 0, 5};
  EXPECT_EQ(w.ZMove(2), "G01Z2.0F5");  // no leading zero, unlike F words
  w.ApproachFeed = 150.7;
  EXPECT_EQ(w.ZMove(2), "G01Z2.0F150");
  w.ApproachFeed = 0.9;  // cut to 0: rapid
  EXPECT_EQ(w.ZMove(2), "G00Z2.0");
  w.ApproachFeed = 0;
  EXPECT_EQ(w.ZMove(-1.5), "G00Z-1.5");
}

TEST(NcWords, RadiusTurnsNegativeBeyondAHalfCircle) {
  const double pi = std::numbers::pi;
  EXPECT_EQ(jv::SignedArcRadius(5, 0, pi), 5);  // exactly half keeps the sign
  EXPECT_EQ(jv::SignedArcRadius(5, pi, 0), 5);
  EXPECT_EQ(jv::SignedArcRadius(5, 0, pi + 1e-9), -5);
  EXPECT_EQ(jv::SignedArcRadius(5, 1.5 * pi, -0.5 * pi + 1e-3), -5);
  EXPECT_EQ(jv::SignedArcRadius(5, 0.1, 0.2), 5);
}

TEST(NcWords, WordsTakeTheCamPageAndTheOrigin) {
  jv::CamPageValues page;
  page.FloatPoint = 1;
  page.Params.AZF = 30;
  jv::CamState cam;
  cam.MachiningOrigin = {1, 2};
  const jv::NcWords w = jv::NcWordsOf(page, cam);
  EXPECT_EQ(w.X(1.26) + w.Y(2), "X0.3Y0.0");
  EXPECT_EQ(w.ZMove(3), "G01Z3.0F30");
}

TEST(StageFrame, NameAndToolLinesAroundTheMovesAndOneEmptyLine) {
  jv::CamState cam;
  jv::AddStage(cam);
  jv::AddStageHead(cam, "MILL-10", {"M01", "T01"});
  jv::AddStageLine(cam, "G00Z10.0");
  jv::AddStageFoot(cam, {"M05"});
  EXPECT_EQ(cam.Stages[0].Lines, (std::vector<std::string>{"(MILL-10)", "M01", "T01", "G00Z10.0", "M05", ""}));
  jv::AddStage(cam);
  jv::AddStageHead(cam, "DRILL-3.5", {});
  jv::AddStageFoot(cam, {});
  EXPECT_EQ(cam.Stages[1].Lines, (std::vector<std::string>{"(DRILL-3.5)", ""}));
}

}  // namespace
