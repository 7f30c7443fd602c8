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

jv::RgbImageRead ReadWhole(const std::string& bytes) {
  TempFolder temp("jv_images_read");
  temp.Write("image.bin", bytes);
  return jv::ReadRgbImage(temp.File("image.bin"));
}

// Files that hold fewer pixels than they declare are damaged, however
// much of the picture Qt or libjpeg would make up; the intact files read.
TEST(ImageFiles, PixelsMissingFromTheFileAreDamage) {
  const std::string mono = MonochromeBitmap(200, 150);
  const std::string rgb = BitmapBytes(120, 100, RectangleGrey);
  const std::string jpeg = GreyJpeg(120, 100, [](int x, int y) { return (x * 7 + y * 13) % 256; });
  // Ones past the longest code of the tables, in the middle of the scan.
  std::string badCode = jpeg;
  size_t at = badCode.size() / 2;
  while (uint8_t(badCode[at - 1]) == 0xFF) ++at;
  for (size_t i = 0; i < 16; i += 2) badCode.replace(at + i, 2, "\xFF\x00", 2);
  // Fourteen bytes taken out of the scan where it then decodes out of step
  // and ends with bytes to spare (elsewhere in this picture of repeating
  // rows the decoder cannot tell, or meets a bad code or the end early).
  std::string shortScan = jpeg;
  shortScan.erase(4601, 14);
  const struct {
    const char* name;
    std::string bytes;
    bool damaged;
  } cases[] = {
      {"1-bit bitmap", mono, false},
      {"1-bit bitmap cut to 65 bytes", mono.substr(0, 65), true},
      {"1-bit bitmap without the last row's padding", mono.substr(0, mono.size() - 3), false},
      {"1-bit bitmap short by a pixel byte", mono.substr(0, mono.size() - 4), true},
      {"24-bit bitmap", rgb, false},
      {"24-bit bitmap cut in its rows", rgb.substr(0, rgb.size() / 2), true},
      {"jpeg", jpeg, false},
      {"jpeg whose scan ends early", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9", true},
      {"jpeg declaring 4000 x 4000", WithFrameSize(jpeg, 4000, 4000), true},
      {"jpeg with a code no table holds", badCode, true},
      {"jpeg with 14 bytes taken out of its scan", shortScan, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const jv::RgbImageRead read = ReadWhole(c.bytes);
    EXPECT_EQ(read.image.isNull(), c.damaged);
    EXPECT_EQ(read.fault, c.damaged ? jv::RgbImageFault::kUnreadable : jv::RgbImageFault::kNone);
  }
}

// Pictures larger than the trace takes are refused from their headers,
// with the size they declare.
TEST(ImageFiles, PicturesTooLargeAreRefusedWithTheirSize) {
  const std::string jpeg = GreyJpeg(120, 100, RectangleGrey);
  const struct {
    const char* name;
    std::string bytes;
    QSize size;
  } cases[] = {
      {"jpeg declaring 10000 x 10000", WithFrameSize(jpeg, 10000, 10000), {10000, 10000}},
      {"jpeg declaring 4001 x 4000", WithFrameSize(jpeg, 4001, 4000), {4001, 4000}},
      {"jpeg declaring 60000 x 1", WithFrameSize(jpeg, 60000, 1), {60000, 1}},
      {"bitmap declaring 5000 x 4000", BitmapHead(5000, 4000), {5000, 4000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const jv::RgbImageRead read = ReadWhole(c.bytes);
    EXPECT_TRUE(read.image.isNull());
    EXPECT_EQ(read.fault, jv::RgbImageFault::kTooLarge);
    EXPECT_EQ(read.size, c.size);
  }
  // At the limit a picture still reads.
  const jv::RgbImageRead square = ReadWhole(JpegBytes(4000, 4000, 1, [](int, int, uint8_t* p) { *p = 200; }, 50));
  EXPECT_EQ(square.fault, jv::RgbImageFault::kNone);
  EXPECT_EQ(square.image.size(), QSize(4000, 4000));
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
