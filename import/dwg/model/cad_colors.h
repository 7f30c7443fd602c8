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

}  // namespace jv::dwg
