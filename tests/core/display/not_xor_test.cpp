/*
 * Draws each figure of a table twice over an existing picture and compares the window with a copy
 * taken beforehand. A row supplies the line type, the width and a callable; the test body selects
 * the pen and runs the callable once per pass. The inversion cancels only if both passes touch the
 * same pixels equally often.
 */
#include "core/display/primitive_buffer.h"

#include "draw_fixture.h"

#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

// Rubber bands are removed by drawing them again: every figure drawn twice
// with the not-XOR pen must leave the window bit for bit as it was.
struct FigureCase {
  const char* name;
  int lineType, width;
  // Runs twice on one context, so it must set its own start point and not rely on what the first
  // run left.
  std::function<void(DrawContext&)> draw;
};

constexpr double kFullTurn = 2 * std::numbers::pi;

const FigureCase kFigures[] = {
    {"dashed_wide_line", 1, 2, [](DrawContext& d) { d.DrawLine(-20, -10, 25, 12); }},
    {"pattern_thin_line", 5, 1, [](DrawContext& d) { d.DrawLine(-25, 5, 25, -12); }},
    {"dash_dot_wide_polyline", 3, 3,
     [](DrawContext& d) {
       // Pixel coordinates; true starts a new polyline, so the second pass does not join on to the
       // end of the first.
       d.PolylineTo(20, 20, true);
       d.PolylineTo(150, 40, false);
       d.PolylineTo(60, 100, false);
     }},
    {"dashed_canvas_arc", 1, 1, [](DrawContext& d) { d.DrawArc(0, 0, 10, 0.3, 4.0); }},
    {"wide_circle", 0, 2, [](DrawContext& d) { d.DrawCircle(5, 0, 12); }},
    {"tiny_circle", 0, 1, [](DrawContext& d) { d.DrawCircle(0, 0, 0.2); }},
    {"closed_curve", 0, 1,
     [](DrawContext& d) {
       const std::vector<DPoint> pts = {{-20, -8}, {0, 12}, {22, -5}, {5, -14}};
       d.DrawCurve(pts, true);
     }},
    {"rotated_ellipse", 2, 2, [](DrawContext& d) { d.DrawEllipse(0, 0, 0.5, 40, 20, 0.2, kFullTurn); }},
    {"hatching", 0, 1,
     [](DrawContext& d) {
       const std::vector<HatchSegment> segs = {{-20, -10, 20, -10}, {-20, -5, 20, -5}, {-20, 0, 20, 0}};
       d.DrawHatching(segs);
     }},
    {"text_box", 0, 1, [](DrawContext& d) { d.DrawPrimitiveText(-20, 0, 0.3, 5, "Jorvak", false); }},
    {"primitives", 0, 1,
     [](DrawContext& d) {
       auto buf = std::make_unique<PrimitiveBuffer>();
       using V = std::array<double, 8>;
       // Records keep the pen current when they are appended, so the buffer is filled after the
       // test's SelectPen.
       buf->AddPrimitive(d, kPrimFilledTriangle, V{-20, -10, -5, -10, -12, 8});
       buf->AddPrimitive(d, kPrimHollowDot, V{10, 0, 3});
       buf->AddPrimitive(d, kPrimArc, V{0, 0, 15, 1, 2.5});
       buf->DrawPrimitives(d);
     }},
};

class NotXorTest : public DrawFixture, public testing::WithParamInterface<FigureCase> {
  void TestBody() override {}
};

TEST_P(NotXorTest, DrawnTwiceRestoresTheWindow) {
  // an earlier picture under the rubber band
  dc.SelectPen(2, 0, 1);
  dc.DrawRectangle(-25, -15, 25, 15);
  dc.DrawLine(-30, 0, 30, 3);
  const QImage before = image.copy();
  // Switched on only after the base picture is drawn. A screen bit 1 under a pen bit 0 becomes 0,
  // then 1 again.
  NotXor();
  for (int pass = 0; pass < 2; ++pass) {
    dc.SelectPen(22, GetParam().lineType, GetParam().width);
    GetParam().draw(dc);
    // Without this check a figure that draws nothing would pass.
    if (pass == 0) EXPECT_FALSE(SameBits(image, before)) << "the figure must show";
  }
  EXPECT_TRUE(SameBits(image, before));
}

// Row names become test names: unique, letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Figures, NotXorTest, testing::ValuesIn(kFigures),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
