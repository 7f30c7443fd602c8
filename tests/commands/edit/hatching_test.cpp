#include "commands/edit/hatching.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/element_constructors.h"

namespace {

using jv::tgP2;

void Mark(jv::Drawing& d) {
  for (auto& e : d.Elements) e.WorkMark = 1;
}

void AddRectangle(jv::Drawing& d, double x0, double y0, double x1, double y1) {
  jv::AddLineElement(d, 0, 0, 1, x0, y0, x1, y0);
  jv::AddLineElement(d, 0, 0, 1, x1, y0, x1, y1);
  jv::AddLineElement(d, 0, 0, 1, x1, y1, x0, y1);
  jv::AddLineElement(d, 0, 0, 1, x0, y1, x0, y0);
}

bool OnRectangleBorder(double x, double y) {
  constexpr double e = 1e-3;  // the ends carry single precision
  const bool inX = x > -e && x < 100 + e, inY = y > -e && y < 50 + e;
  return (inY && (std::abs(x) < e || std::abs(x - 100) < e)) || (inX && (std::abs(y) < e || std::abs(y - 50) < e));
}

TEST(Hatching, RectangleAt45DegreesPitch10) {
  jv::Drawing d;
  AddRectangle(d, 0, 0, 100, 50);
  Mark(d);
  std::vector<tgP2> s;
  ASSERT_EQ(jv::ComputeHatch(d, 45, 10, s), jv::HatchOutcome::Made);
  // Lines x - y = c for c from 100 - 10*sqrt(2) down to beyond -50: the
  // band -50 < c < 100 is 150 wide along x, i.e. 150 / sqrt(2) = 106.07 across,
  // so ten lines one pitch apart fit.
  ASSERT_EQ(s.size(), 10u);
  // The far point lies towards -45 degrees: the corner (100, 0) is nearest,
  // and the first line lies one pitch inside it.
  EXPECT_NEAR((s[0].x1 - s[0].y1) / std::sqrt(2.0), 100 / std::sqrt(2.0) - 10, 1e-3);
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_TRUE(OnRectangleBorder(s[i].x1, s[i].y1)) << i;
    EXPECT_TRUE(OnRectangleBorder(s[i].x2, s[i].y2)) << i;
    // Along 45 degrees.
    EXPECT_NEAR(s[i].x2 - s[i].x1, s[i].y2 - s[i].y1, 1e-3) << i;
    if (i > 0) {
      const double c0 = (s[i - 1].x1 - s[i - 1].y1) / std::sqrt(2.0), c1 = (s[i].x1 - s[i].y1) / std::sqrt(2.0);
      EXPECT_NEAR(c0 - c1, 10, 1e-3) << "10 apart, " << i;
    }
  }
}

TEST(Hatching, InnerCircleIsLeftOut) {
  jv::Drawing d;
  jv::AddCircleElement(d, 0, 0, 1, 0, 0, 50);
  jv::AddCircleElement(d, 0, 0, 1, 0, 0, 20);
  Mark(d);
  std::vector<tgP2> s;
  ASSERT_EQ(jv::ComputeHatch(d, 0, 10, s), jv::HatchOutcome::Made);
  bool split = false;
  for (const tgP2& g : s) {
    const double mx = (g.x1 + g.x2) / 2, my = (g.y1 + g.y2) / 2;
    EXPECT_GE(std::hypot(mx, my), 20 - 1e-3) << "a segment runs across the inner disc";
    EXPECT_LE(std::hypot(g.x1, g.y1), 50 + 1e-3);
    if (std::abs(g.y1) < 20) split = true;
  }
  EXPECT_TRUE(split) << "lines through the inner circle give two segments";
  EXPECT_EQ(s.size(), 13u) << "y = -40 .. 40 every 10: 9 lines, 4 of them cut in two";
}

TEST(Hatching, ThirtyTwoCrossingsOnOneLineAreRefused) {
  jv::Drawing d;
  for (int i = 1; i <= 16; ++i) jv::AddCircleElement(d, 0, 0, 1, 0, 0, 3.0 * i);
  Mark(d);
  std::vector<tgP2> s;
  EXPECT_EQ(jv::ComputeHatch(d, 0, 10, s), jv::HatchOutcome::TooManyCrossings);
  EXPECT_TRUE(s.empty());
  d.Elements.pop_back();  // 30 crossings are fine
  EXPECT_EQ(jv::ComputeHatch(d, 0, 10, s), jv::HatchOutcome::Made);
}

TEST(Hatching, PitchWiderThanTheBoundaryMakesNoSegment) {
  jv::Drawing d;
  AddRectangle(d, 0, 0, 5, 5);
  Mark(d);
  std::vector<tgP2> s;
  EXPECT_EQ(jv::ComputeHatch(d, 0, 50, s), jv::HatchOutcome::Made);
  EXPECT_TRUE(s.empty());
}

TEST(Hatching, UnmarkedElementsDoNotCut) {
  jv::Drawing d;
  AddRectangle(d, 0, 0, 100, 50);
  Mark(d);
  jv::AddLineElement(d, 0, 0, 1, 50, -10, 50, 60);  // not marked
  std::vector<tgP2> s;
  ASSERT_EQ(jv::ComputeHatch(d, 0, 10, s), jv::HatchOutcome::Made);
  // y = 10, 20, 30, 40, and 50, which meets the two upright edges at their
  // ends (the top edge runs parallel and gives no crossing).
  ASSERT_EQ(s.size(), 5u);
  for (const tgP2& g : s) EXPECT_NEAR(std::abs(g.x2 - g.x1), 100, 1e-3);
}

}  // namespace
