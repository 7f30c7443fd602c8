#include "commands/create/circle_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/interaction/rubber_band.h"
#include "tests/pi.h"

namespace jv {
namespace {

TEST(CircleFrom3PointsTest, RightTriangleGivesItsCircumcircle) {
  const auto c = CircleFrom3Points({0, 0}, {2, 0}, {0, 2});
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->cx, 1, 1e-12);
  EXPECT_NEAR(c->cy, 1, 1e-12);
  EXPECT_NEAR(c->r, std::sqrt(2.0), 1e-12);
}

TEST(CircleFrom3PointsTest, NearlyCollinearAndCoincidentPointsGiveNoCircle) {
  // Twice the triangle's area is 0.00001, below the limit in square units.
  EXPECT_FALSE(CircleFrom3Points({0, 0}, {100, 0}, {200, 1e-7}));
  EXPECT_FALSE(CircleFrom3Points({1, 1}, {1, 1}, {5, 7}));
}

// ---- the six tangent solvers ---------------------------------------------

struct SolverCase {
  std::string name;
  // Runs one solver into the list and returns the text it reports.
  int (*run)(TangentSolutions&);
  std::vector<DPoint> centres;  // in the order they must be appended
  int text = 0;
};

const double kRoot12 = std::sqrt(12.0);

const SolverCase kSolverCases[] = {
    {"LineLineFourCentresInOrder",
     [](TangentSolutions& s) { TangentCentersLineLine(0, 0, 10, 0, 0, 0, 0, 10, 2, s); return 0; },
     {{2, -2}, {-2, 2}, {-2, -2}, {2, 2}}},
    {"LineLineNearlyParallelGivesNothing",
     [](TangentSolutions& s) { TangentCentersLineLine(0, 0, 10, 0, 0, 1, 10000, 1.3, 2, s); return 0; },
     {}},
    {"LineCircleOnlyTheOuterLeftFamily",
     [](TangentSolutions& s) { TangentCentersLineCircle(0, 0, 10, 0, 5, 3, 3, 1, s); return 0; },
     {{5 + kRoot12, 1}, {5 - kRoot12, 1}}},
    {"CircleCircleTouchingGivesOneCentre",
     [](TangentSolutions& s) { TangentCentersCircleCircle(0, 0, 5, 20, 0, 5, 5, s); return 0; },
     {{10, 0}}},
    {"CircleCircleConcentricGivesNothing",
     [](TangentSolutions& s) { TangentCentersCircleCircle(3, 3, 5, 3, 3, 8, 1, s); return 0; },
     {}},
    {"PointToLineTooFar",
     [](TangentSolutions& s) { TangentCentersPointToLine(5, 1, 0, 0, 10, 0, 0.4, s); return 0; },
     {}},
    {"PointToLineHalfwayWhenJustReached",
     [](TangentSolutions& s) { TangentCentersPointToLine(5, 1, 0, 0, 10, 0, 0.5, s); return 0; },
     {{5, 0.5}}},
    {"PointToLineRightSideGoesBackwardFirst",
     // P 1 right of the line, r = 1: t = 1, so the centres are 1 along the line.
     [](TangentSolutions& s) { TangentCentersPointToLine(5, -1, 0, 0, 10, 0, 1, s); return 0; },
     {{4, -1}, {6, -1}}},
    {"PointToLineOnTheLine",
     [](TangentSolutions& s) { TangentCentersPointToLine(5, 0, 0, 0, 10, 0, 1, s); return 0; },
     {}},
    // P (10, 0), circle R 2 about the origin, r 5: only the outer family
    // (2r < o + R); centres 5 from P and 7 from K: x = 6.2, y = +-sqrt(10.56),
    // left of the direction P -> K (towards -x) is -y.
    {"PointToCircleOuterFamily",
     [](TangentSolutions& s) { return TangentCentersPointToCircle(10, 0, 0, 0, 2, 5, s); },
     {{6.2, -std::sqrt(10.56)}, {6.2, std::sqrt(10.56)}}},
    // P (4, 0), circle R 1, r 3: 2r >= o + R, so first the enclosing pair
    // (2 from K: x = 1.375) then the outer pair (4 from K: x = 2.875).
    {"PointToCircleFourCentres",
     [](TangentSolutions& s) { return TangentCentersPointToCircle(4, 0, 0, 0, 1, 3, s); },
     {{1.375, -std::sqrt(2.109375)}, {1.375, std::sqrt(2.109375)}, {2.875, -std::sqrt(7.734375)},
      {2.875, std::sqrt(7.734375)}}},
    // P inside (1 from K), R 3, r 1.5: inner contact, rho 1.5, so the centres
    // are 1.5 from both: x = 0.5, y = +-sqrt(2).
    {"PointToCircleInsideInnerFamily",
     [](TangentSolutions& s) { return TangentCentersPointToCircle(1, 0, 0, 0, 3, 1.5, s); },
     {{0.5, -std::sqrt(2.0)}, {0.5, std::sqrt(2.0)}}},
    // P inside, r 1: the circle about (2, 0) touches from inside, one centre.
    {"PointToCircleInsideTouchingGivesOne",
     [](TangentSolutions& s) { return TangentCentersPointToCircle(1, 0, 0, 0, 3, 1, s); },
     {{2, 0}}},
    {"PointToCircleOnTheCircle",
     [](TangentSolutions& s) { return TangentCentersPointToCircle(3, 0, 0, 0, 3, 1, s); },
     {}},
    {"PointToCircleAtTheCentre",
     [](TangentSolutions& s) { return TangentCentersPointToCircle(0, 0, 0, 0, 3, 1, s); },
     {}, kTextPointAtCentre},
    {"PointToPoint2rApartGivesNothing",
     [](TangentSolutions& s) { TangentCentersPointToPoint(0, 0, 4, 0, 2, s); return 0; },
     {}},
    {"PointToPointLeftFirst",
     [](TangentSolutions& s) { TangentCentersPointToPoint(0, 0, 4, 0, 3, s); return 0; },
     {{2, std::sqrt(5.0)}, {2, -std::sqrt(5.0)}}},
};

class SolverTest : public testing::TestWithParam<SolverCase> {};

TEST_P(SolverTest, AppendsTheCentresInOrder) {
  const SolverCase& c = GetParam();
  TangentSolutions s;
  EXPECT_EQ(c.run(s), c.text);
  ASSERT_EQ(s.count, int(c.centres.size()));
  for (int i = 0; i < s.count; ++i) {
    EXPECT_NEAR(s.items[i].x, c.centres[i].x, 1e-9) << "centre " << i;
    EXPECT_NEAR(s.items[i].y, c.centres[i].y, 1e-9) << "centre " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Solvers, SolverTest, testing::ValuesIn(kSolverCases),
                         [](const auto& info) { return info.param.name; });

TEST(TangentSolutionsTest, AppendsAfterTheCallersCountAndKeepsToTheRoom) {
  TangentSolutions s;
  TangentCentersLineLine(0, 0, 10, 0, 0, 0, 0, 10, 2, s);
  TangentCentersLineLine(0, 0, 10, 0, 0, 0, 0, 10, 1, s);
  TangentCentersLineLine(0, 0, 10, 0, 0, 0, 0, 10, 3, s);
  EXPECT_EQ(s.count, 8);
  EXPECT_DOUBLE_EQ(s.items[4].x, 1);  // the second call's first centre
}

TEST(ChooseTangentSolutionTest, NearestCircleWinsAndTiesKeepTheFirstFound) {
  TangentSolutions s;
  TangentCentersLineLine(0, 0, 10, 0, 0, 0, 0, 10, 2, s);
  const TangentSolution& chosen = ChooseTangentSolution(s, 2, {3, 3});
  EXPECT_DOUBLE_EQ(chosen.x, 2);
  EXPECT_DOUBLE_EQ(chosen.y, 2);

  // The origin is equally far from all four circles: the first found stays.
  TangentSolutions t;
  TangentCentersLineLine(0, 0, 10, 0, 0, 0, 0, 10, 2, t);
  const TangentSolution& tie = ChooseTangentSolution(t, 2, {0, 0});
  EXPECT_DOUBLE_EQ(tie.x, 2);
  EXPECT_DOUBLE_EQ(tie.y, -2);
}

jv::tgDrawBase Element(uint8_t type, std::vector<double> reals) {
  jv::tgDrawBase e;
  e.Type = type;
  for (std::size_t i = 0; i < reals.size(); ++i) e.SetR(int(i), reals[i]);
  return e;
}

TEST(TangentPairTest, EachPairCallsItsSolverWithTheInputsInOrder) {
  const auto line = Element(jv::kLine, {0, 0, 10, 0});
  const auto circle = Element(jv::kArc, {5, 3, 3, 0, 1});  // an arc counts as its circle
  const auto point = Element(jv::kSymbol, {5, 1});          // a symbol counts as its insertion point
  const auto ellipse = Element(jv::kEllipse, {5, 3, 0, 2, 1});

  TangentSolutions a, b;
  TangentCentersForPair(circle, line, 1, a);
  TangentCentersLineCircle(0, 0, 10, 0, 5, 3, 3, 1, b);
  ASSERT_EQ(a.count, 2);
  EXPECT_DOUBLE_EQ(a.items[0].x, b.items[0].x);

  TangentSolutions c;
  TangentCentersForPair(line, point, 0.5, c);
  ASSERT_EQ(c.count, 1);
  EXPECT_NEAR(c.items[0].y, 0.5, 1e-12);

  TangentSolutions d;
  EXPECT_EQ(TangentCentersForPair(Element(jv::kCircle, {0, 0, 3}), Element(jv::kPoint, {0, 0}), 1, d),
            kTextPointAtCentre);
  EXPECT_EQ(d.count, 0);

  TangentSolutions e;
  TangentCentersForPair(ellipse, line, 1, e);
  TangentCentersForPair(line, line, 1, e);  // the same line twice is parallel
  EXPECT_EQ(e.count, 0);
}

// ---- radius of the centre-and-radius circle --------------------------------

struct RadiusCase {
  std::string name;
  jv::tgDrawBase element;
  DPoint click;
  double radius;
};

const RadiusCase kRadiusCases[] = {
    {"CentreInsidePickedCircle", Element(jv::kCircle, {4, 0, 10}), {14, 0}, 6},
    {"FarCircleNearSide", Element(jv::kCircle, {30, 0, 10}), {20, 0}, 20},
    {"FarCircleFarSide", Element(jv::kCircle, {30, 0, 10}), {40, 0}, 40},
    {"FarCircleTieTakesTheNearSide", Element(jv::kCircle, {30, 0, 10}), {30, 0}, 20},
    {"CircleThroughTheCentre", Element(jv::kArc, {5, 0, 5, 0, 1}), {10, 0}, 0},
    {"LineAsInfinite", Element(jv::kLine, {10, -3, 10, -1}), {10, -2}, 10},
    {"PointElement", Element(jv::kPoint, {3, 4}), {9, 9}, 5},
    {"EllipseCentre", Element(jv::kEllipse, {0, 7, 0, 2, 1}), {9, 9}, 7},
};

class RadiusTest : public testing::TestWithParam<RadiusCase> {};

TEST_P(RadiusTest, FromPickedElement) {
  const RadiusCase& c = GetParam();
  EXPECT_NEAR(CircleRadiusFromElement({0, 0}, c.element, c.click), c.radius, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Radii, RadiusTest, testing::ValuesIn(kRadiusCases),
                         [](const auto& info) { return info.param.name; });

// ---- arcs ------------------------------------------------------------------

TEST(ArcThrough2PointsTest, CentresExistOnlyAsAPair) {
  DPoint l, r;
  EXPECT_FALSE(ArcCentersThrough2Points({0, 0}, {10, 0}, 5, l, r));  // one touching point
  EXPECT_FALSE(ArcCentersThrough2Points({0, 0}, {10, 0}, 4, l, r));
  ASSERT_TRUE(ArcCentersThrough2Points({0, 0}, {10, 0}, std::sqrt(34.0), l, r));
  EXPECT_NEAR(l.x, 5, 1e-12);
  EXPECT_NEAR(l.y, 3, 1e-12);  // left of (0,0) -> (10,0)
  EXPECT_NEAR(r.y, -3, 1e-12);
}

TEST(ArcThrough2PointsTest, ClickChoosesCircleAndArc) {
  const double r = std::sqrt(34.0);
  const DPoint p1{0, 0}, p2{10, 0}, left{5, 3}, right{5, -3};
  // Near the small arc of the left circle (below its centre, through (5, 3 - r)).
  const ArcGeometry small = ChooseArcThrough2Points(p1, p2, r, left, right, {5, 3 - r});
  EXPECT_DOUBLE_EQ(small.cx, 5);
  EXPECT_DOUBLE_EQ(small.cy, 3);
  EXPECT_LT(small.end - small.start, kPi);
  // The far side of the same circle: its large arc.
  const ArcGeometry large = ChooseArcThrough2Points(p1, p2, r, left, right, {5, 3 + r});
  EXPECT_DOUBLE_EQ(large.cy, 3);
  EXPECT_GT(large.end - large.start, kPi);
  EXPECT_NEAR(small.end - small.start + large.end - large.start, 2 * kPi, 1e-9);
}

TEST(ArcThrough3PointsTest, EitherOrderGivesTheUpperHalf) {
  for (const auto& pts : {std::vector<DPoint>{{10, 0}, {0, 10}, {-10, 0}},
                          std::vector<DPoint>{{-10, 0}, {0, 10}, {10, 0}}}) {
    ArcGeometry a;
    ASSERT_TRUE(ArcThrough3Points(pts[0], pts[1], pts[2], a));
    EXPECT_NEAR(a.cx, 0, 1e-12);
    EXPECT_NEAR(a.cy, 0, 1e-12);
    EXPECT_NEAR(a.r, 10, 1e-12);
    EXPECT_NEAR(a.start, 0, 1e-9);
    EXPECT_NEAR(a.end, kPi, 1e-9);
  }
  ArcGeometry a;
  EXPECT_FALSE(ArcThrough3Points({0, 0}, {5, 0}, {0, 0}, a));
}

}  // namespace
}  // namespace jv
