// The panel's view: pixels and drawing points, zooming by the wheel and by
// scale, fitting to the records, and what the panel's picture shows.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QMenu>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "import/panel/cad_panel.h"
#include "import/panel/panel_geometry_routines.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "tests/file_size_limit.h"
#include "tests/temp_folder.h"
#include "tests/pi.h"

namespace {

TEST(PanelView, AtScaleOneTwentyEightMillimetresAreAHundredPixels) {
  TPanelView v;
  v.SetClientSize(300, 200, 1);
  double x1, y1, x2, y2;
  v.DispPos(0, 0, x1, y1);
  v.DispPos(28, 0, x2, y2);
  EXPECT_EQ(x2 - x1, 100);
  EXPECT_EQ(y1, 102);  // the centre sits two pixels below the middle
  v.OffsetX = 7, v.OffsetY = -3, v.Scale = 2.5;
  for (auto [x, y] : {std::pair{1.234, -5.678}, {100.0, 33.3}, {-0.01, 0.02}}) {
    double px, py, bx, by;
    v.DispPos(x, y, px, py);
    v.RealPos(static_cast<int32_t>(px), static_cast<int32_t>(py), bx, by);
    const double halfPixel = 0.5 / v.PixelsPerUnit();
    EXPECT_LE(std::fabs(bx - x), halfPixel);
    EXPECT_LE(std::fabs(by - y), halfPixel);
  }
  double gx, gy;
  v.Scale = 1, v.OffsetX = v.OffsetY = 0, v.GridPitch = 10;
  v.GridPos(150 + 50, 102 - 50, gx, gy);  // 14 mm right and up: the nearer grid line is 10
  EXPECT_EQ(gx, 10);
  EXPECT_EQ(gy, 10);
}

TEST(PanelView, ScaleOutOfRangeBeepsAndKeepsTheView) {
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  TPanelView v;
  v.SetClientSize(300, 200, 1);
  EXPECT_FALSE(v.ScaleCalc(20000));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(v.Scale, 1);
  // In range: the point under the centre stays there.
  v.OffsetX = 40, v.OffsetY = -20;
  double x0, y0, x1, y1;
  v.RealPos(v.CentreX, v.CentreY, x0, y0);
  EXPECT_TRUE(v.ScaleCalc(3));
  v.RealPos(v.CentreX, v.CentreY, x1, y1);
  EXPECT_NEAR(x1, x0, 0.5 / v.PixelsPerUnit());
  EXPECT_NEAR(y1, y0, 0.5 / v.PixelsPerUnit());
  EXPECT_EQ(ui.beeps, 1);
}

class PanelFit : public testing::Test {
 protected:
  void SetUp() override { store.SetClientSize(302, 202, 1); }  // 298 × 198 pixels inside the bevel
  struct Store : TPanelStore, TPanelView {
    void Fit() {
      AutoScale(RecordRuns());
    }
  } store;
};

TEST_F(PanelFit, AnArcAddsTheAxisExtremesItPasses) {
  store.AddArc(0, 0, 10, 80 * kPi / 180, 100 * kPi / 180, 0, 1, 1, "0");
  store.Fit();
  // The box runs from y = 10 sin 80° up to the top point y = 10.
  const double dx = 20 * std::cos(80 * kPi / 180), dy = 10 - 10 * std::sin(80 * kPi / 180);
  const double w = 298 * 0.28, h = 198 * 0.28;
  const double s = (dy / h >= dx / w ? h / dy : w / dx) * 0.95;
  EXPECT_NEAR(store.Scale, s, 1e-12);
  EXPECT_EQ(store.OffsetY, RoundHalfAway((10 * std::sin(80 * kPi / 180) + dy / 2) * s / 0.28 - 2));
}

// Records and points lie in blocks: the fit reaches the last one.
TEST_F(PanelFit, TakesRecordsBeyondTheFirstBlock) {
  const int n = static_cast<int>(TPanelSlots<TDrawBase>::kBlock) + 1;
  for (int i = 0; i < n; ++i) store.AddLine(0, 0, 1, 1, 0, 1, 1, "0");
  store.AddLine(0, 0, 1000, 1000, 0, 1, 1, "0");
  store.Fit();
  const double s = 198 * 0.28 / 1000 * 0.95;  // the height decides
  EXPECT_NEAR(store.Scale, s, 1e-12);
  EXPECT_EQ(store.OffsetY, RoundHalfAway(500 * s / 0.28 - 2));
}

// What lies outside the outline is drawn too: a dimension below it and an
// arrow beside it widen the fit.
TEST_F(PanelFit, DimensionsAndArrowsOutsideTheOutlineAreFittedIn) {
  store.AddLine(0, 0, 100, 0, 0, 1, 1, "0");
  store.AddLine(0, 0, 0, 50, 0, 1, 1, "0");
  store.AddDim(50, -30, 0, 0, 100, 0, 0, 6, 6, 1, "100", "0");
  store.AddSecAr1(100, 50, 200, 50, 6, 1, "0");
  store.Fit();
  const double w = 298 * 0.28, h = 198 * 0.28, dx = 200, dy = 80;
  const double s = (dy / h >= dx / w ? h / dy : w / dx) * 0.95;
  EXPECT_NEAR(store.Scale, s, 1e-12);
  EXPECT_EQ(store.OffsetX, RoundHalfAway(-100 * s / 0.28));
  EXPECT_EQ(store.OffsetY, RoundHalfAway(10 * s / 0.28 - 2));
}

TEST_F(PanelFit, ASinglePointLikeTextKeepsTheScaleAndCentresOnIt) {
  store.Scale = 2;
  store.AddText(28, 14, 0, 0, 1, "A", "0");  // height 0: no extent at all
  store.Fit();
  EXPECT_EQ(store.Scale, 2);
  EXPECT_EQ(store.OffsetX, -200);
  EXPECT_EQ(store.OffsetY, 98);
  double px, py;
  store.DispPos(28, 14, px, py);
  EXPECT_EQ(px, store.CentreX);
}

TEST_F(PanelFit, ALineFillsNinetyFivePercentOfTheWidth) {
  store.AddLine(1000, 1000, 1028, 1000, 0, 1, 1, "0");
  store.AddLine(1000, 1000, 1000, 1001, 0, 1, 1, "0");
  store.Fit();
  EXPECT_NEAR(store.Scale, 298 * 0.28 / 28 * 0.95, 1e-12);
  double px1, py, px2;
  store.DispPos(1000, 1000, px1, py);
  store.DispPos(1028, 1000, px2, py);
  EXPECT_NEAR(px2 - px1, 298 * 0.95, 1);
  EXPECT_NEAR((px1 + px2) / 2, store.CentreX, 1);
}

// ---- the panel widget ---------------------------------------------------------

int CountPixels(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}

void SendWheel(TCADPanel& panel, QPoint at, int delta) {
  QWheelEvent event(QPointF(at), QPointF(panel.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&panel, &event);
}

class PanelWidget : public testing::Test {
 protected:
  void Show(int width, int height) {
    panel.resize(width, height);
    panel.show();
  }
  bool app_ = (TestApplication(), true);  // before the panel
  TCADPanel panel;
};

TEST_F(PanelWidget, TheWheelZoomsOnEverySecondNotificationAboutTheMouse) {
  Show(300, 200);
  int events = 0;
  panel.OnMouseWheel = [&](int, QPoint) { return ++events, true; };
  const QPoint mouse(60, 40);
  double x0, y0;
  panel.RealPos(mouse.x(), mouse.y(), x0, y0);
  SendWheel(panel, mouse, 120);
  EXPECT_EQ(panel.Scale, 1);
  SendWheel(panel, mouse, 120);
  EXPECT_DOUBLE_EQ(panel.Scale, 1.5);
  double x1, y1;
  panel.RealPos(mouse.x(), mouse.y(), x1, y1);
  EXPECT_NEAR(x1, x0, 0.5 / panel.PixelsPerUnit());
  EXPECT_NEAR(y1, y0, 0.5 / panel.PixelsPerUnit());
  SendWheel(panel, mouse, -120);
  EXPECT_DOUBLE_EQ(panel.Scale, 1.5);
  SendWheel(panel, mouse, -120);
  EXPECT_DOUBLE_EQ(panel.Scale, 1);
  // Outside the panel the armed wheel stays armed.
  SendWheel(panel, mouse, 120);
  SendWheel(panel, QPoint(500, 40), 120);
  EXPECT_EQ(panel.Scale, 1);
  SendWheel(panel, mouse, 120);
  EXPECT_DOUBLE_EQ(panel.Scale, 1.5);
  EXPECT_EQ(events, 6);  // every notification but the one outside
}

void SendMouse(TCADPanel& panel, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(panel.mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&panel, &event);
}

TEST_F(PanelWidget, TheMiddleButtonPansAndTheHintShowsThePosition) {
  Show(300, 200);
  SendMouse(panel, QEvent::MouseMove, QPoint(150 + 50, 102), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(panel.toolTip(), "X14.00 Y0.00");
  SendMouse(panel, QEvent::MouseButtonPress, QPoint(10, 10), Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(panel.cursor().shape(), Qt::SizeAllCursor);
  SendMouse(panel, QEvent::MouseMove, QPoint(30, 20), Qt::NoButton, Qt::MiddleButton);
  SendMouse(panel, QEvent::MouseMove, QPoint(35, 20), Qt::NoButton, Qt::MiddleButton);
  EXPECT_EQ(panel.OffsetX, 25);
  EXPECT_EQ(panel.OffsetY, 10);
  SendMouse(panel, QEvent::MouseButtonRelease, QPoint(35, 20), Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(panel.cursor().shape(), Qt::ArrowCursor);
  SendMouse(panel, QEvent::MouseMove, QPoint(60, 20), Qt::NoButton, Qt::MiddleButton);
  EXPECT_EQ(panel.OffsetX, 25);  // the drag ended with the button

  // Without mouse actions nothing pans or zooms.
  panel.MouseAction = false;
  SendMouse(panel, QEvent::MouseButtonPress, QPoint(10, 10), Qt::MiddleButton, Qt::MiddleButton);
  SendMouse(panel, QEvent::MouseMove, QPoint(30, 20), Qt::NoButton, Qt::MiddleButton);
  SendWheel(panel, QPoint(60, 40), 120);
  SendWheel(panel, QPoint(60, 40), 120);
  EXPECT_EQ(panel.OffsetX, 25);
  EXPECT_EQ(panel.Scale, 1);
}

TEST_F(PanelWidget, ThePopupItemFitsAFarLineIntoThePicture) {
  panel.AddLine(1000, 1000, 1028, 1000, 0, 1, 2, "0");  // red
  Show(300, 200);
  const QRgb red = qRgb(255, 0, 0);
  ASSERT_EQ(panel.Picture().size(), QSize(300, 200));
  EXPECT_EQ(CountPixels(panel.Picture(), red), 0);
  panel.PopupMenu->findChild<QAction*>("PopUpMenuItem0")->trigger();
  EXPECT_GT(CountPixels(panel.Picture(), red), 250);
  // The grid is there too, in its colour, and the background around it.
  EXPECT_GT(CountPixels(panel.Picture(), qRgb(192, 192, 192)), 100);
  EXPECT_EQ(panel.Picture().pixel(1, 1), qRgb(240, 240, 240));
}

TEST_F(PanelWidget, EveryKindOfRecordReachesThePicture) {
  panel.ShowGrid = false;
  panel.Color = QColor(255, 255, 128);  // no pen is near it, so white keeps its own colour
  EXPECT_EQ(TCADPanel::GetRGB(9), QColor(192, 0, 128));
  EXPECT_EQ(TCADPanel::GetRGB(0), QColor(0, 0, 0));
  EXPECT_EQ(TCADPanel::GetRGB(17), QColor(0, 0, 0));
  // One colour per kind, so that each kind's pixels can be found.
  panel.AddPoint(0, 0, 2, "0");
  panel.AddLine(0, -5, 50, -5, 0, 1, 3, "0");
  panel.AddCircle(20, 20, 5, 1, 1, 4, "0");
  panel.AddArc(40, 20, 5, 0, kPi, 2, 1, 5, "0");
  panel.AddElps(60, 20, 0.3, 8, 4, 0, 2 * kPi, 3, 1, 6, "0");
  panel.AddSolid(0, 30, 5, 30, 5, 35, 0, 35, 7, "0");
  panel.AddHatch({{10, 30}, {15, 30}, {15, 35}, {10, 35}}, 8, "0");
  panel.AddSpline({{20, 30}, {25, 35}, {30, 30}, {35, 35}}, false, 4, 1, 9, "0");
  panel.AddDim(60, 45, 50, 35, 70, 35, kPi / 2, 6, 6, 10, "20", "0");
  panel.AddDimPie(0, 60, 0, 60, 5, 9, 9, 11, "10", "0");
  panel.AddDimR(30, 60, 20, 60, 5, 0, 6, 12, "R5", "0");
  panel.AddDimRin(45, 60, 50, 60, 5, 0, 6, 13, "R5", "0");
  panel.AddDimAngl(70, 60, 60, 50, 0, 1.2, 0, 0, 6, 6, 14, "30", "0");
  panel.AddDimCf(90, 10, 80, 0, 85, 5, 6, 15, "C5", "0");
  panel.AddText(80, 30, 0, 4, 16, "AB", "0");
  panel.AddTxArrow(90, 40, 80, 45, 6, 1, "TX", "0");
  panel.AddSecAr1(90, 50, 80, 55, 11, 1, "0");
  panel.AddSecAr2(90, 60, 80, 65, 85, 65, 9, 1, "0");
  panel.AddSecAr3(90, 70, 80, 75, 85, 75, 88, 72, 10, 1, "0");
  panel.AddBaln(100, 60, 95, 40, 5, 4, 1, "12", "0");
  Show(400, 300);
  panel.AutoScaleToPaint();
  const QImage image = panel.Picture().convertToFormat(QImage::Format_RGB32);
  for (int color = 2; color <= 16; ++color)
    EXPECT_GT(CountPixels(image, TCADPanel::GetRGB(static_cast<uint8_t>(color)).rgb()), 0) << color;
}

// A pen of the pane's own colour would leave the picture empty (DXF colour
// 7 is white): it draws in the opposite colour.
TEST_F(PanelWidget, APenOfTheBackgroundsColourStillShows) {
  struct Row {
    QColor background;
    uint8_t pen;
    QRgb expected;
  };
  const Row rows[] = {{Qt::white, 8, qRgb(0, 0, 0)}, {Qt::black, 1, qRgb(255, 255, 255)}};
  Show(200, 120);
  for (const Row& r : rows) {
    panel.Clear();
    panel.Color = r.background;
    panel.AddLine(0, 0, 50, 0, 0, 1, r.pen, "0");
    panel.AddLine(0, 0, 0, 20, 0, 1, r.pen, "0");
    panel.AutoScaleToPaint();
    EXPECT_GT(CountPixels(panel.Picture().convertToFormat(QImage::Format_RGB32), r.expected), 50)
        << int(r.pen);
  }
}

TEST_F(PanelWidget, ThePictureIsSavedAsABitmap) {
  TempFolder folder;
  panel.AddCircle(0, 0, 5, 0, 1, 4, "0");
  Show(120, 80);
  const auto file = (folder.path() / "panel.bmp").string();
  // Under a file-size limit the bitmap is not written, and the older file
  // stays whole; it was cut at the limit.
  {
    std::ofstream(file, std::ios::binary) << "older";
    const FileSizeLimit limit(4096);
    EXPECT_FALSE(panel.SaveToBmp(file));
  }
  EXPECT_EQ(std::filesystem::file_size(file), 5u);
  ASSERT_TRUE(panel.SaveToBmp(file));
  QImage saved(QString::fromStdString(file), "BMP");
  ASSERT_EQ(saved.size(), QSize(120, 80));
  EXPECT_GT(CountPixels(saved.convertToFormat(QImage::Format_RGB32), qRgb(0, 0, 255)), 20);
  panel.SaveToClipBord();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(120, 80));
  EXPECT_GT(CountPixels(copied.convertToFormat(QImage::Format_RGB32), qRgb(0, 0, 255)), 20);
}

}  // namespace
