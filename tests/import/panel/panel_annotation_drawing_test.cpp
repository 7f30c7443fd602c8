// Dimensions, leaders, arrows and balloons of the panel, checked through
// the drawing primitives they end in.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/panel/panel_painter.h"
#include "tests/import/panel/recording_panel_canvas.h"
#include "tests/pi.h"

namespace {

constexpr double kTol = 1e-9;

struct Call {
  std::string what;  // "line", "circle", "arc", "solid", "text"
  std::vector<double> v;
  std::string text;
};

// Records the drawing primitives instead of painting them.
class RecordingPainter : public TPanelPainter {
 public:
  RecordingPainter(TPanelView& view, TPanelCanvas& canvas, const TPanelDimSizes& sizes)
      : TPanelPainter(view, canvas, 1.0, sizes) {}
  std::vector<Call> calls;

  void DispLine(double x1, double y1, double x2, double y2) override { calls.push_back({"line", {x1, y1, x2, y2}}); }
  void DispCircle(double cx, double cy, double r) override { calls.push_back({"circle", {cx, cy, r}}); }
  void DispArc(double cx, double cy, double r, double a1, double a2) override {
    calls.push_back({"arc", {cx, cy, r, a1, a2}});
  }
  void DispSolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) override {
    calls.push_back({"solid", {x1, y1, x2, y2, x3, y3, x4, y4}});
  }
  void DispText(double x, double y, double angle, double height, const std::string& text) override {
    calls.push_back({"text", {x, y, angle, height}, text});
  }
  std::vector<Call> Of(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
};

class AnnotationTest : public testing::Test {
 protected:
  TPanelView view;
  RecordingPanelCanvas canvas;
  TPanelDimSizes sizes;  // dimension scale 1
  RecordingPainter p{view, canvas, sizes};
};

// The line of a dimension is the longest line drawn.
Call LongestLine(const std::vector<Call>& lines) {
  Call best;
  double len = -1;
  for (const Call& c : lines) {
    const double l = std::hypot(c.v[2] - c.v[0], c.v[3] - c.v[1]);
    if (l > len) len = l, best = c;
  }
  return best;
}

TEST_F(AnnotationTest, LinearDimensionBetweenTheFeetHasOutwardArrows) {
  // Measured points (0, 0) and (50, 0), extension lines upward, text at (25, 10).
  p.DispDim(25, 10, 0, 0, 50, 0, kPi / 2, 6, 6, "50");
  const auto solids = p.Of("solid");
  ASSERT_EQ(solids.size(), 2u);
  const Call line = LongestLine(p.Of("line"));
  EXPECT_NEAR(std::fabs(line.v[2] - line.v[0]), 50, kTol);
  EXPECT_NEAR(line.v[1], 10, kTol);
  // Each arrowhead's base lies inside the line: the tip is the outer end.
  for (const Call& s : solids) {
    const double tipX = s.v[0], baseX = (s.v[2] + s.v[4]) / 2;
    EXPECT_NEAR(std::fabs(tipX - baseX), 2.5, kTol);
    EXPECT_TRUE(tipX < 25 ? baseX > tipX : baseX < tipX) << tipX;
  }
  // Extension lines from 1 above each point to 2.5 past the dimension line.
  const auto lines = p.Of("line");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NEAR(lines[0].v[1], 1, kTol);
  EXPECT_NEAR(lines[0].v[3], 12.5, kTol);
  const auto text = p.Of("text");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_NEAR(text[0].v[1], 10.5, kTol);  // the text gap above the line
  EXPECT_NEAR(text[0].v[2], 0, kTol);
  EXPECT_NEAR(text[0].v[3], 3.2, kTol);
}

TEST_F(AnnotationTest, LinearDimensionWithTheTextBeyondAFootRunsThroughItWithInwardArrows) {
  p.DispDim(70, 10, 0, 0, 50, 0, kPi / 2, 6, 6, "50");
  const Call line = LongestLine(p.Of("line"));
  // From 4 (the arrow room) before the far foot through the text point; the
  // line runs from the nearer foot leftward, so the text's room is added.
  EXPECT_NEAR(std::min(line.v[0], line.v[2]), -4, kTol);
  EXPECT_NEAR(std::max(line.v[0], line.v[2]), 70 + 2 * 1.6, kTol);
  for (const Call& s : p.Of("solid")) {
    const double tipX = s.v[0], baseX = (s.v[2] + s.v[4]) / 2;
    EXPECT_TRUE(tipX < 25 ? baseX < tipX : baseX > tipX) << tipX;
  }
}

TEST_F(AnnotationTest, ARightToLeftDimensionLineTurnsItsTextAndAddsTheTextRoom) {
  // Text before end 1 (the nearer end, on the right): the line runs right to left.
  double theta = 0;
  const double nearEnd = 50, farEnd = 0;
  theta = p.DispDblArrow(nearEnd, 0, farEnd, 0, 60, 0, 6.4, 0, 0);
  EXPECT_NEAR(theta, 0, kTol);  // π reduced by π
  const Call line = LongestLine(p.Of("line"));
  // Beyond the near end by the text's distance plus its room; the arrow room past the far one.
  EXPECT_NEAR(std::max(line.v[0], line.v[2]), 50 + 10 + 6.4, kTol);
  EXPECT_NEAR(std::min(line.v[0], line.v[2]), -4, kTol);
  // Left to right: no extra room.
  p.calls.clear();
  theta = p.DispDblArrow(0, 0, 50, 0, -10, 0, 6.4, 0, 0);
  EXPECT_NEAR(theta, 0, kTol);
  const Call line2 = LongestLine(p.Of("line"));
  EXPECT_NEAR(std::min(line2.v[0], line2.v[2]), -10, kTol);
  EXPECT_NEAR(std::max(line2.v[0], line2.v[2]), 54, kTol);
}

struct ArrowRow {
  const char* name;
  uint8_t kind;
  size_t lines, circles, solids;  // the arrow's line included
};

class ArrowKinds : public AnnotationTest, public testing::WithParamInterface<ArrowRow> {};

TEST_P(ArrowKinds, DrawTheirHeads) {
  const ArrowRow& r = GetParam();
  p.DispArrow(0, 0, 10, 0, r.kind);
  EXPECT_EQ(p.Of("line").size(), r.lines);
  EXPECT_EQ(p.Of("circle").size(), r.circles);
  EXPECT_EQ(p.Of("solid").size(), r.solids);
  if (r.circles) EXPECT_NEAR(p.Of("circle")[0].v[2], 0.6, kTol);
  if (r.kind == 10) {
    const Call tick = p.Of("line")[0];
    EXPECT_NEAR(std::atan2(tick.v[3] - tick.v[1], tick.v[2] - tick.v[0]), -3 * kPi / 4, kTol);  // 45° to the line
    EXPECT_NEAR(std::hypot(tick.v[3] - tick.v[1], tick.v[2] - tick.v[0]), 2.5, kTol);
    EXPECT_NEAR((tick.v[0] + tick.v[2]) / 2, 10, kTol);
  }
  if (r.kind == 6) {
    const Call s = p.Of("solid")[0];
    EXPECT_EQ(s.v[0], 10);
    EXPECT_NEAR(s.v[2], 7.5, kTol);
    EXPECT_NEAR(std::fabs(s.v[3] - s.v[5]), 1, kTol);
  }
}

const ArrowRow kArrows[] = {
    {"none", 0, 1, 0, 0},      {"circle4", 4, 1, 1, 0}, {"circle7", 7, 1, 1, 0}, {"filled", 6, 1, 0, 1},
    {"open", 9, 3, 0, 0},      {"closed", 11, 4, 0, 0}, {"tick", 10, 2, 0, 0},   {"unknown", 200, 1, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Panel, ArrowKinds, testing::ValuesIn(kArrows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AnnotationTest, RadiusDimensionInsideTheCircleDrawsOnlyTheArrowToIt) {
  p.DispDimR(3, 0, 0, 0, 10, 0, 9, "R10");  // text inside the circle
  const auto lines = p.Of("line");
  ASSERT_EQ(lines.size(), 3u);  // two head sides and the arrow's line
  EXPECT_EQ(lines[2].v, (std::vector<double>{0, 0, 10, 0}));
  p.calls.clear();
  p.DispDimR(20, 0, 0, 0, 10, 2, 0, "R10");  // outside: the line from the offset, and the arrow from the text
  const auto out = p.Of("line");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].v, (std::vector<double>{2, 0, 10, 0}));
  EXPECT_NEAR(out[1].v[0], 20 + 3 * 1.6, kTol);
}

TEST_F(AnnotationTest, AngleDimensionExtendsItsArcOnlyWithTheTextOutside) {
  p.DispDimAngl(10 * std::cos(0.5), 10 * std::sin(0.5), 0, 0, 0, 1, 10, 10, 6, 6, "30");
  EXPECT_EQ(p.Of("arc").size(), 1u);
  EXPECT_TRUE(p.Of("line").empty());  // the legs end at the arc: no extension lines
  p.calls.clear();
  p.DispDimAngl(10 * std::cos(2.0), 10 * std::sin(2.0), 0, 0, 0, 1, 0, 0, 6, 6, "30");
  const auto arcs = p.Of("arc");
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_NEAR(arcs[1].v[4] - arcs[1].v[3], std::atan(4 / 10.0), kTol);  // the arrow room before A1
  EXPECT_EQ(p.Of("line").size(), 2u);  // both legs from the vertex out to the arc
}

TEST_F(AnnotationTest, BalloonTextFitsTheCircle) {
  p.DispBaln(0, 0, 20, 0, 5, 6, "ABCD");
  const auto text = p.Of("text");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_NEAR(text[0].v[0], -3.5, kTol);  // 7 wide
  EXPECT_NEAR(text[0].v[3], 3.5, kTol);
  EXPECT_NEAR(text[0].v[1], -1.75, kTol);
  const auto lines = p.Of("line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].v, (std::vector<double>{5, 0, 20, 0}));
  p.calls.clear();
  p.DispBaln(0, 0, 20, 0, 5, 6, "");
  EXPECT_TRUE(p.Of("text").empty());
  EXPECT_EQ(p.Of("circle").size(), 1u);
  EXPECT_EQ(p.Of("line").size(), 1u);
  EXPECT_EQ(p.Of("solid").size(), 1u);
}

TEST_F(AnnotationTest, LeadersAndSegmentArrowsEndAtTheirTip) {
  p.DispTxArrow(10, 10, 20, 0, 0, "AB");  // tip to the right: the text line goes left
  auto lines = p.Of("line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[1].v[0], 10 - 3.2, kTol);
  EXPECT_NEAR(p.Of("text")[0].v[0], 10 - 3.2, kTol);
  p.calls.clear();
  p.DispSecAr3(0, 0, 10, 0, 5, 5, 2, 5, 0);
  lines = p.Of("line");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].v, (std::vector<double>{5, 5, 10, 0}));  // P3 to the tip P2
  EXPECT_EQ(lines[2].v, (std::vector<double>{0, 0, 2, 5}));   // P1 to P4
}

TEST_F(AnnotationTest, ChamferAndDiameterDimensions) {
  p.DispDimCf(15, 5, 0, 0, 10, 0, 0, "C");  // text beyond the edge's end: the edge line extends
  const auto lines = p.Of("line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].v, (std::vector<double>{11, 0, 17.5, 0}));
  p.calls.clear();
  p.DispDimPie(0, 0, 0, 0, 5, 0, 0, "");  // text on the centre: along X
  const Call d = LongestLine(p.Of("line"));
  EXPECT_NEAR(std::fabs(d.v[2] - d.v[0]), 10, kTol);
}

}  // namespace
