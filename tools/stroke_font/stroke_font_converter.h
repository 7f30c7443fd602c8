#pragma once
// Builds the program's stroke-font table from single-stroke sources: the
// KST32B kanji font (an SHX Unicode font on a 30 x 32 grid) and, where it
// has no glyph, the Hershey Roman simplex font for the ASCII forms.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/text/stroke_font.h"

namespace jv::dwg {
class TcdSHXFont;
}

namespace jv::strokefont {

// A glyph of the table as its entries, pen-up and last bits set.
using CellGlyph = std::vector<StrokeEntry>;

// One Hershey glyph: pen strokes in its own units (y down, the baseline
// at 9, capitals reaching -12) and its left and right edges.
struct HersheyGlyph {
  int left = 0, right = 0;
  std::vector<std::vector<std::array<int, 2>>> strokes;
};

// The glyphs of a .jhf file in file order (rowmans.jhf: ASCII 32 to 127);
// empty when the file cannot be read.
std::vector<HersheyGlyph> ReadHershey(const std::string& path);
CellGlyph HersheyCellGlyph(const HersheyGlyph& glyph);

// The strokes of a Unicode character of an SHX font scaled into the cell
// (100/32); empty when the font has no such glyph or it draws nothing.
CellGlyph ShxCellGlyph(jv::dwg::TcdSHXFont& font, uint32_t unicode);

// The Unicode character of a two-byte CP932 code; 0 for none.
uint32_t UnicodeOfCp932(uint16_t code);

struct Sources {
  jv::dwg::TcdSHXFont* kst = nullptr;           // may be null
  const std::vector<HersheyGlyph>* hershey = nullptr;  // may be null or empty
};

// The table (slot offsets, then the glyph data, the empty glyph first and
// equal glyphs stored once) for every drawable code.
std::vector<uint8_t> BuildTable(const Sources& sources);

}  // namespace jv::strokefont
