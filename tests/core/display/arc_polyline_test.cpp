// The polyline of an arc turns each point out of the last one; it must set
// the very pixels that points taken each from the sine and cosine of its
// own angle set, also where a point falls on a pixel edge and after long
// walks round big circles.
#include "draw_fixture.h"
#include "tests/pi.h"

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

using namespace jv;

namespace {

// The arc's polyline with a sine and cosine per point: the step by the
// radius in pixels, the points of the steps before the end, the end last.
void DrawArcPointByPoint(DrawContext& dc, double cx, double cy, double r, double a1, double a2) {
  constexpr double kDeg = std::numbers::pi / 180;
  const DPoint c = dc.View.WorldToScreenRounded(cx, cy);
  const double rp = dc.View.ViewScale * double(kPixelFactor) * r;
  const double step = rp < 16      ? 10 * kDeg
                      : rp < 3200  ? 2 * kDeg
                      : rp < 6400  ? 1 * kDeg
                      : rp < 12800 ? 0.5 * kDeg
                      : rp < 25600 ? 0.25 * kDeg
                                   : 0.125 * kDeg;
  auto at = [&](double a) { return DPoint{c.x + rp * std::cos(a), c.y - rp * std::sin(a)}; };
  dc.PenMoveTo(at(a1).x, at(a1).y);
  for (int i = 1; i <= int(2 * std::numbers::pi / step) + 2; ++i) {
    const double a = a1 + i * step;
    if (!(a < a2)) break;
    dc.PenLineTo(at(a).x, at(a).y);
  }
  dc.PenLineTo(at(a2).x, at(a2).y);
}

struct ArcPolylineCase {
  const char* name;
  double cx, cy;  // world mm; the window centre is (0, 0)
  double r;       // mm; 1 mm is 3.57 pixels at scale 1
  double a1, a2;
  int lineType, width;
};
void PrintTo(const ArcPolylineCase& c, std::ostream* os) { *os << c.name; }

// A centre half a pixel left of and above the window centre: its screen
// point lands on a whole pixel, and with a radius of ten pixels the
// quarter points fall on pixel edges.
constexpr double kEdge = -0.5 * 0.28;

const ArcPolylineCase kArcPolylineCases[] = {
    {"circle_with_quarter_points_on_pixel_edges", kEdge, -kEdge, 2.8, 0, 2 * kPi, 0, 1},
    {"arc_from_below_the_axis_on_pixel_edges", kEdge, -kEdge, 2.8, -kPi / 2, kPi, 0, 1},
    {"wide_pen_circle_on_pixel_edges", kEdge, -kEdge, 14.0, 0, 2 * kPi, 0, 2},
    {"patterned_circle_on_pixel_edges", kEdge, -kEdge, 28.0, 0, 2 * kPi, 5, 1},
    {"dashed_small_circle", 3.0, 2.0, 3.5, 0.3, 0.3 + 2 * kPi, 2, 1},
    // 30 000 pixels: 2 880 steps of 1/8 degree, the top through the window
    {"long_walk_round_a_huge_circle", 0, -8390.0, 8400.0, 0, 2 * kPi, 0, 1},
    {"long_walk_with_the_pen_pattern", 0, -8390.0, 8400.0, 0.1, 6.2, 5, 1},
    // 4 000 pixels: whole degrees, the left side through the window
    {"degree_steps_of_a_big_arc", 1110.0, 0, 1120.0, kPi / 2, 3 * kPi / 2, 0, 1},
    // angles far from zero lose their low bits in each sum: kept as they are
    {"far_angles", 0, 0, 4.0, 1000.0, 1004.0, 0, 1},
    {"far_negative_angles", 0, 0, 20.0, -5000.0, -4996.0, 0, 2},
    // beyond 2^53 the sums stand still: the points do not move round
    {"enormous_angles", 0, 0, 4.0, 1e17, 1e17 + 64, 0, 1},
};

class ArcPolyline : public DrawFixture, public testing::WithParamInterface<ArcPolylineCase> {};

TEST_P(ArcPolyline, SetsThePixelsOfItsPointsOwnAngles) {
  const ArcPolylineCase& c = GetParam();
  dc.SelectPen(0, c.lineType, c.width);
  ASSERT_TRUE(dc.DrawArc(c.cx, c.cy, c.r, c.a1, c.a2));
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas other(&expected);
  dc.CurrentCanvas = &other;
  dc.SelectPen(0, c.lineType, c.width);
  DrawArcPointByPoint(dc, c.cx, c.cy, c.r, c.a1, c.a2);
  ASSERT_GT(InkCount(expected), 0);
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != expected.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcPolyline, testing::ValuesIn(kArcPolylineCases),
                         [](const auto& i) { return std::string(i.param.name); });

using SmallArcs = DrawFixture;

// Many small circles whose centres sit at every quarter pixel and whose
// radii are whole and half pixels: their points meet pixel edges often.
TEST_F(SmallArcs, CirclesAtQuarterPixelsSetThePixelsOfTheirPointsOwnAngles) {
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas other(&expected);
  for (int i = 0; i < 16; ++i) {
    const double cx = (i % 4 - 1.5) * 0.07 - 20 + 2.8 * i;
    const double cy = (i / 4 - 1.5) * 0.07;
    for (const double rp : {2.0, 5.5, 10.0, 15.0}) {
      const double r = rp * 0.28;
      dc.CurrentCanvas = &canvas;
      dc.SelectPen(0, 0, 1);
      dc.DrawArc(cx, cy, r, 0, 2 * kPi);
      dc.CurrentCanvas = &other;
      dc.SelectPen(0, 0, 1);
      DrawArcPointByPoint(dc, cx, cy, r, 0, 2 * kPi);
    }
  }
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != expected.pixel(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_GT(InkCount(image), 500);
}

}  // namespace
