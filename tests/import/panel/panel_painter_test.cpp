// The panel's painting through a recording canvas: clipping, the steps of
// circles, texts too small to read, hatches off the panel, long splines
// and the colour table.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "import/panel/panel_painter.h"
#include "tests/import/panel/recording_panel_canvas.h"
#include "tests/pi.h"

namespace {

class PanelPainterTest : public testing::Test {
 protected:
  PanelPainterTest() { view.SetClientSize(200, 100, 1); }  // clip (2, 2)-(198, 98), centre (100, 52)
  TPanelView view;
  RecordingPanelCanvas canvas;
  TPanelDimSizes sizes;
  TPanelPainter painter{view, canvas, 1.0, sizes};
};

TEST_F(PanelPainterTest, ColourTable) {
  struct Row {
    int number;
    uint32_t rgb;
  };
  for (const Row& r : {Row{0, 0}, {1, 0}, {2, 0xFF0000}, {8, 0xFFFFFF}, {9, 0xC00080}, {10, 0xC08040},
                       {13, 0x0080FF}, {16, 0x808080}, {17, 0}, {255, 0}})
    EXPECT_EQ(PanelColorRgb(static_cast<uint8_t>(r.number)), r.rgb) << r.number;
}

TEST_F(PanelPainterTest, ALineFromInsideToFarOutsideEndsAtTheBorder) {
  painter.DispLine(0, 0, 10000, 0);
  ASSERT_EQ(canvas.segments.size(), 1u);
  EXPECT_EQ(canvas.segments[0].from, (TPanelPixel{100, 52}));
  EXPECT_EQ(canvas.segments[0].to, (TPanelPixel{198, 52}));
  canvas.Clear();
  painter.DispLine(-10000, 10000, -10000, -10000);  // wholly left of the panel
  EXPECT_TRUE(canvas.segments.empty());
  painter.DrawLine(-100, -100, 300, 200);  // both ends outside, crossing it
  ASSERT_EQ(canvas.segments.size(), 1u);
  EXPECT_EQ(canvas.segments[0].from, (TPanelPixel{36, 2}));
  EXPECT_EQ(canvas.segments[0].to, (TPanelPixel{164, 98}));
}

TEST_F(PanelPainterTest, CircleStepsGrowFinerWithTheRadius) {
  struct Row {
    double radius;
    size_t segments;
  };
  // 20° below 16 pixels, 2° from 600 to 1280: whole turns of 18 and 180 steps.
  for (const Row& r : {Row{15, 18}, {40, 36}, {700, 180}}) {
    canvas.Clear();
    painter.DrawCircle(100, 52, r.radius);
    // Only the visible part of a large circle reaches the canvas; count the
    // steps by their angle instead.
    if (r.radius < 100) {
      ASSERT_EQ(canvas.segments.size(), r.segments) << r.radius;
      EXPECT_EQ(canvas.segments.back().to, (TPanelPixel{100 + static_cast<int>(r.radius), 52}));
    } else {
      view.ClipLeft = view.ClipTop = -1e6;
      view.ClipRight = view.ClipBottom = 1e6;
      canvas.Clear();
      painter.DrawCircle(100, 52, r.radius);
      EXPECT_EQ(canvas.segments.size(), r.segments) << r.radius;
    }
  }
}

TEST_F(PanelPainterTest, ArcsRunCounterClockwiseOnScreen) {
  painter.DrawArc(100, 52, 10, 0, kPi / 2);
  ASSERT_EQ(canvas.segments.size(), 5u);  // 20° steps, the last one cut at 90°
  EXPECT_EQ(canvas.segments.front().from, (TPanelPixel{110, 52}));
  EXPECT_EQ(canvas.segments.back().to, (TPanelPixel{100, 42}));
  canvas.Clear();
  painter.DrawArc(100, 52, 10, 0, 1e300);  // never more than a whole turn
  EXPECT_LE(canvas.segments.size(), 19u);
}

TEST_F(PanelPainterTest, TextsTooSmallToReadAreBoxesWithTheirDiagonals) {
  painter.DispText(0, 0, 0, 0.5, "AB");  // 2 pixels high
  EXPECT_TRUE(canvas.texts.empty());
  ASSERT_EQ(canvas.segments.size(), 6u);
  for (const auto& s : canvas.segments) EXPECT_EQ(s.style, 4);
  EXPECT_EQ(canvas.style, 0);  // the record's pen comes back

  canvas.Clear();
  painter.DispText(0, 0, -kPi / 2, 2.8, "AB");  // 10 pixels high
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_TRUE(canvas.segments.empty());
  EXPECT_EQ(canvas.texts[0].height, 10);
  EXPECT_EQ(canvas.texts[0].escapement, 2700);
  EXPECT_EQ(canvas.texts[0].text, "AB");
  EXPECT_EQ(canvas.texts[0].x, 100);

  canvas.Clear();
  painter.DispText(1000, 0, 0, 2.8, "AB");  // off the panel
  painter.DispText(0, 0, 0, 2.8, "");
  EXPECT_TRUE(canvas.texts.empty());
}

TEST_F(PanelPainterTest, AHatchIsDrawnOnlyWithAPointOnThePanel) {
  painter.DispHatch({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}});
  EXPECT_TRUE(canvas.polygons.empty());
  painter.DispHatch({{0, 0}, {1000, -1000}, {1000, 1000}});
  EXPECT_EQ(canvas.polygons.size(), 1u);
  painter.DispSolid(1000, 0, 1001, 0, 1001, 1, 1000, 1);  // all right of it
  EXPECT_EQ(canvas.polygons.size(), 1u);
}

TEST_F(PanelPainterTest, LongSplinesAreDrawnWhole) {
  view.ClipLeft = view.ClipTop = -1e6;
  view.ClipRight = view.ClipBottom = 1e6;
  TArrayDPoint points;
  for (int i = 0; i < 300; ++i) points.push_back({i * 1.0, (i % 2) * 1.0});
  painter.DispSpline(points, false);
  ASSERT_EQ(canvas.segments.size(), 299u * 20);
  double px, py;
  view.DispPos(299, 1, px, py);
  EXPECT_EQ(canvas.segments.back().to, (TPanelPixel{static_cast<int>(px), static_cast<int>(py)}));
  canvas.Clear();
  painter.DispSpline(points, true);  // closed: one more segment back to the start
  ASSERT_EQ(canvas.segments.size(), 300u * 20);
  view.DispPos(0, 0, px, py);
  EXPECT_EQ(canvas.segments.back().to, (TPanelPixel{static_cast<int>(px), static_cast<int>(py)}));
}

TEST_F(PanelPainterTest, PointsAreSmallSquares) {
  painter.DispPoint(0, 0);
  ASSERT_EQ(canvas.segments.size(), 4u);
  EXPECT_EQ(canvas.segments[0].from, (TPanelPixel{99, 53}));
  EXPECT_EQ(canvas.segments[1].from, (TPanelPixel{99, 51}));
  painter.DispPoint(1000, 0);
  EXPECT_EQ(canvas.segments.size(), 4u);
}

}  // namespace
