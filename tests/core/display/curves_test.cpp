#include "core/display/bezier.h"

#include "draw_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

using Curves = DrawFixture;

void ExpectPoint(DPoint got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
}

struct SpanCase {
  const char* name;
  DPoint p0, p1, p2, p3;
  DPoint c1, c2;
};

// Control points worked by hand: L = 0.3 |P2 - P1| along the neighbour chords.
const SpanCase kSpans[] = {
    // L = 0.3 * 14.142 = 4.243; chord directions (2, 1)/sqrt(5) and its reverse
    {"bend", {0, 0}, {10, 0}, {20, 10}, {30, 10}, {13.794733192202054, 1.8973665961010273},
     {16.205266807797944, 8.102633403898972}},
    // open curve of two points: neighbours are copies of the ends, so the
    // control points lie on the chord, 0.3 of it from each end
    {"open_two_points", {0, 0}, {0, 0}, {10, 0}, {10, 0}, {3, 0}, {7, 0}},
    // closed curve of two points: both neighbour chords have no length; the
    // span's own chord stands in (no NaN)
    {"closed_two_points", {10, 0}, {0, 0}, {10, 0}, {0, 0}, {3, 0}, {7, 0}},
    // a point given twice: a span of no length stays a point
    {"coincident", {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}},
};

class SpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(SpanTest, ControlPoints) {
  const SpanCase& c = GetParam();
  const BezierSpan s = BezierControlPoints(c.p0, c.p1, c.p2, c.p3);
  ExpectPoint(s.P1, c.p1.x, c.p1.y);
  ExpectPoint(s.C1, c.c1.x, c.c1.y);
  ExpectPoint(s.C2, c.c2.x, c.c2.y);
  ExpectPoint(s.P2, c.p2.x, c.p2.y);
  for (int i = 0; i <= 20; ++i) {
    const DPoint p = BezierPoint(s, i * 0.05);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

INSTANTIATE_TEST_SUITE_P(Spans, SpanTest, testing::ValuesIn(kSpans),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Bezier, PointsOfTheBendSpan) {
  const BezierSpan s = BezierControlPoints({0, 0}, {10, 0}, {20, 10}, {30, 10});
  ExpectPoint(BezierPoint(s, 0), 10, 0);
  ExpectPoint(BezierPoint(s, 1), 20, 10);
  // (P1 + 3 C1 + 3 C2 + P2) / 8: the bend is symmetric about its middle
  ExpectPoint(BezierPoint(s, 0.5), 15, 5);
}

struct StepCase {
  const char* name;
  std::vector<DPoint> points;
  bool closed;
  std::size_t steps;  // polyline points: the first, then 20 per span
  DPoint last;
};

const StepCase kSteps[] = {
    {"open_two_points", {{0, 0}, {10, 0}}, false, 21, {10, 0}},
    {"closed_two_points", {{0, 0}, {10, 0}}, true, 41, {0, 0}},
    {"open_three_points", {{0, 0}, {10, 5}, {20, 0}}, false, 41, {20, 0}},
    // a closed curve returns to its first point over a third span
    {"closed_three_points", {{0, 0}, {10, 5}, {20, 0}}, true, 61, {0, 0}},
    {"single_point", {{4, 4}}, false, 1, {4, 4}},
};

class StepTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepTest, TwentyStepsPerSpan) {
  const StepCase& c = GetParam();
  const std::vector<DPoint> steps = CurveStepPoints(c.points, c.closed);
  ASSERT_EQ(steps.size(), c.steps);
  ExpectPoint(steps.front(), c.points[0].x, c.points[0].y);
  ExpectPoint(steps.back(), c.last.x, c.last.y);
  for (const DPoint& p : steps) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

INSTANTIATE_TEST_SUITE_P(Steps, StepTest, testing::ValuesIn(kSteps),
                         [](const auto& i) { return std::string(i.param.name); });

// An open two-point curve is straight: every step lies on the chord.
TEST(Bezier, OpenTwoPointStepsLieOnTheChord) {
  const std::vector<DPoint> pts = {{0, 0}, {30, 40}};
  for (const DPoint& p : CurveStepPoints(pts, false)) EXPECT_NEAR(p.x * 40 - p.y * 30, 0, 1e-9);
  // t = 0.05 with control points at 0.3 and 0.7 of the chord: 0.0457 of the way
  const std::vector<DPoint> steps = CurveStepPoints(pts, false);
  EXPECT_NEAR(steps[1].x, 30 * (3 * 0.05 * 0.95 * 0.95 * 0.3 + 3 * 0.05 * 0.05 * 0.95 * 0.7 + 0.05 * 0.05 * 0.05), 1e-9);
}

// The ink of a straight curve stays on its chord's row, apart from the 3 x 3
// marks at the points.
TEST_F(Curves, TwoPointCurvesAreStraight) {
  for (bool closed : {false, true}) {
    image.fill(kScreen);
    const std::vector<DPoint> pts = {{Mm(-70), 0}, {Mm(70), 0}};
    EXPECT_TRUE(dc.DrawCurve(pts, closed));
    const InkBox b = InkBounds(image);
    EXPECT_EQ(b.top, 59) << closed;
    EXPECT_EQ(b.bottom, 61) << closed;
    EXPECT_EQ(RowText(image, 60, 31, 169), std::string(139, '#')) << closed;
    EXPECT_EQ(RowText(image, 59, 32, 168), std::string(137, '.')) << closed;
  }
}

TEST_F(Curves, EveryPointGetsASquareMark) {
  dc.SelectPen(0, 0, 1);
  canvas.Brush.Color = dc.ColorTable[0];
  const std::vector<DPoint> pts = {{Mm(-60), Mm(-30)}, {0, Mm(40)}, {Mm(60), Mm(-30)}};
  dc.DrawCurve(pts, false);
  for (auto [x, y] : {std::pair{40, 90}, {100, 20}, {160, 90}})
    for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(RowText(image, y + dy, x - 1, x + 1), "###") << x << "," << y;
}

// A closed curve of three points has a third span back to its first point.
TEST_F(Curves, ClosedCurveReturnsToFirstPoint) {
  const std::vector<DPoint> pts = {{Mm(-60), Mm(-30)}, {0, Mm(40)}, {Mm(60), Mm(-30)}};
  dc.DrawCurve(pts, false);
  const bool openHasBase = IsInk(image, 100, 90, kScreen) || IsInk(image, 100, 91, kScreen) || IsInk(image, 100, 89, kScreen);
  image.fill(kScreen);
  EXPECT_TRUE(dc.DrawCurve(pts, true));
  bool closedHasBase = false;
  for (int y = 85; y <= 110; ++y) closedHasBase |= IsInk(image, 100, y, kScreen);
  EXPECT_FALSE(openHasBase);
  EXPECT_TRUE(closedHasBase);
}

TEST_F(Curves, CurveBesideTheWindowIsNotVisible) {
  const std::vector<DPoint> pts = {{Mm(300), 0}, {Mm(320), Mm(10)}, {Mm(340), 0}};
  EXPECT_FALSE(dc.DrawCurve(pts, false));
}

struct EllipseCase {
  const char* name;
  double rotation;
  int width, height;  // of the ink in pixels
};

// Axes of 20 and 10 mm are 71.4 and 35.7 pixels.
const EllipseCase kEllipses[] = {
    {"unrotated", 0, 71, 36},
    {"quarter_turn", std::numbers::pi / 2, 36, 71},
};

class EllipseTest : public DrawFixture, public testing::WithParamInterface<EllipseCase> {
  void TestBody() override {}
};

TEST_P(EllipseTest, Spans) {
  EXPECT_TRUE(dc.DrawEllipse(0, 0, GetParam().rotation, 20, 10, 0, 2 * std::numbers::pi));
  const InkBox b = InkBounds(image);
  EXPECT_NEAR(b.right - b.left, GetParam().width, 1);
  EXPECT_NEAR(b.bottom - b.top, GetParam().height, 1);
}

INSTANTIATE_TEST_SUITE_P(Ellipses, EllipseTest, testing::ValuesIn(kEllipses),
                         [](const auto& i) { return std::string(i.param.name); });

// A quarter ellipse ends exactly at its end parameter, not at the last
// 3-degree step short of it (87 degrees would end 5 pixels further right).
TEST_F(Curves, PartialEllipseEndsAtItsEnd) {
  // radius 100 pixels round the screen point (10, 110): the top is (10, 10)
  EXPECT_TRUE(dc.DrawEllipse(Mm(-90), Mm(-50), 0, Mm(200), Mm(200), 0, std::numbers::pi / 2));
  const InkBox b = InkBounds(image);
  EXPECT_EQ(b.left, 11);  // the canvas line leaves out its last pixel, (10, 10)
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.right, 110);
}

TEST_F(Curves, HatchingVisibleWhenAnySegmentIs) {
  const std::vector<HatchSegment> outside = {{Mm(300), 0, Mm(310), 0}, {Mm(-300), 0, Mm(-310), 0}};
  EXPECT_FALSE(dc.DrawHatching(outside));
  std::vector<HatchSegment> mixed = outside;
  mixed.push_back({Mm(-10), Mm(-10), Mm(10), Mm(10)});
  EXPECT_TRUE(dc.DrawHatching(mixed));
  EXPECT_GT(InkCount(image), 10);
}

}  // namespace
