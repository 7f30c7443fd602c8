#pragma once
// A stroke font whose only glyph is the full-width "Ａ": (5,17) pen up,
// (43,94), (81,17), (18,43) pen up, (68,43) last.
#include <cstdint>
#include <vector>

#include "app/text/stroke_font.h"

inline jv::StrokeFont FixtureStrokeFont() {
  std::vector<uint8_t> table(jv::kStrokeFontHeadBytes, 0);
  table[4 * jv::StrokeFontSlot(0x8260)] = 2;  // after the empty glyph
  for (uint8_t b : {0x80, 0x80, 5, 17 | 0x80, 43, 94, 81, 17, 18, 43 | 0x80, 68 | 0x80, 43}) table.push_back(b);
  return jv::StrokeFont(std::move(table));
}
