// Bitmaps and JPEG files into 24-bit images; damaged and oversized files
// give a null image, never a crash or a huge allocation.
#include "platform/images/image_files.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstdlib>

#include "image_fixtures.h"
#include "temp_folder.h"

namespace {

using namespace image_fixtures;

QImage ReadBytes(const std::string& bytes, const char* name = "image.bin") {
  TempFolder temp("jv_images");
  temp.Write(name, bytes);
  return jv::ReadRgbImageFile(temp.File(name));
}

int Grey(const QImage& image, int x, int y) {
  const uint8_t* p = image.constScanLine(y) + 3 * x;
  return (p[0] + p[1] + p[2]) / 3;
}

TEST(ImageFiles, RgbJpegKeepsSizeAndPixels) {
  const QImage image = ReadBytes(GreyJpeg(120, 100, RectangleGrey), "rect.jpg");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.format(), QImage::Format_RGB888);
  EXPECT_EQ(image.size(), QSize(120, 100));
  EXPECT_LT(Grey(image, 50, 40), 10);
  EXPECT_GT(Grey(image, 5, 5), 245);
}

TEST(ImageFiles, GreyAndCmykJpegsBecomeRgb) {
  const QImage grey = jv::DecodeJpeg(
      [] {
        static const std::string b = JpegBytes(16, 16, 1, [](int x, int, uint8_t* p) { p[0] = x < 8 ? 0 : 255; });
        return std::span(reinterpret_cast<const uint8_t*>(b.data()), b.size());
      }());
  ASSERT_FALSE(grey.isNull());
  EXPECT_EQ(grey.format(), QImage::Format_RGB888);
  const uint8_t* dark = grey.constScanLine(4) + 3 * 2;
  EXPECT_LT(dark[0], 10);
  EXPECT_EQ(dark[0], dark[1]);
  EXPECT_EQ(dark[1], dark[2]);

  // Adobe CMYK stores its inks inverted: 255 is no ink.
  const std::string cmyk = JpegBytes(16, 16, 4, [](int x, int, uint8_t* p) {
    p[0] = x < 8 ? 0 : 255;  // full cyan on the left
    p[1] = p[2] = p[3] = 255;
  });
  const QImage rgb = jv::DecodeJpeg(std::span(reinterpret_cast<const uint8_t*>(cmyk.data()), cmyk.size()));
  ASSERT_FALSE(rgb.isNull());
  const uint8_t* cyan = rgb.constScanLine(8) + 3 * 2;
  const uint8_t* white = rgb.constScanLine(8) + 3 * 13;
  EXPECT_LT(cyan[0], 20);
  EXPECT_GT(cyan[1], 235);
  EXPECT_GT(cyan[2], 235);
  EXPECT_GT(white[0], 235);
}

TEST(ImageFiles, BitmapReadsRowsBottomUp) {
  const QImage image = ReadBytes(BitmapBytes(5, 3, [](int x, int y) { return x == 1 && y == 0 ? 0 : 200; }), "a.bmp");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(5, 3));
  EXPECT_EQ(Grey(image, 1, 0), 0);
  EXPECT_EQ(Grey(image, 1, 2), 200);
}

TEST(ImageFiles, DamagedOrOversizedFilesGiveNothing) {
  const std::string jpeg = GreyJpeg(120, 100, RectangleGrey);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated_jpeg", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg_head_only", jpeg.substr(0, 3)},
      {"not_an_image", "This is a text file, not a picture.\r\n"},
      {"empty", ""},
      {"huge_bitmap", BitmapHead(100000, 100000)},
      {"wide_jpeg", JpegBytes(20000, 1, 1, [](int, int, uint8_t* p) { *p = 0; })},
      {"bitmap_without_pixels", BitmapHead(40, 40)},
  };
  for (const Case& c : cases) EXPECT_TRUE(ReadBytes(c.bytes).isNull()) << c.name;
  EXPECT_TRUE(jv::ReadRgbImageFile("/nonexistent/image.bmp").isNull());
}

}  // namespace

namespace {

QImage ReadAny(const std::string& bytes, bool* monochrome = nullptr) {
  TempFolder temp("jv_images_any");
  temp.Write("image.bin", bytes);
  return jv::ReadImageFile(temp.File("image.bin"), monochrome);
}

TEST(ImageFiles, AnyFormatReadsByContentWithinThePixelBound) {
  QImage png(3, 2, QImage::Format_RGB32);
  png.fill(qRgb(10, 20, 30));
  png.setPixel(2, 1, qRgb(200, 0, 0));
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(png.save(&buffer, "PNG"));
  }
  bool monochrome = true;
  const QImage read = ReadAny(bytes.toStdString(), &monochrome);
  ASSERT_EQ(read.size(), QSize(3, 2));
  EXPECT_EQ(read.format(), QImage::Format_ARGB32);
  EXPECT_EQ(read.pixel(2, 1), qRgb(200, 0, 0));
  EXPECT_FALSE(monochrome);

  // 200 million pixels declared: refused before anything is decoded.
  EXPECT_TRUE(ReadAny(BitmapHead(20000, 10000)).isNull());
  EXPECT_TRUE(ReadAny(bytes.left(bytes.size() / 2).toStdString()).isNull());
  EXPECT_TRUE(ReadAny("not a picture").isNull());
  EXPECT_TRUE(jv::ReadImageFile("/nonexistent/image.png").isNull());
}

}  // namespace
