#pragma once
// Text in the program's stroke font laid out as panel lines, along a line
// or around an arc. Texts are CP932 bytes; sizes are drawing units and
// angles degrees.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/text/stroke_font.h"

class TPanelStore;

namespace jv {

struct VectorTextStyle {
  double width = 3.2, height = 3.2;
  double slant = 0;  // its size counts, up to 10 degrees
};

struct VectorTextArc {
  double radius = 32, startAngle = 0, endAngle = 180;
  bool inwards = false;  // the characters' tops towards the centre
};

// Longest text a layout takes, in bytes (on an arc in its full-width form).
inline constexpr size_t kVectorTextLimit = 1023;

// Drawable codes of the text whose glyph the font lacks, each once, in
// the order they first appear; the full-width blank is not among them.
using MissingGlyphs = std::vector<uint16_t>;

// One character after another, `pitch` apart in the direction `angle`.
MissingGlyphs LayOutOnLine(TPanelStore& panel, const StrokeFont& font, std::string_view text,
                           const VectorTextStyle& style, double angle, double pitch);
// The characters of a full-width text spread evenly from the start to the
// end angle (inwards) or from the end to the start angle (outwards); the
// text has at least two characters.
MissingGlyphs LayOutOnArc(TPanelStore& panel, const StrokeFont& font, std::string_view fullWidthText,
                          const VectorTextStyle& style, const VectorTextArc& arc);

}  // namespace jv
