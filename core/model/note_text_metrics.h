// Where a note's letters stand, as the drawing window sets them, and the
// matching DXF text. A note of size s is set in a cell s tall above its
// insertion point (the screen's font fills the cell with ascent plus
// descent); the capitals of the Japanese faces stand 0.65 s tall with their
// foot 0.23 s above the insertion point, and every byte advances 0.5 s.
// A DXF text's height is its capital height and its insertion point the
// capitals' foot, so the export and every DXF or DWG import convert with
// the two functions below, which are each other's inverse.
// Standard library only: the DWG engine's walk includes it as well.
#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>

namespace jv {

inline constexpr double kNoteCapHeight = 0.65;  // of the size (IPAGothic's "B")
inline constexpr double kNoteCapFoot = 0.23;    // of the size, above the insertion point
inline constexpr double kNoteByteAdvance = 0.5; // of the size, per byte of CP932 text
// Other programs' fonts draw a full-width character 1.4 to 1.5 capital
// heights wide, the window 1/0.65 = 1.54: the text is written unstretched.
inline constexpr double kDxfTextWidthFactor = 1.0;

struct TextPlace {
  double X = 0, Y = 0;
  double Height = 0;  // the note's size, or the DXF height
};

// True when the CP932 text holds a full-width (two-byte) character other
// than the diameter, plus-minus and degree signs, which DXF files write as
// codes in Latin texts. Such a note is written to DXF by its cell: height
// its size, width factor 1, the point its own, as the JWW drawings' own
// program writes them, so that readers that fit a full-width character
// into the height draw it so.
inline bool HoldsFullWidth(std::string_view cp932Text) {
  for (std::size_t i = 0; i + 1 < cp932Text.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp932Text[i]);
    if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) continue;
    const auto t = static_cast<unsigned char>(cp932Text[++i]);
    const bool sign = (b == 0x83 && t == 0xD3) || (b == 0x81 && (t == 0x7D || t == 0x8B));
    if (!sign) return true;
  }
  return false;
}

// The DXF insertion point and height of a note at (x, y) turned by `angle`
// (radians) whose cell is `size` tall in drawing units.
inline TextPlace DxfTextOfNote(double x, double y, double angle, double size) {
  const double up = kNoteCapFoot * size;
  return {x - up * std::sin(angle), y + up * std::cos(angle), kNoteCapHeight * size};
}

// The note that covers what a DXF text of `height` at (x, y) turned by
// `angle` covers.
inline TextPlace NoteOfDxfText(double x, double y, double angle, double height) {
  const double size = height / kNoteCapHeight;
  const double up = kNoteCapFoot * size;
  return {x + up * std::sin(angle), y - up * std::cos(angle), size};
}

// The length of a note's text along its direction, per unit of size.
inline double NoteTextLength(std::string_view cp932Text) { return kNoteByteAdvance * double(cp932Text.size()); }

}  // namespace jv
