// Which end of a line or arc the user meant, and the new line or arc when
// one end goes to a given point.
#include "commands/edit/extend_trim_geometry.h"
#include "tests/pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

using jv::ArcAngles;
using jv::DPoint;
using jv::LineEnds;
using jv::WorldRect;

constexpr double kTurn = 2 * kPi;
constexpr double kHundredthDegree = 0.01 * kPi / 180;
// A window 200 wide and 100 high around the origin.
constexpr WorldRect kWindow{-100, 50, 100, -50};

struct LineEndCase {
  std::string name;
  LineEnds line;
  DPoint pick;
  bool second;
};

class SecondLineEnd : public testing::TestWithParam<LineEndCase> {};

TEST_P(SecondLineEnd, JudgedOnTheVisiblePart) {
  const LineEndCase& c = GetParam();
  EXPECT_EQ(jv::SecondLineEndNearer(kWindow, c.line.x1, c.line.y1, c.line.x2, c.line.y2, c.pick.x, c.pick.y),
            c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondLineEnd,
    testing::Values(
        LineEndCase{"InsideNearFirst", {-50, 0, 50, 0}, {-40, 1}, false},
        LineEndCase{"InsideNearSecond", {-50, 0, 50, 0}, {40, -1}, true},
        LineEndCase{"MidwayTieGoesToSecond", {-50, 0, 50, 0}, {0, 5}, true},
        // The real left end (-110) lies nearer to the pick than the real
        // right end (1000), but the visible right end is at the border.
        LineEndCase{"PastBothBordersPickNearRightBorder", {-110, 0, 1000, 0}, {90, 0}, true},
        LineEndCase{"PastBothBordersReversed", {1000, 0, -110, 0}, {90, 0}, false},
        LineEndCase{"CrossingTopAndBottom", {0, -500, 10, 60}, {9.5, 45}, true},
        LineEndCase{"WhollyOutside", {200, 0, 300, 0}, {290, 0}, false}),
    [](const auto& info) { return info.param.name; });

struct ArcEndCase {
  std::string name;
  double cx, cy, r, start, end;
  DPoint pick;
  bool endAngle;
};

class ArcEnd : public testing::TestWithParam<ArcEndCase> {};

TEST_P(ArcEnd, JudgedOnThePieceUnderThePick) {
  const ArcEndCase& c = GetParam();
  EXPECT_EQ(jv::ArcEndAngleNearer(kWindow, c.cx, c.cy, c.r, c.start, c.end, c.pick.x, c.pick.y), c.endAngle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcEnd,
    testing::Values(
        ArcEndCase{"InsideNearStart", 0, 0, 10, 0, kPi / 2, {9, 1}, false},
        ArcEndCase{"InsideNearEnd", 0, 0, 10, 0, kPi / 2, {1, 9}, true},
        ArcEndCase{"InsideMidwayTieGoesToEnd", 0, 0, 10, 0, kPi / 2, {5, 5}, true},
        // Radius 60 leaves the window at its top (y 50) and comes back: the
        // piece from the re-entry at (-33.17, 50) to (-60, 0) is picked near
        // its start, though the arc's own end lies nearer than its own start.
        ArcEndCase{"ReenteringPieceNearItsStart", 0, 0, 60, 0, kPi, {-40, 45}, false},
        ArcEndCase{"FirstPieceNearItsStart", 0, 0, 60, 0, kPi, {55, 20}, false},
        // -90..90 degrees about (90, 0), r 20, leaves through the right
        // border at -60 degrees: the crossing counts as -60, not 300.
        ArcEndCase{"CrossingAngleZeroNearWindowCrossing", 90, 0, 20, -kPi / 2, kPi / 2, {99, -17}, true},
        ArcEndCase{"CrossingAngleZeroNearOwnStart", 90, 0, 20, -kPi / 2, kPi / 2, {92, -19.5}, false}),
    [](const auto& info) { return info.param.name; });

struct MovedLineCase {
  std::string name;
  DPoint n, ref;
  std::optional<LineEnds> result;
};

class MovedLine : public testing::TestWithParam<MovedLineCase> {};

TEST_P(MovedLine, TrimsOrExtends) {
  const MovedLineCase& c = GetParam();
  const std::optional<LineEnds> got = jv::MovedLine({0, 0, 10, 0}, c.n, c.ref);
  ASSERT_EQ(got.has_value(), c.result.has_value());
  if (!got) return;
  EXPECT_NEAR(got->x1, c.result->x1, 1e-12);
  EXPECT_NEAR(got->y1, c.result->y1, 1e-12);
  EXPECT_NEAR(got->x2, c.result->x2, 1e-12);
  EXPECT_NEAR(got->y2, c.result->y2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedLine,
    testing::Values(MovedLineCase{"TrimKeepsFirstPieceNearerToReference", {4, 0}, {1, 1}, LineEnds{0, 0, 4, 0}},
                    MovedLineCase{"TrimKeepsSecondPieceNearerToReference", {4, 0}, {8, -1}, LineEnds{4, 0, 10, 0}},
                    MovedLineCase{"TrimTieKeepsSecondPiece", {5, 0}, {5, 3}, LineEnds{5, 0, 10, 0}},
                    MovedLineCase{"ExtendBeyondSecondEnd", {15, 0}, {0, 0}, LineEnds{0, 0, 15, 0}},
                    MovedLineCase{"ExtendBeyondFirstEnd", {-3, 0}, {10, 0}, LineEnds{-3, 0, 10, 0}},
                    MovedLineCase{"TooShortLeavesLineAlone", {0.00002, 0}, {-1, 0}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

struct MovedArcCase {
  std::string name;
  ArcAngles arc;
  bool circle;
  DPoint n, extendRef, trimRef;
  ArcAngles result;
};

class MovedArc : public testing::TestWithParam<MovedArcCase> {};

TEST_P(MovedArc, TrimsExtendsOrWidens) {
  const MovedArcCase& c = GetParam();
  const ArcAngles got = jv::MovedArc(0, 0, 10, c.arc, c.circle, c.n, c.extendRef, c.trimRef);
  EXPECT_NEAR(got.start, c.result.start, 1e-9);
  EXPECT_NEAR(got.end, c.result.end, 1e-9);
}

const double kS = 10 * std::sin(kPi / 4);

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedArc,
    testing::Values(
        // A circle is the arc 0..2pi whatever angles its image holds.
        MovedArcCase{"CircleTrimKeepsPieceFromZero", {1, 2}, true, {0, 10}, {0, 0}, {kS, kS}, {0, kPi / 2}},
        MovedArcCase{"CircleTrimKeepsPieceToTwoPi", {1, 2}, true, {0, 10}, {0, 0}, {0, -10}, {kPi / 2, kTurn}},
        MovedArcCase{"ArcTrimTieKeepsSecondPiece", {0, kPi}, false, {0, 10}, {0, 0}, {0, 20}, {kPi / 2, kPi}},
        MovedArcCase{"ExtendEndNearerToReference", {0, kPi / 2}, false, {-10, 0}, {-1, 9}, {0, 0}, {0, kPi}},
        MovedArcCase{"ExtendStartAcrossAngleZero", {0, kPi / 2}, false, {0, -10}, {9, -1}, {0, 0},
                     {-kPi / 2, kPi / 2}},
        MovedArcCase{"NewEndOnTheStartWidensToHundredthDegree", {kPi / 2, kPi}, false, {0, 10}, {-10, 1}, {0, 0},
                     {kPi / 2, kPi / 2 + kHundredthDegree}},
        MovedArcCase{"CircleAtAngleZeroWidens", {0, 0}, true, {10, 0}, {0, -5}, {0, -5}, {0, kHundredthDegree}},
        MovedArcCase{"TrimNextToTwoPiWidensBackwards", {5, kTurn}, false,
                     {10 * std::cos(kTurn - 0.00001), 10 * std::sin(kTurn - 0.00001)}, {0, 0},
                     {10, -0.00000001}, {kTurn - kHundredthDegree, kTurn}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
