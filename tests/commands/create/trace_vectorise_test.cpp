// Tracing hand-made contour rasters and turning hand-made point lists into
// drawing elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "commands/create/trace_points.h"
#include "core/model/drawing.h"
#include "core/model/draw_base.h"
#include "core/model/pages_layers.h"

namespace {

using jv::PNTs;

// A white 24-bit raster with black pixels set by hand.
struct Raster {
  int width, height;
  // Uses width and height, so it must stay declared after them: members are initialised in the
  // order of declaration. Raster{20, 30} names only the sizes and gets its white pixels from here.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(width) * height * 3, 255);
  void Black(int x, int y) {
    uint8_t* p = &bytes[(size_t(y) * width + x) * 3];
    p[0] = p[1] = p[2] = 0;
  }
  // The outline of a box, one pixel wide.
  void Outline(int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x) Black(x, y0), Black(x, y1);
    for (int y = y0; y <= y1; ++y) Black(x0, y), Black(x1, y);
  }
  // The view points into bytes, so the raster has to outlive it. Rows follow each other without
  // padding, which makes the stride width * 3.
  jv::RgbView View() const { return {bytes.data(), width, height, width * 3}; }
};

struct Line {
  double x1, y1, x2, y2;
};

class TraceFixture : public testing::Test {
 protected:
  void SetUp() override { jv::NewDrawing(drawing, "trace.jv1", {}); }
  // Traces and sends the raster; the elements added.
  jv::ElementStore Send(const Raster& r, int colour = 5) {
    PNTs list(r.View());
    // Only elements added after this point are returned, so one test can send several rasters into
    // the same drawing.
    const size_t before = drawing.Elements.size();
    // The result is 1 even when the trace adds no element, as the tiny shapes show.
    EXPECT_EQ(jv::SendTraceToDrawing(list, drawing, colour, r.width, r.height), 1);
    return {drawing.Elements.begin() + before, drawing.Elements.end()};
  }
  std::vector<Line> Lines(const jv::ElementStore& elements) {
    std::vector<Line> lines;
    for (const auto& e : elements) {
      // A non-fatal check, because the fatal ASSERT macros can only be used in functions that
      // return void.
      EXPECT_EQ(e.Type, jv::kLine);
      lines.push_back({e.R(0), e.R(1), e.R(2), e.R(3)});
    }
    return lines;
  }
  jv::Drawing drawing;
};

void ExpectLines(const std::vector<Line>& got, const std::vector<Line>& want) {
  // The loop indexes both lists with the same i, so a difference in size has to stop the function
  // here.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-9) << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-9) << i;
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-9) << i;
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-9) << i;
  }
}

TEST_F(TraceFixture, BoxOutlineBecomesFourLinesWithYTurnedUp) {
  // Columns 5..14, rows 3..12 of an image 30 pixels high: pixel (x, y)
  // lands at (0.1 x, 0.1 (30 - y)).
  Raster r{20, 30};
  // The corner pixel (5, 3) lands at (0.5, 2.7) and (14, 12) at (1.4, 1.8). The lines run head to
  // tail from the upper left corner, clockwise in the drawing.
  r.Outline(5, 3, 14, 12);
  const auto elements = Send(r);
  ExpectLines(Lines(elements), {{0.5, 2.7, 1.4, 2.7}, {1.4, 2.7, 1.4, 1.8}, {1.4, 1.8, 0.5, 1.8}, {0.5, 1.8, 0.5, 2.7}});
  for (const auto& e : elements) {
    EXPECT_EQ(e.Color, 5);
    EXPECT_EQ(e.LineType, 0);
    EXPECT_EQ(e.LineWidth, 1);
    EXPECT_EQ(e.Page, drawing.CurrentPage);
    EXPECT_EQ(e.Layer, drawing.CurrentLayer);
  }
  // A trace marks the drawing as modified but leaves no undo entry.
  EXPECT_TRUE(drawing.Modified);
  EXPECT_TRUE(drawing.UndoList.empty());
}

TEST_F(TraceFixture, TinyShapesAndTinyImagesGiveNothing) {
  struct Case {
    const char* name;
    Raster raster;
  } cases[] = {{"one_pixel", {10, 10}}, {"two_pixels", {10, 10}}, {"three_pixels", {10, 10}},
               {"two_wide", {2, 10}},   {"two_high", {10, 2}}};
  cases[0].raster.Black(4, 4);
  cases[1].raster.Black(4, 4), cases[1].raster.Black(5, 4);
  for (int x = 3; x < 6; ++x) cases[2].raster.Black(x, 5);
  // These two images are black all over, so an empty result comes from their size and not from a
  // lack of black pixels.
  for (auto& c : {&cases[3], &cases[4]}) std::fill(c->raster.bytes.begin(), c->raster.bytes.end(), 0);
  for (const Case& c : cases) {
    // The cases share one drawing, so the flag is cleared to make sure that a set one belongs to
    // this case.
    drawing.Modified = false;
    EXPECT_TRUE(Send(c.raster).empty()) << c.name;
    EXPECT_FALSE(drawing.Modified) << c.name << ": nothing added, nothing modified";
  }
}

TEST_F(TraceFixture, ShapeTouchingTheBorderLosesItsBorderPixels) {
  Raster r{20, 20};
  r.Outline(0, 0, 9, 9);
  const auto lines = Lines(Send(r));
  ASSERT_FALSE(lines.empty());
  // Column 0 would land at x = 0 and row 0 at y = 2, and their inner neighbours at 0.1 and 1.9.
  // The bounds 0.05 and 1.95 lie halfway between.
  for (const Line& l : lines) {
    for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
      EXPECT_GT(x, 0.05) << "column 0 is never traced";
      EXPECT_LT(y, 1.95) << "row 0 is never traced";
    }
  }
}

TEST_F(TraceFixture, RoundOutlineBecomesArcsOnItsCircle) {
  // The drawn outline of a circle of radius 20 round pixel (40, 40).
  Raster r{80, 80};
  // Steps of a tenth of a degree move about 0.035 pixels along this circle, so the outline has no
  // gaps.
  for (int a = 0; a < 3600; ++a) {
    const double t = a * std::numbers::pi / 1800;
    r.Black(int(std::lround(40 + 20 * std::cos(t))), int(std::lround(40 + 20 * std::sin(t))));
  }
  const auto elements = Send(r);
  int round = 0;
  for (const auto& e : elements) {
    // Some lines may remain between the arcs and are passed over. What is round must have the
    // centre (4, 4) and radius 2, to within one and a half pixels.
    if (e.Type != jv::kArc && e.Type != jv::kCircle) continue;
    ++round;
    EXPECT_NEAR(e.R(0), 4.0, 0.15);
    EXPECT_NEAR(e.R(1), 4.0, 0.15);
    EXPECT_NEAR(e.R(2), 2.0, 0.15);
  }
  // Without this check a result made up of lines alone would skip every test in the loop.
  EXPECT_GT(round, 0);
  EXPECT_LE(elements.size(), 12u) << "not a polyline of pixel steps";
}

// Hand-made lists: {x, y, kind} in pixels.
PNTs List(std::initializer_list<jv::TracePoint> points) {
  // Writes into the storage the list already has and sets count by hand. This keeps the kinds as
  // given and merges nothing, but the list must fit the initial capacity of 128.
  PNTs l;
  std::copy(points.begin(), points.end(), l.points.begin());
  l.count = int(points.size());
  return l;
}

TEST_F(TraceFixture, ArcBackToItsStartIsOneCircle) {
  // Kind 3 opens the arc, the kind 4 point after it is the centre, and the points of kind 5 are
  // passed over. The arc ends at the point it began with. In an image 100 high, the centre (10,
  // 10) becomes (1, 9).
  PNTs l = List({{20, 10, 3}, {10, 10, 4}, {10, 0, 5}, {0, 10, 5}, {20, 10, 99}});
  jv::SendTraceToDrawing(l, drawing, 5, 40, 100);
  ASSERT_EQ(drawing.Elements.size(), 1u);
  const auto& c = drawing.Elements[0];
  EXPECT_EQ(c.Type, jv::kCircle);
  EXPECT_NEAR(c.R(0), 1, 1e-12);
  EXPECT_NEAR(c.R(1), 9, 1e-12);
  EXPECT_NEAR(c.R(2), 1, 1e-12);
}

TEST_F(TraceFixture, ArcsRunCounterClockwise) {
  // Drawing points: start (2, 9), centre (1, 9), end (1, 10).
  PNTs cw = List({{20, 10, 2}, {10, 10, 4}, {10, 0, 99}});
  // Both lists have the same points. Only the kind of the first one, 2 or 3, sets the direction.
  PNTs ccw = List({{20, 10, 3}, {10, 10, 4}, {10, 0, 99}});
  jv::SendTraceToDrawing(cw, drawing, 5, 40, 100);
  jv::SendTraceToDrawing(ccw, drawing, 5, 40, 100);
  ASSERT_EQ(drawing.Elements.size(), 2u);
  const double pi = std::numbers::pi;
  // Gives the start angle and the sweep from start to end, both brought into one turn. fmod keeps
  // the sign of its first argument, so two turns are added beforehand to make it positive.
  const auto angles = [](const jv::tgDrawBase& e) {
    const double turn = 2 * std::numbers::pi;
    return std::pair{std::fmod(e.R(3) + 2 * turn, turn), std::fmod(e.R(4) - e.R(3) + 2 * turn, turn)};
  };
  // Clockwise in the drawing: from the end point round to the start.
  EXPECT_EQ(drawing.Elements[0].Type, jv::kArc);
  // The stored arc starts at the traced end (1, 10), at a quarter turn, and sweeps three quarters
  // counter-clockwise to the traced start at angle 0. An arc traced counter-clockwise keeps its
  // own start and sweeps one quarter.
  EXPECT_NEAR(angles(drawing.Elements[0]).first, pi / 2, 1e-9);
  EXPECT_NEAR(angles(drawing.Elements[0]).second, 3 * pi / 2, 1e-9);
  EXPECT_EQ(drawing.Elements[1].Type, jv::kArc);
  EXPECT_NEAR(angles(drawing.Elements[1]).first, 0, 1e-9);
  EXPECT_NEAR(angles(drawing.Elements[1]).second, pi / 2, 1e-9);
  EXPECT_NEAR(drawing.Elements[1].R(2), 1, 1e-12);
}

TEST_F(TraceFixture, ArcWhoseEndsShareTheirAngleIsACircle) {
  // Start and end both lie at angle 0 from the centre, 10 and 20 pixels away. The sweep is zero,
  // which is taken as a full circle, and the radius comes from the start point.
  PNTs l = List({{20, 10, 3}, {10, 10, 4}, {30, 10, 99}});
  jv::SendTraceToDrawing(l, drawing, 5, 40, 100);
  ASSERT_EQ(drawing.Elements.size(), 1u);
  EXPECT_EQ(drawing.Elements[0].Type, jv::kCircle);
  EXPECT_NEAR(drawing.Elements[0].R(2), 1, 1e-12);
}

TEST_F(TraceFixture, NoElementJoinsTwoChains) {
  // The point of kind 5 leaves no corner in the first line, the doubled (10, 0) gives no line of
  // zero length, and the chain of one point gives nothing.
  PNTs l = List({{0, 0, 1}, {5, 5, 5}, {10, 0, 0}, {10, 0, 99}, {20, 0, 1}, {30, 0, 99}, {40, 0, 99}});
  jv::SendTraceToDrawing(l, drawing, 5, 40, 100);
  ExpectLines(Lines(drawing.Elements), {{0, 10, 1, 10}, {2, 10, 3, 10}});
}

}  // namespace
