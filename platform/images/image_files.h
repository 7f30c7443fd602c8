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

// A Windows bitmap or a JPEG file (told apart by their first bytes) as
// QImage::Format_RGB888; a null image when the file cannot be read.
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
