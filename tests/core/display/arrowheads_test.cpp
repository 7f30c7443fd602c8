#include "core/display/arrowheads.h"

#include "expansion_fixture.h"
#include "tests/pi.h"

#include <numbers>

namespace {

const double kR45 = std::sqrt(0.5);

// A leader from (0, 0) to (10, 0): the head's axis is +x, its base 2.5
// back at x = 7.5, its corners 0.5 to either side.
struct HeadCase {
  const char* name;
  int code;
  std::vector<Prim> head;  // after the leader line itself
};

const HeadCase kHeads[] = {
    {"hollow_triangle", 1, {Triangle(kPrimHollowTriangle, 7.5, 0.5, 10, 0, 7.5, -0.5)}},
    {"hollow_dot_3", 3, {{kPrimHollowDot, {10, 0, 1}}}},
    {"hollow_dot_4", 4, {{kPrimHollowDot, {10, 0, 1}}}},
    {"filled_triangle", 6, {Triangle(kPrimFilledTriangle, 7.5, 0.5, 10, 0, 7.5, -0.5)}},
    {"filled_dot", 7, {{kPrimFilledDot, {10, 0, 1}}}},
    {"open_arrow", 9, {Line(10, 0, 7.5, 0.5), Line(10, 0, 7.5, -0.5)}},
    // 45 degrees off the leader, 2.5 long, centred on the end
    {"slash", 10, {Line(10 + 1.25 * kR45, 1.25 * kR45, 10 - 1.25 * kR45, -1.25 * kR45)}},
    {"closed_arrow_of_lines", 11, {Line(10, 0, 7.5, 0.5), Line(10, 0, 7.5, -0.5), Line(7.5, -0.5, 7.5, 0.5)}},
    // base across the line on the end, apex 1.25 back into the line
    {"datum_triangle", 12, {Triangle(kPrimFilledTriangle, 10, 1.25, 10, -1.25, 8.75, 0)}},
    {"none_0", 0, {}},
    {"none_2", 2, {}},
    {"none_5", 5, {}},
    {"none_8", 8, {}},
    {"none_13", 13, {}},
    {"none_255", 255, {}},
};

struct ArrowHeads : ExpansionFixture, testing::WithParamInterface<HeadCase> {};

TEST_P(ArrowHeads, LeaderGetsTheHeadOfItsCode) {
  AddArrowLine(target, {0, 0}, {10, 0}, GetParam().code);
  std::vector<Prim> want = {Line(0, 0, 10, 0)};
  want.insert(want.end(), GetParam().head.begin(), GetParam().head.end());
  ExpectPrims(buf(), want);
}

INSTANTIATE_TEST_SUITE_P(Codes, ArrowHeads, testing::ValuesIn(kHeads),
                         [](const auto& i) { return std::string(i.param.name); });

using ArrowLine = ExpansionFixture;

TEST_F(ArrowLine, LengthZeroPointsInMinusX) {
  AddArrowLine(target, {3, 4}, {3, 4}, 6);
  ExpectPrims(buf(), {Line(3, 4, 3, 4), Triangle(kPrimFilledTriangle, 5.5, 3.5, 3, 4, 5.5, 4.5)});
}

TEST_F(ArrowLine, SlashIsTheSameForLeadersPointingUpAndDown) {
  AddArrowLine(target, {0, 0}, {10, 10}, 10);
  AddArrowLine(target, {0, 0}, {10, -10}, 10);
  // arccos of the x part only: 45 + 45 degrees for both, a vertical slash
  const tgDrawBuf& up = buf().DrawBuf[1];
  const tgDrawBuf& down = buf().DrawBuf[3];
  EXPECT_NEAR(up.Values[0], 10, 1e-9);
  EXPECT_NEAR(up.Values[1], 11.25, 1e-9);
  EXPECT_NEAR(down.Values[0], 10, 1e-9);
  EXPECT_NEAR(down.Values[1], -10 + 1.25, 1e-9);
}

TEST_F(ArrowLine, SizesFollowThePageSizeFactor) {
  SetSizeFactor(2);
  AddArrowLine(target, {0, 0}, {20, 0}, 6);
  ExpectPrims(buf(), {Line(0, 0, 20, 0), Triangle(kPrimFilledTriangle, 15, 1, 20, 0, 15, -1)});
}

struct ReadableCase {
  const char* name;
  DPoint to;
  double angle;
  bool kept;
};

const ReadableCase kReadable[] = {
    {"right", {1, 0}, 0, true},
    {"up_stays", {0, 1}, kPi / 2, true},
    {"left_turns", {-1, 0}, 0, false},
    {"down_reads_upwards", {0, -1}, kPi / 2, false},
    {"up_left_turns", {-1, 1}, -kPi / 4, false},
    {"down_right_stays", {1, -1}, 7 * kPi / 4, true},
};

struct Readable : testing::TestWithParam<ReadableCase> {};

TEST_P(Readable, TextAngleReadsFromLeftToRight) {
  double a = -99;
  EXPECT_EQ(ReadableAngle({0, 0}, GetParam().to, a), GetParam().kept);
  EXPECT_NEAR(a, GetParam().angle, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Directions, Readable, testing::ValuesIn(kReadable),
                         [](const auto& i) { return std::string(i.param.name); });

using DimensionLine = ExpansionFixture;

TEST_F(DimensionLine, TextAboveAnEndCountsAsInside) {
  EXPECT_EQ(AddDimensionLine(target, {0, 5}, {10, 5}, {0, 8}, 3.2, 6, 6), 0);
  ExpectPrims(buf(), {Line(0, 5, 10, 5), Triangle(kPrimFilledTriangle, 2.5, 4.5, 0, 5, 2.5, 5.5),
                      Triangle(kPrimFilledTriangle, 7.5, 5.5, 10, 5, 7.5, 4.5)});
}

TEST_F(DimensionLine, DatumTrianglesPointAlongTheLineInBothPlacements) {
  AddDimensionLine(target, {0, 0}, {10, 0}, {-4, 3}, 0, 12, 12);
  // outside: line from the text's foot to OUT past the far end; apexes
  // still point into the segment
  ExpectPrims(buf(), {Line(-5, 0, 15, 0), Triangle(kPrimFilledTriangle, 0, 1.25, 0, -1.25, 1.25, 0),
                      Triangle(kPrimFilledTriangle, 10, 1.25, 10, -1.25, 8.75, 0)});
}

using AngleArc = ExpansionFixture;

// Quarter arc from 0 to pi/2 about the origin, radius 10: ends E1 (10, 0)
// and E2 (0, 10).
TEST_F(AngleArc, TextInsideGivesHeadsPointingOutwardsAndNoExtensionArcs) {
  AddAngleDimensionArc(target, {0, 0}, 0, kPi / 2, {10 * kR45, 10 * kR45}, 2, 6, 6);
  ExpectPrims(buf(), {
                         Arc(0, 0, 10, 0, kPi / 2),
                         // tip on E1 pointing clockwise (down), body up the arc
                         Triangle(kPrimFilledTriangle, 10.5, 2.5, 10, 0, 9.5, 2.5),
                         // tip on E2 pointing counter-clockwise (left)
                         Triangle(kPrimFilledTriangle, 2.5, 9.5, 0, 10, 2.5, 10.5),
                     });
}

TEST_F(AngleArc, TextOutsideGivesExtensionArcsAndHeadsPointingInwards) {
  // text straight down: nearer E1, so the arc on E1's side reaches beta past
  // the text direction and E2's side gets the tail alpha
  AddAngleDimensionArc(target, {0, 0}, 0, kPi / 2, {0, -10}, 2, 6, 6);
  const double alpha = std::atan(5.0 / 10), beta = std::atan(2.0 / 10);
  ExpectPrims(buf(), {
                         Arc(0, 0, 10, 0, kPi / 2),
                         Arc(0, 0, 10, 3 * kPi / 2 - beta - 2 * kPi, 0),
                         Arc(0, 0, 10, kPi / 2, kPi / 2 + alpha),
                         Triangle(kPrimFilledTriangle, 9.5, -2.5, 10, 0, 10.5, -2.5),
                         Triangle(kPrimFilledTriangle, -2.5, 10.5, 0, 10, -2.5, 9.5),
                     });
}

TEST_F(AngleArc, ClosedArrowAtTheSecondEndGetsItsClosingLine) {
  AddAngleDimensionArc(target, {0, 0}, 0, kPi / 2, {10 * kR45, 10 * kR45}, 0, 0, 11);
  ExpectPrims(buf(), {Arc(0, 0, 10, 0, kPi / 2), Line(0, 10, 2.5, 9.5), Line(0, 10, 2.5, 10.5),
                      Line(2.5, 10.5, 2.5, 9.5)});
}

TEST_F(AngleArc, TextOnTheCentreGetsATinyRadius) {
  AddAngleDimensionArc(target, {1, 1}, 0, kPi / 2, {1, 1}, 0, 0, 0);
  ASSERT_GE(buf().DrawBufCount, 1);
  EXPECT_EQ(buf().DrawBuf[0].Values[2], 0.00005);
}

using Tolerances = ExpansionFixture;

TEST_F(Tolerances, StandBehindTheValueTextOneAboveTheOther) {
  // three value bytes: 0.5 + 3 x 1.6 = 5.3 along the base line
  AddToleranceTexts(target, {0, 0}, 0, 3, "-0.1", "+0.2", false);
  ExpectPrims(buf(), {Text(5.3, 0.5, 0, 2, "-0.1"), Text(5.3, 2.5, 0, 2, "+0.2")});
}

TEST_F(Tolerances, UpperKeepsItsPlaceWithoutALowerText) {
  SetSizeFactor(2);
  // 0.5 x 2 + 3 x 3.2 = 10.6 along; rise 2 x 2 + SHIFT 1 = 5, along +y of a
  // vertical base line turned to -x
  AddToleranceTexts(target, {0, 0}, kPi / 2, 3, "", "+0.2", true);
  ExpectPrims(buf(), {Text(-5, 10.6, kPi / 2, 2, "+0.2")});
  EXPECT_EQ(buf().DrawBuf[0].Slant, 1);
}

TEST_F(Tolerances, EmptyTextsAppendNothing) {
  AddToleranceTexts(target, {0, 0}, 0, 3, "", "", false);
  EXPECT_EQ(buf().DrawBufCount, 0);
}

TEST(TextRunWidth, AddsTheLongerToleranceAndAFixedHalf) {
  const ScaledSizes z = UpdateScaledSizes(DimensionSettings{}, 2.0);
  EXPECT_DOUBLE_EQ(TextRunWidth(z, 2, "", ""), 2 * 3.2);
  // f x m x FontFac + 0.5, the 0.5 not scaled
  EXPECT_DOUBLE_EQ(TextRunWidth(z, 2, "-0.1", "+0.25"), 2 * 3.2 + 2 * 5 + 0.5);
}

}  // namespace
