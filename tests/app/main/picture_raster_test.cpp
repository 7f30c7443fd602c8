// Raster images of an engine picture: the definition reads its file, the
// image entity shows it over its frame in the picture's drawing and in
// the bitmap and metafile copies; without a readable file the frame
// stands for it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/main/picture_copies.h"
#include "app/print/emf_writer.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/images/image_files.h"
#include "platform/ui/recording_ui_services.h"

namespace {

namespace fs = std::filesystem;
using namespace jv::dwg;

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kYellow = qRgb(255, 255, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Four pixels: red, green on the top row; blue, yellow below.
QImage Squares() {
  QImage image(2, 2, QImage::Format_RGB32);
  image.setPixel(0, 0, kRed);
  image.setPixel(1, 0, kGreen);
  image.setPixel(0, 1, kBlue);
  image.setPixel(1, 1, kYellow);
  return image;
}

// The picture's drawing on a painter, rasters placed by Qt's own
// four-corner mapping.
class RasterCanvas : public TGraphicCanvas {
 public:
  explicit RasterCanvas(QPainter& p) : p_(p) {}
  void Polyline(const TPoint* pts, size_t n, uint32_t color) override {
    QPolygon line;
    for (size_t i = 0; i < n; ++i) line << QPoint(pts[i].X, pts[i].Y);
    p_.setPen(QPen(QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)), 0));
    p_.drawPolyline(line);
  }
  void PolyPolygon(const TPoint*, const int*, size_t, uint32_t, TFillRule) override {}
  bool StretchRaster(const TPoint c[3], int w, int h, const uint32_t* pixels) override {
    ++rasters;
    const QImage image(reinterpret_cast<const uchar*>(pixels), w, h, w * 4, QImage::Format_ARGB32);
    QTransform t;
    QPolygonF from;
    from << QPointF(0, 0) << QPointF(w, 0) << QPointF(w, h) << QPointF(0, h);
    QPolygonF to;
    to << QPointF(c[0].X, c[0].Y) << QPointF(c[1].X, c[1].Y)
       << QPointF(c[1].X + c[2].X - c[0].X, c[1].Y + c[2].Y - c[0].Y) << QPointF(c[2].X, c[2].Y);
    EXPECT_TRUE(QTransform::quadToQuad(from, to, t));
    p_.save();
    p_.setTransform(t);
    p_.drawImage(QPoint(0, 0), image);
    p_.restore();
    return true;
  }
  int rasters = 0;

 private:
  QPainter& p_;
};

std::uint32_t U32At(const std::vector<std::uint8_t>& b, size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// What the drawing's image definition names, and what lies in its folder.
enum class FileIs { Beside, ElsewhereByBareName, Missing, Damaged };

struct RasterCase {
  const char* name;
  FileIs file;
  double ux, uy, vx, vy;  // one pixel along the image's X and Y
  // The colours seen in the copy's quadrants: top-left, top-right,
  // bottom-left, bottom-right; white where only the frame is drawn.
  QRgb seen[4];
};
void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }

class PictureRasterTest : public testing::TestWithParam<RasterCase> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("jorvak_picture_raster_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    saved_ = RasterReader();
    jv::InstallPictureRasterReader();
  }
  void TearDown() override {
    RasterReader() = saved_;
    fs::remove_all(folder_);
  }
  std::unique_ptr<TcdDXFImage> Load(const RasterCase& c) {
    std::string named = "squares.png";
    switch (c.file) {
      case FileIs::Beside: Squares().save(QString::fromStdString((folder_ / named).string()), "PNG"); break;
      case FileIs::ElsewhereByBareName:
        Squares().save(QString::fromStdString((folder_ / named).string()), "PNG");
        named = (folder_ / "gone" / named).string();
        break;
      case FileIs::Missing: break;
      case FileIs::Damaged: std::ofstream(folder_ / named, std::ios::binary) << "\x89PNG\r\n\x1a\n broken"; break;
    }
    const fs::path file = folder_ / "image.dxf";
    std::ofstream(file, std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n0\nIMAGE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n" << c.ux << "\n21\n" << c.uy
        << "\n31\n0\n12\n" << c.vx << "\n22\n" << c.vy << "\n32\n0\n13\n2\n23\n2\n340\n2A\n"
        << "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nIMAGEDEF\n5\n2A\n1\n" << named << "\n0\nENDSEC\n0\nEOF\n";
    return LoadPicture(file.string());
  }

  jv::RecordingUiServices ui_;
  jv::ScopedUi scope_{ui_};
  fs::path folder_;
  TcdRasterReader saved_;
};

TEST_P(PictureRasterTest, ImageShowsItsPictureOrItsFrame) {
  const RasterCase& c = GetParam();
  std::unique_ptr<TcdDXFImage> picture = Load(c);
  ASSERT_TRUE(picture);
  const bool shown = c.seen[0] != kWhite;

  QImage copy(200, 200, QImage::Format_RGB32);
  jv::AssignPictureToImage(*picture, copy);
  ASSERT_EQ(copy.size(), QSize(200, 200));
  const QPoint quadrants[4] = {{50, 50}, {150, 50}, {50, 150}, {150, 150}};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(copy.pixel(quadrants[i]), c.seen[i]) << "quadrant " << i;
  // Without a picture the frame is drawn: lines near the copy's edges.
  if (!shown) {
    int drawn = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) drawn += copy.pixel(x, y) != kWhite;
    EXPECT_GT(drawn, 0);
  }

  // The bitmap copy is the picture's own drawing.
  QImage own(copy.size(), QImage::Format_RGB32);
  own.fill(Qt::white);
  {
    QPainter p(&own);
    RasterCanvas on(p);
    picture->StretchDraw(on, {0, 0, own.width(), own.height()});
    EXPECT_EQ(on.rasters, shown ? 1 : 0);
  }
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) ASSERT_EQ(copy.pixel(x, y), own.pixel(x, y)) << x << "," << y;

  // The metafile holds one bitmap record for a shown picture, square to the
  // page or on its turned corners, and the frame's lines otherwise.
  const std::vector<std::uint8_t> emf = jv::PictureMetafile(*picture, 200, 200);
  int bitmaps = 0, lines = 0;
  for (size_t pos = 0; pos + 8 <= emf.size();) {
    const std::uint32_t type = U32At(emf, pos), size = U32At(emf, pos + 4);
    ASSERT_GE(size, 8u);
    ASSERT_LE(pos + size, emf.size());
    lines += type == jv::kEmrLineTo;
    if (type == jv::kEmrStretchDIBits || type == jv::kEmrPlgBlt) {
      ++bitmaps;
      const bool square = type == jv::kEmrStretchDIBits;
      EXPECT_EQ(square, c.uy == 0 && c.vx == 0);
      const size_t bmi = pos + U32At(emf, pos + (square ? 48 : 96));
      EXPECT_EQ(U32At(emf, bmi), 40u);
      EXPECT_EQ(U32At(emf, bmi + 4), 2u);  // width
      EXPECT_EQ(U32At(emf, bmi + 8), 2u);  // height, rows bottom first
      const size_t bits = pos + U32At(emf, pos + (square ? 56 : 104));
      EXPECT_EQ(U32At(emf, bits) & 0xFFFFFF, kBlue & 0xFFFFFF);  // first stored: the bottom row
      EXPECT_EQ(U32At(emf, bits + 12) & 0xFFFFFF, kGreen & 0xFFFFFF);  // last: the top row's right
    }
    pos += size;
  }
  EXPECT_EQ(bitmaps, shown ? 1 : 0);
  EXPECT_EQ(lines > 0, !shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureRasterTest,
    testing::Values(
        RasterCase{"PictureBesideTheDrawing", FileIs::Beside, 5, 0, 0, 5, {kRed, kGreen, kBlue, kYellow}},
        RasterCase{"AbsentFolderFallsBackToTheDrawingsFolder", FileIs::ElsewhereByBareName, 5, 0, 0, 5,
                   {kRed, kGreen, kBlue, kYellow}},
        // Turned a quarter left: the picture's X runs up the page.
        RasterCase{"TurnedPicture", FileIs::Beside, 0, 5, -5, 0, {kGreen, kYellow, kRed, kBlue}},
        RasterCase{"MissingFileLeavesTheFrame", FileIs::Missing, 5, 0, 0, 5, {kWhite, kWhite, kWhite, kWhite}},
        RasterCase{"DamagedFileLeavesTheFrame", FileIs::Damaged, 5, 0, 0, 5, {kWhite, kWhite, kWhite, kWhite}}),
    [](const auto& i) { return std::string(i.param.name); });

// A picture of one bit per pixel is told monochrome.
TEST(PictureRasterDefinition, OneBitPictureIsMonochrome) {
  const fs::path folder = fs::temp_directory_path() / ("jorvak_raster_def_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  QImage mono(3, 1, QImage::Format_Mono);
  mono.setColor(0, kWhite);
  mono.setColor(1, qRgb(0, 0, 0));
  mono.fill(0);
  mono.setPixel(1, 0, 1);
  ASSERT_TRUE(mono.save(QString::fromStdString((folder / "mono.png").string()), "PNG"));
  const TcdRasterReader saved = RasterReader();
  jv::InstallPictureRasterReader();

  TcdDXFConverter conv;
  conv.Folder = folder.string();
  TcdDXFImageDef def;
  def.FileName = "mono.png";
  def.Loaded(&conv);
  RasterReader() = saved;
  fs::remove_all(folder);
  ASSERT_FALSE(def.Picture->Empty());
  EXPECT_EQ(def.Picture->Width, 3);
  EXPECT_TRUE(def.Picture->Monochrome);
  EXPECT_EQ(def.Picture->Pixels[1] & 0xFFFFFF, 0u);
  EXPECT_EQ(def.Picture->Pixels[0] & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
