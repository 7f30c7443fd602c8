// Colour values of the CAD model: Windows RGB values (0x00BBGGRR) and three
// special values, and the 256-entry colour-index palette.
#pragma once

#include <cstdint>

namespace jv::dwg {

// The foreground colour (index 7: black on light, white on dark).
inline constexpr int32_t clNone = 0x1FFFFFFF;
inline constexpr int32_t clByLayer = 0x2FFFFFFF;
inline constexpr int32_t clByBlock = 0x3FFFFFFF;

// The colour-index palette as RGB values; entry 7 is white.
const uint32_t* CADPalette();

// The drawing's colour index of a COLORREF (low 24 bits only); colours the
// drawing has no index for take `autoPen`.
int RGBToColorIndex(uint32_t Color, int AutoPen);
// A COLORREF that RGBToColorIndex gives the drawing's colour index 0..15
// back from; clNone for other indices.
int32_t ColorOfColorIndex(int Index);

}  // namespace jv::dwg
