// The file dialogs with drawing preview, offscreen: their size and place,
// and the preview following the selection through the dialog's own signal.
#include "import/panel/cad_file_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QListView>
#include <QScreen>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "core/files/drawing_file.h"
#include "core/files/hand_bytes.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "import/panel/cad_panel.h"
#include "qt_test_application.h"
#include "tests/import/panel/jww_bytes.h"
#include "tests/pi.h"
#include "preview_test_support.h"
#include "temp_folder.h"

namespace {

std::filesystem::path Source(const std::string& relative) {
  const char* source = std::getenv("JORVAK_SOURCE");
  return std::filesystem::path(source ? source : ".") / relative;
}

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Makes the file the current one of the dialog's list, as a click does,
// once the dialog's file system model (which loads folders in the
// background) knows it; the dialog's own current-file signal then reaches
// the preview.
void Select(TCADOpenDialog& d, const std::filesystem::path& path) {
  const QString name = QString::fromStdString(path.string());
  auto* model = d.findChild<QFileSystemModel*>();
  auto* list = d.findChild<QListView*>(QStringLiteral("listView"));
  ASSERT_NE(model, nullptr);
  ASSERT_NE(list, nullptr);
  QElapsedTimer t;
  t.start();
  while (!model->index(name).isValid() && t.elapsed() < 60000) QApplication::processEvents();
  list->setCurrentIndex(model->index(name));
  QApplication::processEvents();
}

// Dialogs start narrower than the offscreen screen, which keeps a window
// wider than itself from its left edge.
constexpr int kStartWidth = 420, kStartHeight = 300;

int ShownWidth(QFileDialog& d) {
  d.resize(kStartWidth, kStartHeight);
  d.show();
  QApplication::processEvents();
  const int w = d.width();
  d.reject();
  return w;
}

TEST(CadFileDialogs, OpenWiderAndCentredWithTheirPreview) {
  TestApplication();
  QFileDialog plain;
  plain.setOption(QFileDialog::DontUseNativeDialog, true);
  const int plainWidth = ShownWidth(plain);
  for (bool save : {false, true}) {
    std::unique_ptr<TCADOpenDialog> d(save ? new TCADSaveDialog : new TCADOpenDialog);
    d->resize(kStartWidth, kStartHeight);
    d->show();
    QApplication::processEvents();
    ASSERT_NE(d->Preview(), nullptr);
    EXPECT_EQ(d->width(), plainWidth + TCADOpenDialog::kExtraWidth);
    EXPECT_EQ(d->Preview()->width(), TCADOpenDialog::kPreviewWidth);
    EXPECT_EQ(d->Preview()->Color, QColor(Qt::white));
    const QRect screen = d->screen()->geometry();
    EXPECT_EQ(d->x(), (screen.width() - d->width()) / 2);
    EXPECT_EQ(d->y(), (screen.height() - d->height()) / 2);
    d->reject();
    EXPECT_EQ(d->Preview(), nullptr);
  }
}

TEST(CadFileDialogs, PreviewFollowsTheSelectedFile) {
  TestApplication();
  TempFolder dir;
  const auto dxf = Bytes(Source("tests/import/panel/dxf/shapes.dxf"));
  ASSERT_FALSE(dxf.empty());
  Write(dir / "a.dxf", dxf);
  Write(dir / "B.DXF", dxf);
  Write(dir / "notes.txt", {'x'});
  std::filesystem::create_directory(dir / "sub");
  TCADOpenDialog d;
  d.setDirectory(QString::fromStdString(dir.path().string()));
  d.show();
  QApplication::processEvents();
  TCADPanel& preview = *d.Preview();
  Select(d, dir / "a.dxf");
  const int shapes = preview.RecordLength();
  EXPECT_GT(shapes, 0);
  preview.Clear();
  Select(d, dir / "B.DXF");  // the extension is compared in small letters
  EXPECT_EQ(preview.RecordLength(), shapes);
  // Neither another extension nor a folder replaces the preview.
  Select(d, dir / "notes.txt");
  EXPECT_EQ(preview.RecordLength(), shapes);
  d.PreviewFile(QString::fromStdString((dir / "sub").string()));
  EXPECT_EQ(preview.RecordLength(), shapes);
  d.reject();
}

TEST(CadFileDialogs, DamagedFilesCanBeBrowsed) {
  TestApplication();
  TempFolder dir;
  // A native drawing cut inside its last record.
  jv::Drawing drawing;
  jv::NewDrawing(drawing, "plan", {});
  jv::AddLineElement(drawing, 0, 0, 1, 0, 0, 10, 10);
  jv::AddLineElement(drawing, 0, 0, 1, 0, 0, 20, 10);
  auto jv1 = jv::DrawingFileBytes(drawing, jv::HeadFormat::Native);
  Write(dir / "whole.jv1", jv1);
  jv1.resize(jv1.size() - 8);
  Write(dir / "cut.jv1", jv1);
  // A JWW drawing cut inside a record.
  auto jww = Bytes(Source("tests/import/panel/jww/v420.jww"));
  ASSERT_FALSE(jww.empty());
  Write(dir / "whole.jww", jww);
  jww.resize(jww.size() - 3);
  Write(dir / "cut.jww", jww);
  // A QX4 drawing cut inside its third line.
  jv::test::Bytes qx4;
  qx4.zero(1154);
  for (int i = 1; i <= 3; ++i) qx4.le32(1).reals({0, 0, 10.0 * i, 0});
  qx4.b.resize(qx4.b.size() - 6);
  Write(dir / "cut.qx4", qx4.b);

  TCADOpenDialog d;
  d.setDirectory(QString::fromStdString(dir.path().string()));
  d.show();
  QApplication::processEvents();
  TCADPanel& preview = *d.Preview();
  const std::pair<const char*, int> rows[] = {
      {"whole.jv1", 2}, {"cut.jv1", 0}, {"whole.jww", -1}, {"cut.jww", 0}, {"cut.qx4", 2}};
  for (const auto& [name, records] : rows) {
    Select(d, dir / name);
    if (records < 0)
      EXPECT_GT(preview.RecordLength(), 0) << name;
    else
      EXPECT_EQ(preview.RecordLength(), records) << name;
    EXPECT_TRUE(d.isVisible()) << name;
  }
  d.reject();
}

// A balloon and its leader reach the preview of the drawing under the
// selection, and the preview draws them.
TEST(CadFileDialogs, PreviewShowsBalloons) {
  TestApplication();
  TempFolder dir;
  jv::Drawing drawing;
  jv::NewDrawing(drawing, "plan", {});
  jv::AddBalloonElement(drawing, 0, 1, 50, 50, 120, 20, 10, "7", 1, 0);
  Write(dir / "balloon.jv1", jv::DrawingFileBytes(drawing, jv::HeadFormat::Native));

  TCADOpenDialog d;
  d.setDirectory(QString::fromStdString(dir.path().string()));
  d.show();
  QApplication::processEvents();
  TCADPanel& preview = *d.Preview();
  Select(d, dir / "balloon.jv1");
  EXPECT_EQ(preview_test::Kinds(preview), std::vector<TEntitie>{TEntitie::etBaln});
  const QImage shown = preview.grab().toImage();
  const QRgb background = shown.pixel(1, 1);
  int drawn = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) drawn += shown.pixel(x, y) != background;
  EXPECT_GT(drawn, 20);
  d.reject();
}

// JWW circle solids in the preview of the drawing under the selection:
// each filled where it fills and nowhere else (a ring's hole, the far side
// of a segment's chord, the rest of a sector's disc left bare).
TEST(CadFileDialogs, PreviewFillsCircleSolids) {
  TestApplication();
  TempFolder dir;
  jwwtest::Bytes b = jwwtest::Header(600);
  jwwtest::ClassTags tags;
  const std::array<double, 8> solids[] = {
      {0, 0, 20, 1, 0, 0, 2 * kPi, 100},            // the whole disc
      {60, 0, 20, 1, 0, 0, 2 * kPi, 0.5},           // a ring, its hole half the radius
      {120, 0, 20, 1, 0, kPi / 4, kPi / 2, -1},     // the segment above the chord at y 14.1
      {180, 0, 20, 1, 0, 0, kPi / 2, 0},            // a quarter sector
      {240, 0, 20, 0.3, kPi / 2, 0, 2 * kPi, 100},  // an ellipse standing upright, 6 wide
  };
  b.u16(std::size(solids));
  for (const auto& values : solids) {
    tags.tag(b, "CDataSolid");
    b.head(600, 101, 1, 0, 0);
    for (double v : values) b.f64(v);
  }
  b.u16(0);
  Write(dir / "solids.jww", b.b);

  TCADOpenDialog d;
  d.setDirectory(QString::fromStdString(dir.path().string()));
  d.show();
  QApplication::processEvents();
  TCADPanel& preview = *d.Preview();
  Select(d, dir / "solids.jww");
  ASSERT_EQ(preview.RecordLength(), 5);
  const QImage& shown = preview.Picture();
  double cx, cy;
  preview.DispPos(0, 0, cx, cy);
  // The fill's colour, at the whole disc's centre; the grid has its own.
  const QRgb fill = shown.pixel(static_cast<int>(cx), static_cast<int>(cy));
  ASSERT_NE(fill, shown.pixel(1, 1));
  const struct {
    double x, y;
    bool filled;
  } points[] = {{0, 0, true},    {0, 25, false},  {60, 0, false},  {60, 15, true},   {120, 18, true},
                {120, 10, false}, {185, 5, true}, {175, -5, false}, {240, 15, true}, {250, 0, false}};
  for (const auto& p : points) {
    double px, py;
    preview.DispPos(p.x, p.y, px, py);
    EXPECT_EQ(shown.pixel(static_cast<int>(px), static_cast<int>(py)) == fill, p.filled) << p.x << "," << p.y;
  }
  d.reject();
}

}  // namespace
