// The printed page's renderers: paper coordinates, clipping, chord steps,
// pens, texts and which elements print at all. Expected values are worked
// out by hand from the paper-unit rules (0.1 mm, origin at the lower-left
// corner of the paper, y downward).
#include "app/print/print_page.h"

#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "qt_test_application.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using jv::DPoint;
using jv::PageFigure;

constexpr QRgb kColour0 = 0xFF000000, kColour3 = 0xFF00FF00, kColour7 = 0xFFABCDEF, kColour19 = 0xFF112233;

// A4 landscape at page scale 1, origin (0, 0), the default colour table.
struct Renderer : jv::PrintRenderer {
  Renderer() {
    TestApplication();
    UnitSize = 0.1;
    PrintScale = 1;
    PaperHeightUnits = 2100;
    PaperRect = {0, 0, 2970, 2100};
    BeginPage(2970, 2100);
    for (auto& c : Settings.ColorTable) c = 0xFF808080;
    Settings.ColorTable[0] = kColour0;
    Settings.ColorTable[3] = kColour3;
    Settings.ColorTable[7] = kColour7;
    Settings.ColorTable[19] = kColour19;
    Settings.FontName = "Font";
  }
  std::vector<PageFigure> Lines() const {
    std::vector<PageFigure> out;
    for (const auto& f : Page.Figures)
      if (f.kind == PageFigure::Line) out.push_back(f);
    return out;
  }
};

jv::Drawing OnePageDrawing() {
  jv::Drawing d;
  jv::NewDrawing(d, "t.jv1", jv::ModelSettings{});
  d.Pages[0].PaperCode = 4;
  d.Pages[0].Orientation = 0;
  return d;
}

struct PagePaperCase {
  const char* name;
  DPoint world;
  double scale, originX, originY;
  int moveX, moveY;
  DPoint paper;
};

class WorldToPaperTest : public testing::TestWithParam<PagePaperCase> {};

TEST_P(WorldToPaperTest, GivesThePaperPoint) {
  const PagePaperCase& c = GetParam();
  Renderer r;
  r.PaperHeightUnits = 2970;
  r.PrintScale = c.scale;
  r.OriginX = c.originX;
  r.OriginY = c.originY;
  r.Settings.PrintMoveX = c.moveX;
  r.Settings.PrintMoveY = c.moveY;
  const DPoint p = r.WorldToPaper(c.world);
  EXPECT_NEAR(p.x, c.paper.x, 1e-9);
  EXPECT_NEAR(p.y, c.paper.y, 1e-9);
}

const PagePaperCase kPaperCases[] = {
    // the worked example: 10 mm right, 20 mm up on a 297 mm high paper
    {"plain", {10, 20}, 1, 0, 0, 0, 0, {100.5, 2770.5}},
    // the shift setting moves right by paper units
    {"move_x", {10, 20}, 1, 0, 0, 5, 0, {105.5, 2770.5}},
    // and up (the paper's y axis points down)
    {"move_y", {10, 20}, 1, 0, 0, 0, 5, {100.5, 2765.5}},
    // negative values are moved half a unit away from zero too
    {"negative", {-10, 400}, 1, 0, 0, 0, 0, {-100.5, -1030.5}},
    // the origin lies at the paper corner; the page scale multiplies
    {"origin_and_scale", {10, 20}, 2, 5, 5, 0, 0, {100.5, 2670.5}},
};
INSTANTIATE_TEST_SUITE_P(Points, WorldToPaperTest, testing::ValuesIn(kPaperCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PrintLines, AreDrawnAtTheCutPaperPoints) {
  Renderer r;
  r.PaperHeightUnits = 2970;
  r.PaperRect = {0, 0, 2100, 2970};
  r.SetPrintPen(0, 0, 1, false);
  ASSERT_TRUE(r.PrintWorldLine({10, 20}, {30, 20}));
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0], QPoint(100, 2770));
  EXPECT_EQ(lines[0].points[1], QPoint(300, 2770));
}

TEST(PrintLines, AreClippedAtThePaperEdge) {
  Renderer r;
  r.SetPrintPen(0, 0, 1, false);
  // From 280 mm to 320 mm across the right edge at 297 mm, 100 mm up.
  ASSERT_TRUE(r.PrintWorldLine({280, 100}, {320, 100}));
  auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0], QPoint(2800, 1100));
  EXPECT_EQ(lines[0].points[1], QPoint(2970, 1100));
  // Wholly left of the paper: nothing.
  EXPECT_FALSE(r.PrintWorldLine({-50, 10}, {-10, 100}));
  EXPECT_EQ(r.Lines().size(), 1u);
}

struct StepCase {
  double r, degrees;
};
class CircleSteps : public testing::TestWithParam<StepCase> {};
TEST_P(CircleSteps, FollowThePaperRadius) { EXPECT_EQ(jv::CircleStepDegrees(GetParam().r), GetParam().degrees); }
INSTANTIATE_TEST_SUITE_P(Radii, CircleSteps,
                         testing::Values(StepCase{10, 10}, StepCase{15.9, 10}, StepCase{16, 2}, StepCase{100, 2},
                                         StepCase{3199, 2}, StepCase{3200, 1}, StepCase{5000, 1},
                                         StepCase{6400, 0.5}, StepCase{12800, 0.25}, StepCase{25600, 0.125},
                                         StepCase{1e6, 0.125}));

// The chords of a circle: their number and that every end lies on the circle.
void ExpectChords(double radius, size_t chords) {
  Renderer r;
  r.PaperRect = {0, 0, 20000, 20000};
  r.SetPrintPen(0, 0, 1, false);
  const DPoint c{10000, 10000};
  r.PrintCircle(c, radius);
  const auto lines = r.Lines();
  EXPECT_EQ(lines.size(), chords) << "radius " << radius;
  for (const auto& l : lines)
    for (QPoint p : l.points) EXPECT_NEAR(std::hypot(p.x() - c.x, p.y() - c.y), radius, 1.5);
}

TEST(PrintCircles, AreDrawnInTheirAngleSteps) {
  ExpectChords(100, 180);   // 2 degrees
  ExpectChords(5000, 360);  // 1 degree
  ExpectChords(15, 36);     // 10 degrees
}

TEST(PrintCircles, OffThePaperDrawNothing) {
  Renderer r;
  r.SetPrintPen(0, 0, 1, false);
  r.PrintCircle({-200, 500}, 100);
  r.PrintArc({500, -200}, 100, 0, std::numbers::pi);  // above the paper
  EXPECT_TRUE(r.Page.Figures.empty());
}

TEST(PrintArcs, RunFromStartToEnd) {
  Renderer r;
  r.SetPrintPen(0, 0, 1, false);
  r.PrintArc({1000, 1000}, 100, 0, std::numbers::pi / 2);
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines.front().points[0], QPoint(1100, 1000));
  EXPECT_EQ(lines.back().points[1], QPoint(1000, 900));  // a quarter turn up the paper
}

TEST(PrintEllipses, StepFiveDegreesAndEndOnTheEndAngle) {
  Renderer r;
  r.PaperHeightUnits = 2000;
  r.SetPrintPen(0, 0, 1, false);
  // Full axes of 200 mm: a paper radius of 1000 units, centre (100, 100) mm.
  const double deg = std::numbers::pi / 180;
  r.PrintEllipse({100, 100}, 0, 200, 200, 0, 23 * deg);
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 4u);  // through 0, 5, 10, 15 and 23 degrees
  const double ends[] = {5, 10, 15, 23};
  for (size_t i = 0; i < 4; ++i) {
    const QPoint p = lines[i].points[1];
    EXPECT_NEAR(std::atan2(1000.5 - p.y(), p.x() - 1000.5) / deg, ends[i], 0.1) << i;
  }
}

struct PenCase {
  const char* name;
  bool colorPrint;
  int colour;
  QRgb expected;
};
class PenColours : public testing::TestWithParam<PenCase> {};
TEST_P(PenColours, ComeFromTheTable) {
  Renderer r;
  r.Settings.ColorPrint = GetParam().colorPrint;
  r.SetPrintPen(GetParam().colour, 0, 1, false);
  EXPECT_EQ(r.PageCanvas.Pen.Color, GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Colours, PenColours,
                         testing::Values(PenCase{"own_colour", true, 3, kColour3},
                                         // colour 7 is the screen's contrast colour: table entry 0 on paper
                                         PenCase{"colour7_is_colour0", true, 7, kColour0},
                                         PenCase{"frame", true, 19, kColour19},
                                         PenCase{"mono", false, 3, kColour0},
                                         PenCase{"mono_frame", false, 19, kColour0},
                                         // a damaged colour index never reads past the table
                                         PenCase{"outside_table", true, 200, kColour0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PrintPen, WidthFollowsTheLineOrDimensionFactor) {
  Renderer r;
  r.Settings.PrintWidthFac = 1;
  r.Settings.PrintDimWidthFac = 0;
  r.SetPrintPen(0, 0, 2, false);
  EXPECT_EQ(r.HVLine.Width, 4);
  r.SetPrintPen(0, 0, 2, true);
  EXPECT_EQ(r.HVLine.Width, 2);
  r.SetPrintPen(0, 1, 1, false);
  EXPECT_EQ(r.HVLine.Style, jv::lsDash);
  r.SetPrintPen(0, 9, 1, false);  // unknown type: the style stays
  EXPECT_EQ(r.HVLine.Style, jv::lsDash);
  // The expansions read the pen from the drawing's active values.
  EXPECT_EQ(r.ExpansionPen.ActiveLineType, 9);
}

struct FontCase {
  const char* name;
  double size;
  int height;
};
class NoteFonts : public testing::TestWithParam<FontCase> {};
TEST_P(NoteFonts, HeightIsInPaperUnitsAndLimited) {
  Renderer r;
  jv::Drawing d = OnePageDrawing();
  jv::ModelSettings ms;
  ASSERT_GE(jv::AddTextElement(d, ms, 1, 10, 10, 0, GetParam().size, "AB", "", 0), 0);
  r.PrintPage(d);
  ASSERT_EQ(r.Page.Figures.size(), 1u);
  EXPECT_EQ(r.Page.Figures[0].kind, PageFigure::Text);
  EXPECT_EQ(r.Page.Figures[0].height, GetParam().height);
  EXPECT_EQ(r.Page.Figures[0].text, "AB");
}
INSTANTIATE_TEST_SUITE_P(Sizes, NoteFonts,
                         testing::Values(FontCase{"size_3_5", 3.5, 35}, FontCase{"huge_is_1000", 500, 1000},
                                         FontCase{"tiny_is_1", 0.001, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PrintTexts, AreBlackWithoutColourPrinting) {
  Renderer r;
  r.Settings.ColorPrint = false;
  r.Settings.ColorTable[0] = 0xFF0000FF;
  r.SetPrintPen(0, 0, 1, false);
  r.PrintText({10, 10}, -std::numbers::pi / 2, 3.5, false, "x");
  ASSERT_EQ(r.Page.Figures.size(), 1u);
  EXPECT_EQ(r.Page.Figures[0].penColor, 0xFF000000);
  EXPECT_EQ(r.Page.Figures[0].escapement, 2700);  // -90 degrees turned into 270
  EXPECT_EQ(r.Page.Figures[0].face, "Font");
}

TEST(PrintPage, LeavesOutWhatNeverPrints) {
  Renderer r;
  jv::Drawing d = OnePageDrawing();
  jv::AddPointElement(d, 1, 10, 10);
  jv::AddLineElement(d, 1, 6, 1, 0, 0, 50, 50);  // auxiliary line
  const int deleted = jv::AddLineElement(d, 1, 0, 1, 0, 0, 50, 50);
  d.Elements[size_t(deleted)].Deleted = 1;
  jv::AddLayer(d, "hidden");
  d.Pages[0].Layers.back().LayerVisible = 0;
  d.CurrentLayer = int16_t(d.Pages[0].Layers.size() - 1);
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 50, 50);  // on the hidden layer
  d.CurrentLayer = 0;
  jv::NewPage(d, "other", jv::ModelSettings{});
  d.Pages.back().Shown = 0;
  d.CurrentPage = int16_t(d.Pages.size() - 1);
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 50, 50);  // on a page not shown
  d.CurrentPage = 0;
  r.PrintPage(d);
  EXPECT_TRUE(r.Page.Figures.empty());
  // A line on the first page's visible layer prints.
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 50, 50);
  r.PrintPage(d);
  EXPECT_EQ(r.Lines().size(), 1u);
}

// A frame file written by hand: "JORVAK WK1", one byte, then 56-byte records.
std::string FrameFile(const char* magic) {
  std::string bytes = std::string(magic, 10) + '\0';
  char rec[56] = {};
  rec[0] = 1;  // line
  rec[2] = 0;  // solid
  rec[3] = 1;  // width code
  const double reals[4] = {10, 10, 100, 10};  // paper mm
  std::memcpy(rec + 16, reals, sizeof reals);
  bytes.append(rec, 56);
  return bytes;
}

TEST(PrintFrame, IsDrawnInTheFrameColourAndNeedsItsMagic) {
  TempFolder folder;
  folder.Write("good.jvw", FrameFile("JORVAK WK1"));
  folder.Write("bad.jvw", FrameFile("JORVAK WK2"));
  jv::Drawing d = OnePageDrawing();
  d.Pages[0].PageScale = 2;  // frame mm are paper mm: the page scale must not change them
  {
    Renderer r;
    r.PrintScale = 2;
    r.Settings.TitleFolder = folder.Path();
    d.Pages[0].FrameFile = "good.jvw";
    r.PrintPage(d);
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].penColor, kColour19);
    EXPECT_EQ(lines[0].points[0], QPoint(100, 2000));
    EXPECT_EQ(lines[0].points[1], QPoint(1000, 2000));
  }
  {
    Renderer r;
    r.Settings.TitleFolder = folder.Path();
    d.Pages[0].FrameFile = "bad.jvw";
    r.PrintPage(d);
    EXPECT_TRUE(r.Page.Figures.empty());
  }
}

TEST(PrintPage, CompositeElementsPrintTheirPrimitivesWithTheLeadersFactor) {
  Renderer r;
  r.Settings.PrintWidthFac = 3;
  r.Settings.PrintDimWidthFac = 0;
  jv::Drawing d = OnePageDrawing();
  ASSERT_GE(jv::AddArrowElement(d, 1, 1, 50, 50, 100, 50, 0), 0);
  r.PrintPage(d);
  const auto lines = r.Lines();
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) EXPECT_EQ(l.penWidth, 1);  // width 1 x (0 + 1)
}

// A symbol file written by hand: "JORVAK SYM1", a zero byte, then one
// 56-byte line record per line, vertical lines 10 long and 0.1 apart.
std::string SymbolOfLines(int count) {
  std::string bytes = std::string("JORVAK SYM1", 11) + '\0';
  for (int i = 0; i < count; ++i) {
    char rec[56] = {};
    rec[0] = 1;  // line
    rec[3] = 1;  // width code
    const double reals[4] = {0.1 * i, 0, 0.1 * i, 10};
    std::memcpy(rec + 16, reals, sizeof reals);
    bytes.append(rec, 56);
  }
  return bytes;
}

// Every line of a symbol of more than a thousand figures prints; past the
// 999th they were once left out without a word.
TEST(PrintPage, EveryFigureOfALargeSymbolPrints) {
  TempFolder folder;
  folder.Write("big.jvs", SymbolOfLines(1100));
  Renderer r;
  r.Settings.SymbolFolder = folder.Path();
  jv::Drawing d = OnePageDrawing();
  ASSERT_GE(jv::AddSymbolElement(d, 100, 100, 0, 1, "big.jvs"), 0);
  r.PrintPage(d);
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 1100u);
  // The last: x = 100 + 109.9 mm, y from 100 to 110 mm, in 0.1 mm paper
  // units from the paper's lower-left corner, y downward.
  ASSERT_EQ(lines.back().points.size(), 2u);
  EXPECT_NEAR(lines.back().points[0].x(), 2099, 1);
  EXPECT_EQ(lines.back().points[0].y(), 1100);
  EXPECT_NEAR(lines.back().points[1].x(), 2099, 1);
  EXPECT_EQ(lines.back().points[1].y(), 1000);
  EXPECT_EQ(r.DroppedComposites, 0u);
}

// The window shows a symbol whose file is missing as its name in a frame;
// the print (and its preview and EMF) leaves it out, as the preview names it.
TEST(PrintPage, ASymbolWhoseFileIsMissingPrintsNothing) {
  TempFolder folder;
  Renderer r;
  r.Settings.SymbolFolder = folder.Path();
  jv::Drawing d = OnePageDrawing();
  ASSERT_GE(jv::AddSymbolElement(d, 100, 100, 0, 1, "gone.jvs"), 0);
  r.PrintPage(d);
  EXPECT_TRUE(r.Page.Figures.empty());
}

TEST(PrintPage, DamagedGeometryStaysBounded) {
  Renderer r;
  r.SetPrintPen(0, 0, 1, false);
  r.PrintWorldArc({100, 100}, 10, 0, 1e300);   // one turn at most
  r.PrintEllipse({100, 100}, 0, 20, 20, 0, 1e300);
  r.PrintWorldLine({std::nan(""), 0}, {1e308, 1e308});
  r.PrintTextFace({1e308, 0}, 1e300, 1e300, false, "x", "");
  EXPECT_LT(r.Page.Figures.size(), 500u);
}

}  // namespace
