#pragma once
// Image files for tests: JPEG streams from libjpeg's encoder (RGB,
// greyscale, Adobe CMYK) and Windows bitmaps written by hand from the
// format's layout.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace image_fixtures {

// fill(x, y, pixel) writes `components` bytes per pixel.
using Fill = std::function<void(int x, int y, uint8_t* pixel)>;

inline std::string JpegBytes(int width, int height, int components, const Fill& fill, int quality = 100) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(width) * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) fill(x, y, &row[size_t(x) * components]);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

// An RGB JPEG of the grey values grey(x, y).
inline std::string GreyJpeg(int width, int height, const std::function<int(int, int)>& grey, int quality = 100) {
  return JpegBytes(width, height, 3, [&](int x, int y, uint8_t* p) { p[0] = p[1] = p[2] = uint8_t(grey(x, y)); },
                   quality);
}

inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
inline void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}

// The 54-byte head of a 24-bit bitmap of the declared size.
inline std::string BitmapHead(int32_t width, int32_t height) {
  const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
  std::string s = "BM";
  Put32(s, 54 + rowBytes * uint32_t(height));  // file size (wraps for huge sizes; readers must not trust it)
  Put32(s, 0);
  Put32(s, 54);  // pixel data offset
  Put32(s, 40);  // BITMAPINFOHEADER
  Put32(s, uint32_t(width));
  Put32(s, uint32_t(height));
  Put16(s, 1);   // planes
  Put16(s, 24);  // bits per pixel
  Put32(s, 0);   // no compression
  Put32(s, 0);
  Put32(s, 2835), Put32(s, 2835);  // 72 dpi
  Put32(s, 0), Put32(s, 0);
  return s;
}

// A whole 24-bit bitmap: rows bottom-up, pixels blue-green-red, rows padded
// to four bytes.
inline std::string BitmapBytes(int width, int height, const std::function<int(int, int)>& grey) {
  std::string s = BitmapHead(width, height);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) s.append(3, char(grey(x, y)));
    s.append(size_t((4 - width * 3 % 4) % 4), '\0');
  }
  return s;
}

// A 1-bit bitmap of the declared size, black and white palette, every
// pixel white.
inline std::string MonochromeBitmap(int width, int height) {
  const uint32_t rowBytes = (uint32_t(width) + 31) / 32 * 4;
  std::string s = "BM";
  Put32(s, 62 + rowBytes * uint32_t(height));
  Put32(s, 0);
  Put32(s, 62);
  Put32(s, 40);
  Put32(s, uint32_t(width));
  Put32(s, uint32_t(height));
  Put16(s, 1);
  Put16(s, 1);
  Put32(s, 0);
  Put32(s, rowBytes * uint32_t(height));
  Put32(s, 2835), Put32(s, 2835);
  Put32(s, 2), Put32(s, 0);
  Put32(s, 0x000000), Put32(s, 0xFFFFFF);
  s.append(size_t(rowBytes) * height, char(0xFF));
  return s;
}

// The JPEG with the size in its frame header changed; its scan stays as it
// was, so it ends long before the blocks of the new size.
inline std::string WithFrameSize(std::string jpeg, int width, int height) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (uint8_t(jpeg[i]) != 0xFF || (uint8_t(jpeg[i + 1]) != 0xC0 && uint8_t(jpeg[i + 1]) != 0xC2)) continue;
    jpeg[i + 5] = char(height >> 8), jpeg[i + 6] = char(height & 0xFF);
    jpeg[i + 7] = char(width >> 8), jpeg[i + 8] = char(width & 0xFF);
    break;
  }
  return jpeg;
}

// The test image of the trace: 120 x 100, black on columns 30..89 and
// rows 20..69, white elsewhere.
inline int RectangleGrey(int x, int y) { return x >= 30 && x <= 89 && y >= 20 && y <= 69 ? 0 : 255; }

}  // namespace image_fixtures
