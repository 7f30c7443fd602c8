#include "import/dwg/model/cad_colors.h"

#include <array>

namespace jv::dwg {

namespace {

uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// Indexes 10-249 are 24 hues of 10 entries: five levels, each full and pale.
// The hue at 15 degree steps, fully saturated, gives each channel a fraction
// of 0, 1/4, 1/2, 3/4 or 1.
std::array<uint32_t, 256> MakePalette() {
  std::array<uint32_t, 256> p{};
  const uint32_t first[10] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                              0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  for (int i = 0; i < 10; ++i) p[i] = first[i];
  const int levels[5] = {255, 204, 153, 127, 76};
  for (int i = 10; i < 250; ++i) {
    const int h = (i - 10) / 10, k = (i - 10) % 10;
    const double hue = 15.0 * h;
    double c[3];  // r, g, b
    const int sector = static_cast<int>(hue / 60);
    const double f = (hue - 60 * sector) / 60;
    switch (sector) {
      case 0: c[0] = 1; c[1] = f; c[2] = 0; break;
      case 1: c[0] = 1 - f; c[1] = 1; c[2] = 0; break;
      case 2: c[0] = 0; c[1] = 1; c[2] = f; break;
      case 3: c[0] = 0; c[1] = 1 - f; c[2] = 1; break;
      case 4: c[0] = f; c[1] = 0; c[2] = 1; break;
      default: c[0] = 1; c[1] = 0; c[2] = 1 - f; break;
    }
    const double level = levels[k / 2];
    int ch[3];
    for (int j = 0; j < 3; ++j)
      ch[j] = static_cast<int>(k % 2 ? level * (0.5 + 0.5 * c[j]) : level * c[j]);
    p[i] = Rgb(ch[0], ch[1], ch[2]);
  }
  const uint32_t greys[6] = {0x333333, 0x5B5B5B, 0x848484, 0xADADAD, 0xD6D6D6, 0xFFFFFF};
  for (int i = 0; i < 6; ++i) p[250 + i] = greys[i];
  return p;
}

}  // namespace

const uint32_t* CADPalette() {
  static const std::array<uint32_t, 256> palette = MakePalette();
  return palette.data();
}

namespace {

struct IndexColour {
  uint32_t rgb;  // red in the high byte
  int index;
};
// The first entry of each index is the colour given for it.
constexpr IndexColour kIndexColours[] = {
    {0x000000, 0},  {0x808080, 0},  {0xCC0000, 1},  {0xFF0000, 1},  {0x00CC00, 2},  {0x00FF00, 2},
    {0x0000FF, 3},  {0xCCCC00, 4},  {0xFFFF00, 4},  {0xCC00CC, 5},  {0xFF00FF, 5},  {0x00FFBF, 6},
    {0x00FFFF, 6},  {0xFFFFFF, 7},  {0xCC0099, 8},  {0xCC9966, 9},  {0xFF7F00, 10}, {0xFFBF00, 10},
    {0x4C994C, 11}, {0x00CC66, 11}, {0x009999, 12}, {0x0099CC, 12}, {0x00CCCC, 12}, {0xB0C4DE, 12},
    {0x007FFF, 12}, {0x994C4C, 13}, {0x9F7FFF, 13}, {0x848484, 14}, {0xC0C0C0, 14}, {0x333333, 15},
    // The DXF export's colours 73, 171 and 253 for indices 11, 13 and 15.
    {0x99CC66, 11}, {0x7F7FFF, 13}, {0xADADAD, 15},
};

}  // namespace

int RGBToColorIndex(uint32_t Color, int AutoPen) {
  // A COLORREF holds red in its low byte.
  const uint32_t red = Color & 0xFF, green = (Color >> 8) & 0xFF, blue = (Color >> 16) & 0xFF;
  const uint32_t rgb = red << 16 | green << 8 | blue;
  for (const IndexColour& e : kIndexColours)
    if (e.rgb == rgb) return e.index;
  return AutoPen;
}

int32_t ColorOfColorIndex(int Index) {
  for (const IndexColour& e : kIndexColours)
    if (e.index == Index)
      return static_cast<int32_t>((e.rgb >> 16) | (e.rgb & 0xFF00) | ((e.rgb & 0xFF) << 16));
  return clNone;
}

}  // namespace jv::dwg
