#include "core/display/dimension_expansion.h"

#include "expansion_fixture.h"
#include "tests/pi.h"

#include <numbers>

namespace {

using jv::DimTexts;
using jv::tgDrawBase;

// Geometry areas written field by field at their byte offsets.
tgDrawBase Linear(DPoint text, DPoint p1, DPoint p2, double extAngle, int arrow1 = 0, int arrow2 = 0) {
  tgDrawBase e;
  e.Type = jv::kLinearDim;
  e.SetReal(0, text.x), e.SetReal(8, text.y);
  e.SetReal(16, p1.x), e.SetReal(24, p1.y);
  e.SetReal(32, p2.x), e.SetReal(40, p2.y);
  e.SetReal(48, extAngle);
  e.SetByte(57, uint8_t(arrow1)), e.SetByte(58, uint8_t(arrow2));
  return e;
}

tgDrawBase CircleDim(uint8_t type, DPoint text, DPoint centre, double r) {
  tgDrawBase e;
  e.Type = type;
  e.SetReal(0, text.x), e.SetReal(8, text.y);
  e.SetReal(16, centre.x), e.SetReal(24, centre.y);
  e.SetReal(32, r);
  return e;
}

const DimTexts kTen{"10", "", ""};  // 2 bytes: W = 3.2

// The head code 6 at an end E with its axis along +x or -x: tip on E, base
// 2.5 behind, corners 0.5 aside.
Prim HeadLeft(double x, double y) {  // axis -x: tip points left
  return Triangle(kPrimFilledTriangle, x + 2.5, y - 0.5, x, y, x + 2.5, y + 0.5);
}
Prim HeadRight(double x, double y) {  // axis +x: tip points right
  return Triangle(kPrimFilledTriangle, x - 2.5, y + 0.5, x, y, x - 2.5, y - 0.5);
}

using LinearDim = ExpansionFixture;

// Horizontal dimension of (0, 0)-(10, 0); GAP 1, OVER 2, OUT 5, SHIFT 0.5.
TEST_F(LinearDim, TextBetweenTheFeet) {
  ExpandLinearDimension(target, Linear({3, 5}, {0, 0}, {10, 0}, kPi / 2, 6, 6), kTen);
  ExpectPrims(buf(), {
                         Line(0, 1, 0, 7),
                         Line(10, 1, 10, 7),
                         Line(0, 5, 10, 5),
                         HeadLeft(0, 5),  // heads pointing outwards
                         HeadRight(10, 5),
                         Text(3, 5.5, 0, 3.2, "10"),
                     });
}

TEST_F(LinearDim, TextBeforeTheFirstFoot) {
  ExpandLinearDimension(target, Linear({-8, 5}, {0, 0}, {10, 0}, kPi / 2, 6, 6), kTen);
  ExpectPrims(buf(), {
                         Line(0, 1, 0, 7),
                         Line(10, 1, 10, 7),
                         Line(-8, 5, 10 + 5, 5),
                         HeadRight(0, 5),  // heads pointing inwards
                         HeadLeft(10, 5),
                         Text(-8, 5.5, 0, 3.2, "10"),
                     });
}

TEST_F(LinearDim, TextBeyondTheSecondFootExchangesTheEnds) {
  // the nearer end comes first with its own code; the turned direction
  // adds the run width W = 3.2 under the text
  ExpandLinearDimension(target, Linear({18, 5}, {0, 0}, {10, 0}, kPi / 2, 6, 1), kTen);
  ExpectPrims(buf(), {
                         Line(0, 1, 0, 7),
                         Line(10, 1, 10, 7),
                         Line(18 + 3.2, 5, -5, 5),
                         Triangle(kPrimHollowTriangle, 12.5, -0.5 + 5, 10, 5, 12.5, 0.5 + 5),
                         HeadRight(0, 5),
                         Text(18, 5.5, 0, 3.2, "10"),
                     });
}

TEST_F(LinearDim, ToleranceTextsWidenTheRunAndFollowTheValue) {
  // W = 3.2 + 4 bytes x 1 + 0.5 = 7.7; tolerances 0.5 + 3.2 behind the start
  ExpandLinearDimension(target, Linear({18, 5}, {0, 0}, {10, 0}, kPi / 2), DimTexts{"10", "-0.1", "+0.2"});
  ExpectPrims(buf(), {
                         Line(0, 1, 0, 7),
                         Line(10, 1, 10, 7),
                         Line(18 + 7.7, 5, -5, 5),
                         Text(18, 5.5, 0, 3.2, "10"),
                         Text(21.7, 5.5, 0, 2, "-0.1"),
                         Text(21.7, 7.5, 0, 2, "+0.2"),
                     });
}

struct ExtensionCase {
  const char* name;
  DPoint text;
  int noExt1, noExt2;
  std::vector<Prim> extensions;
};

const ExtensionCase kExtensions[] = {
    {"both", {3, 5}, 0, 0, {Line(0, 1, 0, 7), Line(10, 1, 10, 7)}},
    {"no_first", {3, 5}, 1, 0, {Line(10, 1, 10, 7)}},
    {"no_second", {3, 5}, 0, 1, {Line(0, 1, 0, 7)}},
    // measured points on the dimension line: nothing to extend
    {"on_the_line", {3, 0}, 0, 0, {}},
    // the line below the measured points: extension lines run downwards
    {"below", {3, -5}, 0, 0, {Line(0, -1, 0, -7), Line(10, -1, 10, -7)}},
};

struct LinearExtensions : ExpansionFixture, testing::WithParamInterface<ExtensionCase> {};

TEST_P(LinearExtensions, AppearAsTheFlagsAndGeometrySay) {
  tgDrawBase e = Linear(GetParam().text, {0, 0}, {10, 0}, kPi / 2);
  e.SetByte(59, uint8_t(GetParam().noExt1));
  e.SetByte(60, uint8_t(GetParam().noExt2));
  ExpandLinearDimension(target, e, DimTexts{});
  const auto& want = GetParam().extensions;
  ASSERT_EQ(buf().DrawBufCount, int(want.size()) + 2);  // + dimension line and (empty) value text
  PrimitiveBuffer firsts;
  for (std::size_t i = 0; i < want.size(); ++i) firsts.DrawBuf[i] = buf().DrawBuf[i];
  firsts.DrawBufCount = int(want.size());
  ExpectPrims(firsts, want);
  EXPECT_EQ(buf().DrawBuf[buf().DrawBufCount - 1].Kind, kPrimText);
  EXPECT_EQ(buf().DrawBuf[buf().DrawBufCount - 1].Text, "");
}

INSTANTIATE_TEST_SUITE_P(Flags, LinearExtensions, testing::ValuesIn(kExtensions),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LinearDim, SlantedExtensionLinesKeepTheirFeetOnTheDimensionLine) {
  tgDrawBase e = Linear({3, 5}, {0, 0}, {10, 0}, kPi / 2);
  e.SetByte(56, 30);  // lines at 120 degrees
  ExpandLinearDimension(target, e, DimTexts{});
  const DPoint dir{-0.5, std::sqrt(0.75)};
  const double q = 5 / dir.y;  // along the slanted line up to y = 5
  const double fx = q * dir.x;
  ExpectPrims(buf(), {
                         Line(dir.x, dir.y, (q + 2) * dir.x, (q + 2) * dir.y),
                         Line(10 + dir.x, dir.y, 10 + (q + 2) * dir.x, (q + 2) * dir.y),
                         // the second foot lies nearer the text point and comes first
                         Line(10 + fx, 5, fx, 5),
                         Text(3, 5.5, 0, 3.2, ""),
                     });
}

TEST_F(LinearDim, NegativeSlantByteIsSigned) {
  tgDrawBase e = Linear({3, 5}, {0, 0}, {10, 0}, kPi / 2);
  e.SetByte(56, uint8_t(int8_t(-30)));  // lines at 60 degrees
  ExpandLinearDimension(target, e, DimTexts{});
  ASSERT_EQ(buf().DrawBufCount, 4);
  EXPECT_NEAR(buf().DrawBuf[2].Values[0], 5 / std::sqrt(3.0), 1e-9);
}

using OtherDims = ExpansionFixture;

TEST_F(OtherDims, DiameterWithTheTextOnTheCentreIsHorizontal) {
  ExpandDiameterDimension(target, CircleDim(jv::kDiameterDim, {0, 0}, {0, 0}, 5), kTen);
  // the direction (5,0) -> (-5,0) is turned: text angle 0
  ExpectPrims(buf(), {Line(5, 0, -5, 0), Text(0, 0.5, 0, 3.2, "10")});
}

TEST_F(OtherDims, LeaderToTheLeftEndsItsShelfAtTheTextPoint) {
  const double k = std::sqrt(0.8), l = std::sqrt(0.2);  // unit vector (-2, 1) / sqrt 5
  ExpandLeaderDimension(target, CircleDim(jv::kLeaderDim, {-20, 10}, {0, 0}, 5), kTen);
  ExpectPrims(buf(), {
                         Line(-20, 10, -5 * k, 5 * l),
                         Line(-20, 10, -23.2, 10),
                         Text(-23.2, 10.5, 0, 3.2, "10"),
                     });
}

TEST_F(OtherDims, RadiusThroughTheCentreEndsOnTheFarSide) {
  tgDrawBase e = CircleDim(jv::kRadiusDim, {3, 0}, {0, 0}, 10);
  e.SetByte(49, 1);
  ExpandRadiusDimension(target, e, DimTexts{"R5", "", ""});
  // starts 2 bytes x 1.6 behind the text point, head on the circle at (-10, 0)
  ExpectPrims(buf(), {Line(6.2, 0, -10, 0), Text(3, 0.5, 0, 3.2, "R5")});
}

TEST_F(OtherDims, RadiusFromTheCentreWithTheTextOutside) {
  ExpandRadiusDimension(target, CircleDim(jv::kRadiusDim, {10, 0}, {0, 0}, 5), kTen);
  // the line centre -> circle, and a leader from beyond the text (W = 3.2)
  ExpectPrims(buf(), {Line(0, 0, 5, 0), Line(13.2, 0, 5, 0), Text(10, 0.5, 0, 3.2, "10")});
}

TEST_F(OtherDims, RadiusWithTheTextOnTheCentreMovesItOne) {
  ExpandRadiusDimension(target, CircleDim(jv::kRadiusDim, {0, 0}, {0, 0}, 5), kTen);
  ExpectPrims(buf(), {Line(0, 0, 5, 0), Text(1, 0.5, 0, 3.2, "10")});
}

// Chamfer edge (0, 0)-(10, 0).
tgDrawBase Chamfer(DPoint text) {
  tgDrawBase e;
  e.Type = jv::kChamferDim;
  e.SetReal(0, text.x), e.SetReal(8, text.y);
  e.SetReal(16, 0), e.SetReal(24, 0), e.SetReal(32, 10), e.SetReal(40, 0);
  return e;
}

TEST_F(OtherDims, ChamferTextOnTheEdgeIsMovedOffIt) {
  ExpandChamferDimension(target, Chamfer({5, 0}), kTen);
  // moved to (5, -0.1); the leader points up, so its text is turned to read upwards
  ExpectPrims(buf(), {Line(5, -0.1, 5, 0), Text(4.5, -0.1, kPi / 2, 3.2, "10")});
}

TEST_F(OtherDims, ChamferBeyondTheEdgeExtendsIt) {
  ExpandChamferDimension(target, Chamfer({15, 5}), kTen);
  // foot (15, 0), leader kept upwards from W beyond the text; edge from B + GAP to F + OVER
  ExpectPrims(buf(), {Line(15, 8.2, 15, 0), Line(11, 0, 17, 0), Text(14.5, 5, kPi / 2, 3.2, "10")});
}

tgDrawBase AngleDim(DPoint text) {
  tgDrawBase e;
  e.Type = jv::kAngleDim;
  e.SetReal(0, text.x), e.SetReal(8, text.y);
  e.SetReal(32, 0), e.SetReal(40, kPi / 2);
  e.SetByte(64, 6), e.SetByte(65, 6);
  return e;
}

TEST_F(OtherDims, AngleWithTheTextInsideHasNoExtensionArcs) {
  const double c = std::sqrt(0.5);
  ExpandAngleDimension(target, AngleDim({10 * c, 10 * c}), kTen);
  // text across the radius at 45 degrees: angle -45 degrees, running along
  // (c, -c), centred (starting L0 = 1.6 back along (-c, c)) and 0.5 out
  const DPoint base{10 * c - 1.6 * c, 10 * c + 1.6 * c};
  ExpectPrims(buf(), {
                         Text(base.x + 0.5 * c, base.y + 0.5 * c, -kPi / 4, 3.2, "10"),
                         Line(1, 0, 12, 0),
                         Line(0, 1, 0, 12),
                         Arc(0, 0, 10, 0, kPi / 2),
                         Triangle(kPrimFilledTriangle, 10.5, 2.5, 10, 0, 9.5, 2.5),
                         Triangle(kPrimFilledTriangle, 2.5, 9.5, 0, 10, 2.5, 10.5),
                     });
}

TEST_F(OtherDims, AngleWithTheTextOutsideDrawsExtensionArcsAndInwardHeads) {
  ExpandAngleDimension(target, AngleDim({0, -10}), kTen);
  // half text width: 2 / 2 bytes x 1.6
  const double alpha = std::atan(5.0 / 10), beta = std::atan(1.6 / 10);
  ASSERT_EQ(buf().DrawBufCount, 8);
  EXPECT_NEAR(buf().DrawBuf[0].Values[2], 0, 1e-12);  // text straight down reads at angle 0
  PrimitiveBuffer arcs;
  for (int i = 0; i < 5; ++i) arcs.DrawBuf[i] = buf().DrawBuf[3 + i];
  arcs.DrawBufCount = 5;
  ExpectPrims(arcs, {
                        Arc(0, 0, 10, 0, kPi / 2),
                        Arc(0, 0, 10, -kPi / 2 - beta, 0),
                        Arc(0, 0, 10, kPi / 2, kPi / 2 + alpha),
                        Triangle(kPrimFilledTriangle, 9.5, -2.5, 10, 0, 10.5, -2.5),
                        Triangle(kPrimFilledTriangle, -2.5, 10.5, 0, 10, -2.5, 9.5),
                    });
}

TEST_F(OtherDims, AngleLeavesOutExtensionLinesThatWouldBeShort) {
  tgDrawBase e = AngleDim({0, 10.1});
  e.SetReal(48, 10);    // first: 10 vs radius 10.1 -> left out
  e.SetReal(56, 9.85);  // second: 0.25 off -> from 9.85 + 1 to 10.1 + 2 along pi/2
  ExpandAngleDimension(target, e, DimTexts{});
  ASSERT_GE(buf().DrawBufCount, 3);
  EXPECT_EQ(buf().DrawBuf[1].Kind, kPrimLine);
  EXPECT_NEAR(buf().DrawBuf[1].Values[1], 10.85, 1e-9);
  EXPECT_NEAR(buf().DrawBuf[1].Values[3], 12.1, 1e-9);
  EXPECT_EQ(buf().DrawBuf[2].Kind, kPrimArc);
}

TEST_F(OtherDims, CoordinatePutsTheXLineAboveTheYLine) {
  tgDrawBase e;
  e.Type = jv::kCoordinateDim;
  e.SetReal(16, 10), e.SetReal(24, 10);
  ExpandCoordinateDimension(target, e, DimTexts{"", "Y=5", "X=10"});
  // measured point to the right: the shelf (3 bytes of the Y line) runs left
  ExpectPrims(buf(), {
                         Line(0, 0, 10, 10),
                         Line(0, 0, -4.8, 0),
                         Text(-4.8, 3.7, 0, 3.2, "X=10"),
                         Text(-4.8, 0.5, 0, 3.2, "Y=5"),
                     });
}

TEST_F(OtherDims, Type24HasNoArrowheadsWhateverItsBytesHold) {
  tgDrawBase e;
  e.Type = jv::kFileDim;
  e.SetReal(0, 20), e.SetReal(8, 5);
  e.SetReal(16, 0), e.SetReal(24, 0), e.SetReal(32, 10), e.SetReal(40, 0);
  for (int b = 49; b < 72; ++b) e.SetByte(b, 6);
  ExpandType24Dimension(target, e, kTen);
  ExpectPrims(buf(), {
                         Line(1, 0, 10, 0),
                         Line(10, 0, 20, 5),
                         Text(20, 5.5, 0, 3.2, "10"),
                         Line(20, 5, 23.2, 5),
                     });
}

TEST_F(OtherDims, EveryRoutineEmptiesTheBufferFirst) {
  AddArrowLine(target, {0, 0}, {1, 1}, 0);
  EXPECT_TRUE(ExpandDimension(target, CircleDim(jv::kDiameterDim, {0, 0}, {0, 0}, 5), kTen));
  EXPECT_EQ(buf().DrawBufCount, 2);
  tgDrawBase line;
  line.Type = jv::kLine;
  EXPECT_FALSE(ExpandDimension(target, line, kTen));
  EXPECT_EQ(buf().DrawBufCount, 2);
}

}  // namespace
