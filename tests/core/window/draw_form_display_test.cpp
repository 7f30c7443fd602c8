// The drawing window's own picture: creation, resizing, the full redraw with
// its colour rules, single elements, switches of the main window and the
// copy that painting does. Pixels are read from the window image offscreen.
#include "core/files/figure_file.h"
#include "core/machining/cam_state.h"
#include "core/display/marks.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/window/draw_form.h"
#include "platform/gdi/pixel_probe.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

#include <QResizeEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr QRgb kScreen = 0xFFF0F0F0;

void Resize(TDrawForm& form, int w, int h) {
  const QSize old = form.size();
  form.resize(w, h);
  QResizeEvent event(QSize(w, h), old);
  QApplication::sendEvent(&form, &event);
}

struct DrawWindow : testing::Test {
  jv::RecordingUiServices ui;
  jv::ScopedUi scopedUi{ui};
  std::unique_ptr<TDrawForm> owned;
  bool gridDown = false, backLayerDown = false;
  int mainPage = kCadPage;

  DrawWindow() {
    TestApplication();
    owned = std::make_unique<TDrawForm>();
    TDrawForm& f = form();
    for (int i = 0; i < 25; ++i) f.displaySettings.ColorTable[i] = qRgb(10 * i, 200 - 5 * i, (37 * i) % 256);
    f.displaySettings.ColorTable[17] = kScreen;
    f.displaySettings.ShowPaperSize = false;
    f.host.GridSwitchDown = [this] { return gridDown; };
    f.host.BackLayerColorDown = [this] { return backLayerDown; };
    f.host.MainPage = [this] { return mainPage; };
    Resize(f, 200, 120);  // world (0, 0) at pixel (100, 60), 0.28 mm a pixel
  }
  TDrawForm& form() { return *owned; }
  QRgb Colour(int index) { return form().displaySettings.ColorTable[index]; }
  QRgb Pixel(int x, int y) { return form().surface.Window.pixel(x, y); }
  // A horizontal line through the window centre.
  int CentreLine(int colour = 1) { return jv::AddLineElement(form().drawing, colour, 0, 1, -10, 0, 10, 0); }
};

TEST_F(DrawWindow, CreationStartsOnePageWithOneVisibleLayerAndNoHistory) {
  jv::Cam().Stages.resize(2);
  jv::Cam().AutoHoleArea = {0, 1, 0, 1};
  TDrawForm fresh;
  ASSERT_EQ(fresh.drawing.Pages.size(), 1u);
  EXPECT_EQ(fresh.drawing.Pages[0].PageName, "Page0");
  ASSERT_EQ(fresh.drawing.Pages[0].Layers.size(), 1u);
  EXPECT_EQ(fresh.drawing.Pages[0].Layers[0].LayerName, "Layer0");
  EXPECT_TRUE(fresh.drawing.Pages[0].Layers[0].LayerVisible);
  EXPECT_EQ(fresh.drawing.CurrentPage, 0);
  EXPECT_EQ(fresh.drawing.CurrentLayer, 0);
  EXPECT_TRUE(fresh.drawing.UndoList.empty());
  EXPECT_TRUE(fresh.drawing.RedoList.empty());
  EXPECT_TRUE(fresh.drawing.Elements.empty());
  EXPECT_EQ(fresh.view.ViewScale, 1.0);
  EXPECT_FALSE(fresh.input.LocalOrigin.set);
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_EQ(jv::Cam().AutoHoleArea.XMin, -100000);
}

struct ResizeRow {
  const char* name;
  int w, h;
  int cx, cy;  // half the client size, cut
};

class ResizeTest : public DrawWindow, public testing::WithParamInterface<ResizeRow> {};

const ResizeRow kResizes[] = {
    {"even", 300, 200, 150, 100},
    {"odd_sizes_cut_the_half", 301, 201, 150, 100},
    {"tiny", 3, 1, 1, 0},
};

TEST_P(ResizeTest, CentreIsHalfTheClientAndClipLeavesTheEdges) {
  const ResizeRow& r = GetParam();
  Resize(form(), r.w, r.h);
  EXPECT_EQ(form().view.ViewCentre, (jv::IPoint{r.cx, r.cy}));
  EXPECT_EQ(form().view.ClipRect.xmin, 1);
  EXPECT_EQ(form().view.ClipRect.ymin, 0);
  EXPECT_EQ(form().view.ClipRect.xmax, r.w - 1);
  EXPECT_EQ(form().view.ClipRect.ymax, r.h - 1);
  EXPECT_EQ(form().surface.Window.size(), QSize(r.w, r.h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest, testing::ValuesIn(kResizes),
                         [](const auto& i) { return std::string(i.param.name); });

// How an element of colour 1 is shown.
struct ColourRow {
  const char* name;
  bool trapped;
  bool otherLayer;
  bool backLayerButton;
  int drawColour;  // 0: full redraw; else the single drawing in this colour
  int shown;       // colour index expected on the screen
};

class ColourTest : public DrawWindow, public testing::WithParamInterface<ColourRow> {};

const ColourRow kColours[] = {
    {"redraw_own_colour", false, false, false, 0, 1},
    {"redraw_trapped", true, false, false, 0, 20},
    {"redraw_other_layer", false, true, false, 0, 23},
    {"redraw_other_layer_trapped", true, true, false, 0, 23},
    {"redraw_other_layer_back_button_down", false, true, true, 0, 1},
    {"redraw_other_layer_trapped_back_button_down", true, true, true, 0, 20},
    {"single_own_colour", false, false, false, 1, 1},
    {"single_trapped_in_own_colour", true, false, false, 1, 20},
    {"single_trapped_erased", true, false, false, 17, 17},
    {"single_trapped_highlighted", true, false, false, 21, 21},
    // the single drawing does not look at the layer
    {"single_other_layer", false, true, false, 1, 1},
};

TEST_P(ColourTest, LineIsShownInItsColour) {
  const ColourRow& r = GetParam();
  jv::AddLayer(form().drawing, "Layer1");
  form().drawing.CurrentLayer = 0;
  const int i = CentreLine(1);
  form().drawing.Elements[i].Trapped = r.trapped;
  form().drawing.Elements[i].Layer = r.otherLayer ? 1 : 0;
  backLayerDown = r.backLayerButton;
  if (r.drawColour == 0) {
    form().RedrawAll(false);
  } else {
    form().surface.Window.fill(0xFF000000);
    form().DrawElement(i, r.drawColour);
  }
  EXPECT_EQ(Pixel(100, 60), Colour(r.shown));
  EXPECT_EQ(Pixel(110, 60), Colour(r.shown));
  EXPECT_TRUE(form().drawing.Elements[i].OnScreen);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourTest, testing::ValuesIn(kColours),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DrawWindow, RedrawLeavesOutWhatIsNotShownAndKeepsItsOnScreenFlag) {
  jv::Drawing& d = form().drawing;
  jv::AddLayer(d, "Hidden");
  jv::SetLayerVisible(d, 1, false);
  d.CurrentLayer = 0;
  const int deleted = CentreLine(2);
  d.Elements[deleted].Deleted = 1;
  const int otherPage = CentreLine(3);
  d.Elements[otherPage].Page = 1;
  const int hiddenLayer = CentreLine(4);
  d.Elements[hiddenLayer].Layer = 1;
  for (int i : {deleted, otherPage, hiddenLayer}) d.Elements[i].OnScreen = 1;
  const int far = jv::AddLineElement(d, 5, 0, 1, 500, 500, 600, 500);
  d.Elements[far].OnScreen = 1;

  form().RedrawAll(false);
  EXPECT_EQ(InkCount(form().surface.Window, kScreen), 0);
  for (int i : {deleted, otherPage, hiddenLayer}) EXPECT_EQ(d.Elements[i].OnScreen, 1) << i;
  EXPECT_EQ(d.Elements[far].OnScreen, 0);  // drawn, but nothing of it in the window
}

TEST_F(DrawWindow, UnknownTypeIsReportedPerElementAndTheRestIsDrawn) {
  const int bad = CentreLine(1);
  form().drawing.Elements[bad].Type = 99;
  form().drawing.Elements[bad].OnScreen = 1;
  const int good = jv::AddLineElement(form().drawing, 6, 0, 1, 0, -10, 0, 10);
  form().RedrawAll(false);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Refresh() Erroe...");
  EXPECT_EQ(ui.messages[0].icon, jv::MessageIcon::Stop);
  EXPECT_EQ(form().drawing.Elements[bad].OnScreen, 1);
  EXPECT_EQ(Pixel(100, 50), Colour(6));
  EXPECT_TRUE(form().drawing.Elements[good].OnScreen);

  // The single drawing passes over it without a word.
  form().DrawElement(bad, 1);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DrawWindow, AnnotationsAreDrawnFromTheirExpansion) {
  // An arrow from (-10, 0) to its head at (10, 0) with a filled triangle.
  const int a = jv::AddArrowElement(form().drawing, 5, 1, -10, 0, 10, 0, 6);
  form().drawing.Elements[a].OnScreen = 0;
  form().RedrawAll(false);
  EXPECT_EQ(form().drawing.Elements[a].OnScreen, 1);
  EXPECT_EQ(Pixel(90, 60), Colour(5));
  EXPECT_TRUE(ui.messages.empty());

}

// A symbol whose file cannot be found was drawn not at all and so could
// not be picked: it shows as its name in a frame at the insertion point,
// 2.5 paper mm high, until its file is back.
TEST_F(DrawWindow, SymbolWhoseFileIsMissingShowsItsNameUntilTheFileIsBack) {
  TempFolder folder;
  const int s = jv::AddSymbolElement(form().drawing, 5, 0, 0, 1, "none.jvs");
  form().drawing.Elements[s].OnScreen = 0;
  form().displaySettings.SymbolFolder = folder.Path();
  form().displaySettings.FontName = "IPAGothic";
  form().RedrawAll(false);
  EXPECT_EQ(form().drawing.Elements[s].OnScreen, 1);
  // the frame from (4.5, -0.5) to (15.5, 3): pixels 116 to 155, 62 to 49
  const InkBox mark = InkBounds(form().surface.Window, kScreen);
  ASSERT_FALSE(mark.empty());
  EXPECT_NEAR(mark.left, 116, 1);
  EXPECT_NEAR(mark.right, 155, 1);
  EXPECT_NEAR(mark.top, 49, 1);
  EXPECT_NEAR(mark.bottom, 62, 1);
  EXPECT_TRUE(ui.messages.empty());

  // Back: a line 10 long down from the insertion point, and no mark.
  jv::Figure line;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, 0, -10, 0};
  const std::vector<uint8_t> bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{line});
  folder.Write("none.jvs", std::string(bytes.begin(), bytes.end()));
  form().RedrawAll(false);
  const InkBox back = InkBounds(form().surface.Window, kScreen);
  ASSERT_FALSE(back.empty());
  EXPECT_NEAR(back.left, 118, 1);
  EXPECT_NEAR(back.right, 118, 1);
  EXPECT_NEAR(back.top, 60, 1);
  EXPECT_NEAR(back.bottom, 96, 1);
}

TEST_F(DrawWindow, PointSizeOutsideTheTableDrawsNoMarkAndCountsAsOffScreen) {
  const int p = jv::AddPointElement(form().drawing, 1, 0, 0);
  form().displaySettings.PointSize = 3;
  form().drawing.Elements[p].OnScreen = 1;
  form().RedrawAll(false);
  EXPECT_EQ(InkCount(form().surface.Window, kScreen), 0);
  EXPECT_EQ(form().drawing.Elements[p].OnScreen, 0);

  form().displaySettings.PointSize = 1;
  form().RedrawAll(false);
  EXPECT_GT(InkCount(form().surface.Window, kScreen), 0);
  EXPECT_EQ(form().drawing.Elements[p].OnScreen, 1);
}

TEST_F(DrawWindow, GridFollowsTheGridSwitch) {
  form().view.GridPitch = 1.0;
  form().RedrawAll(false);
  EXPECT_EQ(InkCount(form().surface.Window, kScreen), 0);
  gridDown = true;
  form().RedrawAll(false);
  // The dot of world (0, 0) at pixel (100, 60), give or take the rounding
  // of the stepped dot positions.
  int dots = 0;
  for (int y = 59; y <= 60; ++y)
    for (int x = 99; x <= 100; ++x) dots += Pixel(x, y) == Colour(jv::kColorGrid);
  EXPECT_EQ(dots, 1);
}

struct PageRow {
  const char* name;
  int page;
  bool localSet;
  bool localMark, machiningMark;
};

class PageMarksTest : public DrawWindow, public testing::WithParamInterface<PageRow> {};

const PageRow kPages[] = {
    {"cad_with_local_origin", kCadPage, true, true, false},
    {"cad_without_local_origin", kCadPage, false, false, false},
    {"cam_shows_the_machining_origin", kCamPage, true, false, true},
    {"view_shows_no_marks", 2, true, false, false},
};

TEST_P(PageMarksTest, OriginMarksByThePageInFront) {
  const PageRow& r = GetParam();
  jv::Cam() = jv::CamState{};
  jv::Cam().MachiningOrigin = {14, 0};  // pixel (150, 60)
  form().input.LocalOrigin = {-14, 0, r.localSet};  // pixel (50, 60)
  mainPage = r.page;
  form().RedrawAll(false);
  // the Y arrows: local shaft on the origin's column, machining shaft 4 right
  EXPECT_EQ(Pixel(50, 50) == Colour(jv::kColorYArrow), r.localMark);
  EXPECT_EQ(Pixel(154, 50) == Colour(jv::kColorYArrow), r.machiningMark);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageMarksTest, testing::ValuesIn(kPages),
                         [](const auto& i) { return std::string(i.param.name); });

// Whatever is erased in the screen colour cut what lay under it: once the
// event loop has run, the window shows what a full redraw shows. The marks
// and the page frame were once left cut until the next full redraw.
struct EraseRow {
  const char* name;
  int page;
  void (*erase)(TDrawForm&);
};

const EraseRow kErasers[] = {
    {"local_origin_switched_off", kCadPage,
     [](TDrawForm& f) {
       f.input.LocalOrigin = {0, 0, true};
       f.DrawLocalOrigin(true);
       f.input.LocalOrigin.set = false;
       f.DrawLocalOrigin(false);
     }},
    {"machining_origin_moved", kCamPage,
     [](TDrawForm& f) {
       f.DrawMachiningOrigin(false);
       jv::Cam().MachiningOrigin = {14, 7};
       f.DrawMachiningOrigin(true);
     }},
    {"page_frame_moved", kCadPage,
     [](TDrawForm& f) {
       f.DrawPageFrame(jv::kColorErase);
       f.drawing.Pages[0].OriginX = 3;
       f.DrawPageFrame(21);
     }},
    {"element_erased", kCadPage, [](TDrawForm& f) { f.DrawElement(1, jv::kColorErase); }},
};

class EraseTest : public DrawWindow, public testing::WithParamInterface<EraseRow> {};

TEST_P(EraseTest, WhatItCutIsDrawnAgain) {
  jv::Cam() = jv::CamState{};
  mainPage = GetParam().page;
  form().displaySettings.ShowPaperSize = true;
  // The page's frame runs along the first line; both lines cross the origins.
  jv::tgPage& page = form().drawing.Pages[0];
  page.OriginX = 0;
  page.OriginY = 0;
  jv::AddLineElement(form().drawing, 1, 0, 1, 0, 0, 20, 0);
  jv::AddLineElement(form().drawing, 4, 0, 1, 0, -10, 0, 10);
  form().RedrawAll(false);
  GetParam().erase(form());
  QApplication::processEvents();
  const QImage shown = form().surface.Window.copy();
  form().RedrawAll(false);
  EXPECT_TRUE(SameBits(shown, form().surface.Window));
}

INSTANTIATE_TEST_SUITE_P(Marks, EraseTest, testing::ValuesIn(kErasers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DrawWindow, DirectAndBackBitmapRedrawsGiveTheSamePicture) {
  CentreLine(1);
  jv::AddCircleElement(form().drawing, 4, 1, 2, 0, 0, 8, nullptr);
  gridDown = true;
  form().RedrawAll(true);
  const QImage direct = form().surface.Window.copy();
  form().surface.Window.fill(0xFF000000);
  form().RedrawAll(false);
  EXPECT_TRUE(SameBits(direct, form().surface.Window));
  EXPECT_GT(InkCount(direct, kScreen), 0);
}

TEST_F(DrawWindow, ElementsMadeWithThePainterAreDrawnAtOnce) {
  const int i = jv::AddLineElement(form().drawing, 7, 0, 1, -10, 0, 10, 0, form().Painter());
  EXPECT_EQ(form().drawing.Elements[i].OnScreen, 1);
  EXPECT_EQ(Pixel(100, 60), Colour(7));
}

TEST_F(DrawWindow, PaintingCopiesTheWindowImage) {
  CentreLine(1);
  form().RedrawAll(false);
  const QImage shown = form().grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(100, 60), Colour(1));
  EXPECT_EQ(shown.pixel(100, 30), kScreen);
}

TEST_F(DrawWindow, FirstShowingFramesThePageAndDrawsIt) {
  // New pages are A4 portrait unless the settings say otherwise: the empty
  // 212.5 x 299.5 mm sheet in a window of 198 x 119 pixels (55.44 x 33.32
  // mm): the height decides, at 98 %.
  form().displaySettings.ShowPaperSize = true;
  form().show();
  EXPECT_NEAR(form().view.ViewScale, 33.32 / 299.5 * 0.98, 1e-9);
  EXPECT_GT(InkCount(form().surface.Window, kScreen), 0);
  const double scale = form().view.ViewScale;
  form().hide();
  form().view.ViewScale = 2;
  form().show();  // later showings keep the view
  EXPECT_EQ(form().view.ViewScale, 2);
  EXPECT_NE(scale, 2);
}

TEST_F(DrawWindow, StartEventEmptiesTheHoleListAndRedraws) {
  jv::Cam().Holes = {{0, 1, 2}, {1, 3, 4}};
  CentreLine(1);
  form().ExecuteCommand(jv::kEventStart);
  EXPECT_TRUE(jv::Cam().Holes.empty());
  EXPECT_EQ(Pixel(100, 60), Colour(1));  // the page was drawn again
}

TEST_F(DrawWindow, ViewUndoRestoresTheViewAndRedraws) {
  CentreLine(1);
  form().viewHistory.PushView(form().view);
  form().view.ViewOffset = {500, 0};
  form().RedrawAll(false);
  EXPECT_EQ(Pixel(100, 60), kScreen);
  form().hooks.ViewUndo();
  EXPECT_EQ(form().view.ViewOffset, (jv::IPoint{0, 0}));
  EXPECT_EQ(Pixel(100, 60), Colour(1));
  form().hooks.ViewUndo();  // nothing left: a beep, the view stays
  EXPECT_EQ(ui.beeps, 1);
}

TEST_F(DrawWindow, ScaledSizesFollowTheSettingsAndThePageFactor) {
  // 2.5 mm arrows and font factor 1 at size factor 2.
  form().displaySettings.Dimensions.ArrowLen = 2.5;
  form().displaySettings.FontFac = 1;
  form().UpdateScaledSizes(2);
  EXPECT_DOUBLE_EQ(form().scaled.ScaledArrowLen, 5);
  EXPECT_DOUBLE_EQ(form().scaled.ScaledTextStep, 3.2);
  EXPECT_DOUBLE_EQ(form().scaled.ValueTextHeight, 3.2);
}

// A feed with the tool, colour 5, from (-20, 10) to (20, 10) (pixel row
// 24): plain, the tool shows only at its end; in the detailed display also
// at its start, left of x = -20 mm (pixel column 29).
TEST_F(DrawWindow, CamPageRedrawDrawsTheRecordedPathsInTheDetailedMode) {
  jv::Cam() = jv::CamState{};
  jv::tgCamStge stage;
  stage.StartX = -20, stage.StartY = 10, stage.EndX = 20, stage.EndY = 10;
  stage.Moves = {{101, 5, {-20, 10, 20, 10, 0, 3}}};
  jv::Cam().Stages = {stage};
  bool fine = false;
  form().host.ListedStages = [] { return std::vector<int>{0}; };
  form().host.FinePathButtonDown = [&fine] { return fine; };
  mainPage = kCamPage;
  auto inkLeftOfTheStart = [&] {
    int n = 0;
    for (int y = 14; y <= 34; ++y)
      for (int x = 10; x <= 24; ++x) n += IsInk(form().surface.Window, x, y, kScreen);
    return n;
  };
  form().RedrawAll(false);
  EXPECT_EQ(Pixel(100, 24), Colour(5));
  EXPECT_EQ(inkLeftOfTheStart(), 0);
  fine = true;
  form().RedrawAll(false);
  EXPECT_GT(inkLeftOfTheStart(), 0);
  jv::Cam() = jv::CamState{};
}

TEST_F(DrawWindow, ToolOutlineBandFollowsTheCursorThroughRedrawsAndEndsWithoutTrace) {
  jv::Cam().ToolDiameter = 8;
  CentreLine(1);
  form().RedrawAll(false);
  const QImage before = form().surface.Window.copy();
  form().ToolOutlinePreview(-10, 5, jv::kPreviewStart | jv::kPreviewDraw);
  EXPECT_EQ(form().input.PreviewKind, jv::kPreviewToolOutline);
  EXPECT_TRUE(SameBits(form().surface.Window, before)) << "nothing at the anchor itself";

  form().input.CurrentPoint = {10, -5};
  form().RedrawPreview(jv::kPreviewRemove | jv::kPreviewDraw);
  const QImage moved = form().surface.Window.copy();
  EXPECT_FALSE(SameBits(moved, before));
  form().RedrawAll(false);
  EXPECT_TRUE(SameBits(form().surface.Window, moved)) << "the band is drawn again after a redraw";

  form().EndPreview();
  EXPECT_EQ(form().input.PreviewKind, jv::kPreviewNone);
  EXPECT_TRUE(SameBits(form().surface.Window, before));
  jv::Cam() = jv::CamState{};
}

}  // namespace
