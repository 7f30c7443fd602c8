// A large page drawn in parts on several threads shows the very pixels of
// the one-thread redraw, sets the same flags and leaves the pens as it does;
// pages and canvases the parts cannot stand in for are left to one thread.
#include "core/display/split_redraw.h"

#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "platform/gdi/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

constexpr int kWidth = 400, kHeight = 300;
constexpr QRgb kBackground = 0xFFF0F0F8;

// Numbers that are the same on every machine.
class Numbers {
 public:
  double Between(double low, double high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * double(state_ >> 11) / double(1ULL << 53);
  }
  int Below(int n) { return int(Between(0, n)) % n; }

 private:
  std::uint64_t state_ = 20261214;
};

// A window of 400 x 300 pixels at scale 1 (0.28 mm a pixel) over a drawing.
struct PartsWindow {
  QImage image = MakeCanvasImage(kWidth, kHeight, kBackground);
  Canvas canvas{&image};
  ViewState view;
  DrawContext dc{view};

  PartsWindow() {
    EnsureGuiApp();
    view.Resize(kWidth, kHeight);
    for (int i = 0; i < kColorCount; ++i) dc.ColorTable[i] = qRgb(i * 9, 255 - i * 9, (i * 40) % 256);
    dc.ColorTable[kColorErase] = kBackground;
    dc.CurrentCanvas = &canvas;
    dc.FontName = "IPAGothic";
    canvas.Brush = {kBackground, false};
  }
};

struct Drawn {
  QImage image;
  std::vector<int> unknown;
  std::vector<std::int8_t> onScreen;
  CanvasPen pen;
  CanvasBrush brush;
  CanvasFont font;
  QPoint penAt;
  std::int32_t color = 0, lineType = 0, lineWidth = 0, dashes = 0;
  bool penDown = false;
  DPoint polylineAt;
};

// Draws the page with the given split and tells what came of it.
Drawn DrawPage(jv::Drawing& d, const RedrawSplit& split, int hidden = -1, bool backLayerColor = false) {
  for (jv::tgDrawBase& e : d.Elements) e.OnScreen = 7;
  PartsWindow w;
  Drawn out;
  out.unknown = DrawPageElements(w.dc, d, hidden, backLayerColor, ElementLook{1, 1.0}, {}, split);
  out.image = w.image;
  for (const jv::tgDrawBase& e : d.Elements) out.onScreen.push_back(std::int8_t(e.OnScreen));
  out.pen = w.canvas.Pen;
  out.brush = w.canvas.Brush;
  out.font = w.canvas.Font;
  out.penAt = w.canvas.PenPos();
  out.color = w.dc.ActiveColor;
  out.lineType = w.dc.ActiveLineType;
  out.lineWidth = w.dc.ActiveLineWidth;
  out.dashes = w.dc.DashCounter;
  out.penDown = w.dc.PenDown;
  out.polylineAt = w.dc.PreviousPolylinePoint;
  return out;
}

// Points from well outside the window (+-56 x +-42 mm) to its middle.
double X(Numbers& n) { return n.Between(-90, 90); }
double Y(Numbers& n) { return n.Between(-70, 70); }

void AddLines(jv::Drawing& d, Numbers& n, int count) {
  for (int i = 0; i < count; ++i)
    jv::AddLineElement(d, 1 + n.Below(15), n.Below(7), 1 + n.Below(3), X(n), Y(n), X(n), Y(n));
}

void AddArcs(jv::Drawing& d, Numbers& n, int count) {
  for (int i = 0; i < count; ++i) {
    // radii of under a pixel, of the canvas's own arcs (16-160 pixels) and
    // of polylines beyond
    const double r = std::pow(10.0, n.Between(-1, 2.2));
    if (n.Below(3) == 0) {
      jv::AddCircleElement(d, 1 + n.Below(15), n.Below(7), 1 + n.Below(2), X(n), Y(n), r);
    } else {
      const double a = n.Between(0, 6.2);
      const double sweep = n.Below(4) == 0 ? n.Between(0.001, 0.09) : n.Between(0.1, 6.2);
      jv::AddArcElement(d, 1 + n.Below(15), n.Below(7), 1 + n.Below(2), X(n), Y(n), r, a, a + sweep);
    }
  }
}

void AddTexts(jv::Drawing& d, Numbers& n, int count) {
  static const char* const kTexts[] = {"A", "R5", "12.5", "\x93\xFA\x96\x7B", "Jorvak", "M6x1.0 depth 12",
                                       "\x83\x57\x83\x87\x83\x8B\x83\x94\x83\x41\x83\x4E", "\xB1\xB2\xB3"};
  const jv::ModelSettings s;
  for (int i = 0; i < count; ++i) {
    // colour 17 is the background's: such a text is drawn with its box
    const int colour = n.Below(8) == 0 ? kColorErase : 1 + n.Below(15);
    const double angle = n.Below(3) == 0 ? n.Between(0, 6.3) : 0.0;
    jv::AddTextElement(d, s, colour, X(n), Y(n), angle, n.Between(0.5, 8), kTexts[n.Below(8)], "IPAGothic",
                       std::uint8_t(n.Below(4) == 0));
  }
}

void AddEllipsesAndHatches(jv::Drawing& d, Numbers& n, int count) {
  for (int i = 0; i < count; ++i) {
    jv::AddEllipseElement(d, 1 + n.Below(15), n.Below(7), 1, X(n), Y(n), n.Between(0, 3), n.Between(1, 90),
                          n.Between(1, 60), 0, n.Between(1, 6.3));
    const jv::tgP2 segments[] = {{X(n), Y(n), X(n), Y(n)}, {X(n), Y(n), X(n), Y(n)}, {X(n), Y(n), X(n), Y(n)}};
    jv::AddHatchElement(d, 1 + n.Below(15), n.Below(6), 1, segments);
  }
}

// Elements on a second layer, some of them on a hidden third one, and one
// of no element type.
void AddOtherLayers(jv::Drawing& d, Numbers& n, int count) {
  jv::tgPage& page = d.Pages[d.CurrentPage];
  if (page.Layers.size() < 3) {
    page.Layers.push_back({"Layer1", 1});
    page.Layers.push_back({"Layer2", 0});
  }
  for (int i = 0; i < count; ++i) {
    const int e = jv::AddLineElement(d, 1 + n.Below(15), n.Below(6), 1, X(n), Y(n), X(n), Y(n));
    d.Elements[e].Layer = 1 + n.Below(2);
    if (n.Below(5) == 0) d.Elements[e].Trapped = 1;
  }
  const int unknown = jv::AddLineElement(d, 1, 0, 1, -10, 0, 10, 0);
  d.Elements[unknown].Type = 20;
}

struct PageRow {
  const char* name;
  std::function<void(jv::Drawing&, Numbers&)> fill;
  int hidden = -1;
  bool backLayerColor = false;
};

class SplitRedrawPages : public testing::TestWithParam<PageRow> {};

TEST_P(SplitRedrawPages, PartsDrawAsOneThreadDoes) {
  jv::Drawing d;
  jv::NewDrawing(d, "", jv::ModelSettings{});
  Numbers n;
  GetParam().fill(d, n);
  const Drawn one = DrawPage(d, {1, 1}, GetParam().hidden, GetParam().backLayerColor);
  EXPECT_FALSE(SameBits(one.image, MakeCanvasImage(kWidth, kHeight, kBackground))) << "the page must show";
  for (const int parts : {2, 3, 8}) {
    SCOPED_TRACE(parts);
    PartsWindow probe;
    ASSERT_TRUE(DrawPageElementsInParts(probe.dc, d, GetParam().hidden, GetParam().backLayerColor, ElementLook{1, 1.0},
                                        {1, parts}))
        << "the page is for parts";
    const Drawn split = DrawPage(d, {1, parts}, GetParam().hidden, GetParam().backLayerColor);
    EXPECT_TRUE(SameBits(split.image, one.image));
    EXPECT_EQ(split.unknown, one.unknown);
    EXPECT_EQ(split.onScreen, one.onScreen);
    EXPECT_EQ(split.pen.Color, one.pen.Color);
    EXPECT_EQ(split.pen.Style, one.pen.Style);
    EXPECT_EQ(split.pen.Width, one.pen.Width);
    EXPECT_EQ(split.brush.Color, one.brush.Color);
    EXPECT_EQ(split.brush.Clear, one.brush.Clear);
    EXPECT_EQ(split.font.Face, one.font.Face);
    EXPECT_EQ(split.font.Height, one.font.Height);
    EXPECT_EQ(split.font.Escapement, one.font.Escapement);
    EXPECT_EQ(split.font.Italic, one.font.Italic);
    EXPECT_EQ(split.font.Color, one.font.Color);
    EXPECT_EQ(split.penAt, one.penAt);
    EXPECT_EQ(split.color, one.color);
    EXPECT_EQ(split.lineType, one.lineType);
    EXPECT_EQ(split.lineWidth, one.lineWidth);
    EXPECT_EQ(split.dashes, one.dashes);
    EXPECT_EQ(split.penDown, one.penDown);
    EXPECT_EQ(split.polylineAt, one.polylineAt);
  }
}

const PageRow kPages[] = {
    // every line type and width, many crossing the window's edges
    {"lines", [](jv::Drawing& d, Numbers& n) { AddLines(d, n, 600); }},
    // tiny, canvas-drawn and polyline arcs, whole and cut, short sweeps
    {"circles_and_arcs", [](jv::Drawing& d, Numbers& n) { AddArcs(d, n, 400); }},
    // level and turned, short and long, slanted, erasing with their box
    {"texts", [](jv::Drawing& d, Numbers& n) { AddTexts(d, n, 300); }},
    {"ellipses_and_hatches", [](jv::Drawing& d, Numbers& n) { AddEllipsesAndHatches(d, n, 100); }},
    // the brush the last text leaves goes on after the parts
    {"texts_then_lines",
     [](jv::Drawing& d, Numbers& n) {
       AddTexts(d, n, 40);
       AddLines(d, n, 300);
     }},
    {"other_layers_hidden_element_and_unknown_type",
     [](jv::Drawing& d, Numbers& n) {
       AddLines(d, n, 100);
       AddOtherLayers(d, n, 200);
       AddTexts(d, n, 50);
     },
     5},
    {"everything_mixed_in_the_back_layer_colour",
     [](jv::Drawing& d, Numbers& n) {
       for (int round = 0; round < 4; ++round) {
         AddLines(d, n, 60);
         AddArcs(d, n, 40);
         AddTexts(d, n, 30);
         AddEllipsesAndHatches(d, n, 10);
         AddOtherLayers(d, n, 20);
       }
     },
     -1, true},
};

INSTANTIATE_TEST_SUITE_P(Pages, SplitRedrawPages, testing::ValuesIn(kPages),
                         [](const auto& i) { return std::string(i.param.name); });

struct OneThreadRow {
  const char* name;
  std::function<void(jv::Drawing&, PartsWindow&)> make;
  RedrawSplit split{1, 4};
};

class SplitRedrawDeclines : public testing::TestWithParam<OneThreadRow> {};

TEST_P(SplitRedrawDeclines, PageIsLeftToOneThread) {
  jv::Drawing d;
  jv::NewDrawing(d, "", jv::ModelSettings{});
  Numbers n;
  AddLines(d, n, 50);
  AddTexts(d, n, 10);
  PartsWindow w;
  GetParam().make(d, w);
  const QImage before = w.image;
  EXPECT_FALSE(DrawPageElementsInParts(w.dc, d, -1, false, ElementLook{1, 1.0}, GetParam().split));
  EXPECT_TRUE(SameBits(w.image, before)) << "nothing is drawn";
}

struct NoLines : CanvasLineSink {
  void Line(const Canvas&, QPoint, QPoint) override {}
};

const OneThreadRow kOneThread[] = {
    // marks filled with the brush an earlier text left
    {"point", [](jv::Drawing& d, PartsWindow&) { jv::AddPointElement(d, 1, 0, 0); }},
    {"curve",
     [](jv::Drawing& d, PartsWindow&) {
       const jv::tgPoint points[] = {{-10, 0}, {0, 10}, {10, 0}};
       jv::AddCurveElement(d, 1, 0, 1, points, false);
     }},
    // expanded through the window's one primitive buffer
    {"symbol", [](jv::Drawing& d, PartsWindow&) { jv::AddSymbolElement(d, 0, 0, 0, 1, "none.sym"); }},
    // 30 mm at scale 1 is over 100 pixels: glyph outlines, blended at their edges
    {"text_drawn_as_outlines",
     [](jv::Drawing& d, PartsWindow&) {
       jv::AddTextElement(d, jv::ModelSettings{}, 1, 0, 0, 0, 30, "Big", "IPAGothic", 0);
     }},
    {"inverting_pen", [](jv::Drawing&, PartsWindow& w) { w.canvas.Pen.Mode = CanvasPenMode::NotXor; }},
    {"colour_not_opaque", [](jv::Drawing&, PartsWindow& w) { w.dc.ColorTable[5] = 0x80FF0000; }},
    {"canvas_recording_lines",
     [](jv::Drawing&, PartsWindow& w) {
       static NoLines sink;
       w.canvas.LineSink = &sink;
     }},
    {"no_image", [](jv::Drawing&, PartsWindow& w) { w.canvas.SetTarget(nullptr); }},
    {"fewer_elements_than_the_split_asks", [](jv::Drawing&, PartsWindow&) {}, {61, 4}},
    {"one_part_asked", [](jv::Drawing&, PartsWindow&) {}, {1, 1}},
};

INSTANTIATE_TEST_SUITE_P(OneThread, SplitRedrawDeclines, testing::ValuesIn(kOneThread),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
