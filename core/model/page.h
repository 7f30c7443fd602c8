// Pages and their layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jv {

// Elements and the window number pages and layers with 16-bit values: a
// drawing holds at most this many pages, and a page this many layers.
inline constexpr int kMaxPages = 32768;
inline constexpr int kMaxLayersPerPage = 32768;

struct tgLayer {
  std::string LayerName;  // CP932 bytes
  uint8_t LayerVisible = 1;
  bool operator==(const tgLayer&) const = default;
};

struct tgPage {
  std::string PageName;   // CP932 bytes
  std::string FrameFile;  // CP932 bytes; empty for none
  uint8_t PaperCode = 4;  // 0 A0 .. 4 A4
  uint8_t Orientation = 0;  // 0 landscape, 1 portrait
  double OriginX = 0;
  double OriginY = 0;
  double PageScale = 1.0;
  double SizeFactor = 1.0;
  std::vector<tgLayer> Layers;
  uint8_t Shown = 1;
  bool operator==(const tgPage&) const = default;
};

}  // namespace jv
