#include "draw_fixture.h"

#include <functional>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

using Pens = DrawFixture;

struct DashCase {
  const char* name;
  int lineType, width;
  bool vertical;
  std::vector<int> runs;  // along the line from its first pixel, starting with ink
};

const DashCase kDashes[] = {
    // wide pens step the 32-pixel mask along the longer axis
    {"dashed_w2_horizontal", 1, 2, false, {12, 4, 12, 4, 12, 4, 12, 4}},
    {"dashed_w2_vertical", 1, 2, true, {12, 4, 12, 4, 12, 4}},
    {"dotted_w2", 2, 2, false, {4, 12, 4, 12, 4, 12}},
    {"dashdot_w3", 3, 3, false, {12, 4, 4, 4, 20, 4, 4, 4}},
    // type 5 uses its mask even on a thin pen: 1 off, 13 on, 3 off, 2 on...;
    // the last 3 off join the next period's first pixel off
    {"pattern_w1", 5, 1, false, {0, 1, 13, 3, 2, 3, 2, 3, 2, 4, 13}},
    // thin pens of types 1-4 use the canvas's own style (18 on, 6 off)
    {"dashed_w1_canvas_style", 1, 1, false, {18, 6, 18, 6, 18, 6}},
};

class DashTest : public DrawFixture, public testing::WithParamInterface<DashCase> {
  void TestBody() override {}
};

TEST_P(DashTest, Runs) {
  const DashCase& c = GetParam();
  dc.SelectPen(0, c.lineType, c.width);
  int length = 0;
  for (int r : c.runs) length += r;
  std::string row;
  if (c.vertical) {
    dc.DrawScreenSegment({50, 10}, {50, 110});
    for (int y = 10; y < 10 + length; ++y) row += IsInk(image, 50, y, kScreen) ? '#' : '.';
  } else {
    dc.DrawScreenSegment({10, 60}, {190, 60});
    row = RowText(image, 60, 10, 10 + length - 1);
  }
  EXPECT_EQ(Runs(row), c.runs) << row;
}

INSTANTIATE_TEST_SUITE_P(LineTypes, DashTest, testing::ValuesIn(kDashes),
                         [](const auto& i) { return std::string(i.param.name); });

struct PenCase {
  const char* name;
  int color, lineType, width;
  int activeColor, activeType, activeWidth;
  CanvasPenStyle style;
  int canvasWidth;
};

const PenCase kPens[] = {
    // auxiliary lines: thin, solid, temporary colour unless a display colour
    {"auxiliary_drawing_colour", 3, 6, 3, 16, 0, 1, CanvasPenStyle::Solid, 1},
    {"auxiliary_erase_colour", 17, 6, 2, 17, 0, 1, CanvasPenStyle::Solid, 1},
    {"dashed_wide", 3, 1, 2, 3, 1, 2, CanvasPenStyle::Dash, 2},
    {"dash_dot_dot", 4, 4, 1, 4, 4, 1, CanvasPenStyle::DashDotDot, 1},
    {"pattern_is_solid_on_canvas", 2, 5, 1, 2, 5, 1, CanvasPenStyle::Solid, 1},
};

class PenTest : public DrawFixture, public testing::WithParamInterface<PenCase> {
  void TestBody() override {}
};

TEST_P(PenTest, SelectPen) {
  const PenCase& c = GetParam();
  canvas.Font.Color = 0xFF123456;
  dc.SelectPen(c.color, c.lineType, c.width);
  EXPECT_EQ(dc.ActiveColor, c.activeColor);
  EXPECT_EQ(dc.ActiveLineType, c.activeType);
  EXPECT_EQ(dc.ActiveLineWidth, c.activeWidth);
  EXPECT_EQ(canvas.Pen.Style, c.style);
  EXPECT_EQ(canvas.Pen.Width, c.canvasWidth);
  EXPECT_EQ(canvas.Pen.Color, dc.ColorTable[c.activeColor]);
  // the font colour follows the pen, except for auxiliary lines
  EXPECT_EQ(canvas.Font.Color, c.lineType == 6 ? 0xFF123456 : dc.ColorTable[c.color]);
}

INSTANTIATE_TEST_SUITE_P(Pens, PenTest, testing::ValuesIn(kPens),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Pens, ConsecutiveLinesContinueThePattern) {
  dc.SelectPen(0, 1, 2);
  dc.PenMoveTo(10, 60);
  dc.PenLineTo(16, 60);
  dc.PenLineTo(74, 60);
  EXPECT_EQ(Runs(RowText(image, 60, 10, 73)), (std::vector<int>{12, 4, 12, 4, 12, 4, 12, 4}));
}

TEST_F(Pens, MoveToRestartsThePattern) {
  dc.SelectPen(0, 1, 2);
  dc.PenMoveTo(10, 60);
  dc.PenLineTo(16, 60);
  dc.PenMoveTo(16, 60);
  dc.PenLineTo(74, 60);
  EXPECT_EQ(dc.DashCounter, 58);
  // 10-16 from the first line, then a fresh 12-pixel dash from 16
  EXPECT_EQ(Runs(RowText(image, 60, 10, 47)), (std::vector<int>{18, 4, 12, 4}));
}

TEST_F(Pens, LineBesideTheWindowDrawsNothing) {
  EXPECT_FALSE(dc.DrawLine(Mm(150), 0, Mm(170), Mm(20)));  // both ends right of the clip
  EXPECT_EQ(InkCount(image), 0);
  EXPECT_TRUE(dc.DrawLine(Mm(-150), 0, Mm(150), 0));
  // cut at xmax = 199 and xmin = 1; the clip leaves the outer end first, so
  // the line runs from 199 to 1 and its end pixel (1) is left out
  EXPECT_EQ(RowText(image, 60, 0, 2), "..#");
  EXPECT_EQ(RowText(image, 60, 197, 199), "###");
}

TEST_F(Pens, RectangleHasFourSides) {
  dc.DrawRectangle(Mm(-20), Mm(-10), Mm(20), Mm(10));
  const InkBox b = InkBounds(image);
  EXPECT_EQ(b.left, 80);
  EXPECT_EQ(b.right, 120);
  EXPECT_EQ(b.top, 50);
  EXPECT_EQ(b.bottom, 70);
  EXPECT_FALSE(IsInk(image, 100, 60, kScreen));
}

TEST_F(Pens, PolylineRejectsStepsBesideTheWindow) {
  EXPECT_FALSE(dc.PolylineTo(10, 10, true));
  EXPECT_TRUE(dc.PolylineTo(50, 10, false));
  // a step that leaves the window is drawn as it stands, not cut
  EXPECT_TRUE(dc.PolylineTo(250, 10, false));
  EXPECT_TRUE(IsInk(image, 199, 10, kScreen));
  // both ends right of the clip: not drawn, the pen only moves
  EXPECT_FALSE(dc.PolylineTo(260, 50, false));
  EXPECT_EQ(canvas.PenPos(), QPoint(260, 50));
}

// Far off-screen polyline points are clamped before they become pixels; the
// step that crosses the window still shows.
TEST_F(Pens, LargestScaleDoesNotOverflow) {
  view.SetScale(10000);
  const std::vector<DPoint> far = {{-1e6, 0}, {0, 0}, {1e6, 1}};
  EXPECT_TRUE(dc.DrawCurve(far, false));
  EXPECT_TRUE(dc.DrawEllipse(5e5, 0, 0, 1e6, 1e6, 0, 6.283185307179586));
  EXPECT_TRUE(IsInk(image, 100, 60, kScreen));
}

}  // namespace
