// The grey-level work of the trace dialog: the contour image is made from a
// copy of the source by binarising it and hollowing its black areas, so
// that only their outlines remain to be traced.
#include <cstdint>

#include "commands/create/trace_dlg.h"

namespace {

constexpr int kBlack = 0;
constexpr int kWhite = 255;
constexpr int kInterior = 223;

void SetPixelGrey(QImage& image, int x, int y, int grey) {
  uint8_t* p = image.scanLine(y) + 3 * x;
  p[0] = p[1] = p[2] = static_cast<uint8_t>(grey);
}

void To24Bits(QImage& image) {
  if (image.format() != QImage::Format_RGB888) image.convertTo(QImage::Format_RGB888);
}

}  // namespace

int TTraceDlg::PixelGrey(const QImage& image, int x, int y) {
  const uint8_t* p = image.constScanLine(y) + 3 * x;
  return (p[0] + p[1] + p[2]) / 3;
}

int TTraceDlg::MeanGrey(QImage& image) {
  To24Bits(image);
  const int64_t pixels = int64_t(image.width()) * image.height();
  if (pixels == 0) return 0;
  int64_t sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) sum += PixelGrey(image, x, y);
  }
  return static_cast<int>(sum / pixels);
}

int TTraceDlg::BoundaryLevel(int spinnerValue, QImage& image) {
  if (spinnerValue != 0) return spinnerValue;
  // Automatic: the mean grey, kept off the ends so that an all-white or
  // all-black image still has something on either side of the level.
  const int mean = MeanGrey(image);
  return mean == 0 ? 2 : mean == 255 ? 253 : mean;
}

void TTraceDlg::BinariseLines(int level, QImage& image) {
  To24Bits(image);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) SetPixelGrey(image, x, y, PixelGrey(image, x, y) < level ? kBlack : kWhite);
  }
}

// A pixel turns black when it or its upper, left or upper-left neighbour is
// darker than the level: black areas grow by one pixel right and down, so
// that a stroke one pixel wide gets an outline of its own.
void TTraceDlg::BinariseContour(int level, QImage& image) {
  To24Bits(image);
  const QImage in = image.copy();
  for (int y = 0; y < image.height(); ++y) {
    const int up = y > 0 ? y - 1 : y;
    for (int x = 0; x < image.width(); ++x) {
      const int left = x > 0 ? x - 1 : x;
      const bool dark = PixelGrey(in, x, y) < level || PixelGrey(in, x, up) < level ||
                        PixelGrey(in, left, y) < level || PixelGrey(in, left, up) < level;
      SetPixelGrey(image, x, y, dark ? kBlack : kWhite);
    }
  }
}

void TTraceDlg::HollowInterior(QImage& image) {
  To24Bits(image);
  const QImage in = image.copy();
  const int w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto black = [&](int px, int py) { return PixelGrey(in, px, py) == kBlack; };
      if (black(x, y) && black(x, y > 0 ? y - 1 : y) && black(x, y < h - 1 ? y + 1 : y) &&
          black(x > 0 ? x - 1 : x, y) && black(x < w - 1 ? x + 1 : x, y))
        SetPixelGrey(image, x, y, kInterior);
    }
  }
}
