#pragma once
// Bitmap and JPEG files read into 24-bit RGB images. Every reader checks
// the declared size before it allocates, and a damaged file gives a null
// image rather than ending the program.
#include <QImage>
#include <cstdint>
#include <span>
#include <string>

namespace jv {

// Larger images are refused.
inline constexpr int kMaxImageSide = 10000;

// Pictures for the trace hold no more pixels than this: the trace keeps
// several copies of the picture, so that any image stays within a few
// hundred megabytes.
inline constexpr long long kMaxRgbImagePixels = 16'000'000;

enum class RgbImageFault {
  kNone,
  kUnreadable,  // missing, not a bitmap or JPEG, or damaged (cut short, a scan ending early)
  kTooLarge,    // more than kMaxRgbImagePixels or wider or higher than kMaxImageSide
};

struct RgbImageRead {
  QImage image;  // null unless fault is kNone
  RgbImageFault fault = RgbImageFault::kUnreadable;
  QSize size;  // the size the file declares, when known
};

// A Windows bitmap or a JPEG file (told apart by their first bytes) as
// QImage::Format_RGB888. A file that holds fewer pixels than it declares
// is damaged; a picture too large is refused before its pixels are read.
RgbImageRead ReadRgbImage(const std::string& path);  // UTF-8 path
// The image alone; null when the file cannot be read or is refused.
QImage ReadRgbImageFile(const std::string& path);  // UTF-8 path
// Pictures of more pixels than this are refused, so that a damaged file
// cannot take all memory.
inline constexpr long long kMaxImagePixels = 100'000'000;

// Any image file Qt reads, by its contents, as QImage::Format_ARGB32; a
// null image when the file cannot be read or is larger than
// kMaxImagePixels. `monochrome` tells a picture of one bit per pixel.
QImage ReadImageFile(const std::string& path, bool* monochrome = nullptr);  // UTF-8 path
// A JPEG stream; greyscale and CMYK images are turned into RGB. A stream
// that ends early counts as damaged.
QImage DecodeJpeg(std::span<const uint8_t> bytes);

}  // namespace jv
