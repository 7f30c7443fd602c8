#pragma once
// The primitive buffer: symbols, dimensions and annotations are expanded
// into this flat list of lines, circles, arcs, triangles, dots and texts,
// and every consumer (drawing, picking, snap, export, printing) reads it.
// One fixed array refilled per element: nothing is allocated per element
// but the texts.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace jv {

class DrawContext;

enum PrimitiveKind : std::uint8_t {
  kPrimLine = 1,            // x1, y1, x2, y2
  kPrimCircle = 2,          // cx, cy, radius
  kPrimArc = 3,             // cx, cy, radius, start, end (counter-clockwise)
  kPrimHollowTriangle = 10, // x1, y1, x2, y2, x3, y3; filled with the screen colour
  kPrimFilledTriangle = 11, // the same, filled in the pen colour
  kPrimHollowDot = 12,      // cx, cy, radius; filled with the screen colour
  kPrimFilledDot = 13,      // the same, filled in the pen colour
  kPrimText = 20,           // x, y, angle, height in paper mm
};

struct tgDrawBuf {
  std::uint8_t Kind = 0;
  std::uint8_t Color = 0;
  std::uint8_t LineType = 0;
  std::uint8_t LineWidth = 0;
  std::string Text;
  std::uint8_t Slant = 0;
  std::array<double, 8> Values{};
};

class PrimitiveBuffer {
 public:
  // The array has room for 1000 records, of which 999 are used.
  static constexpr int kRecords = 1000;
  static constexpr int kUsable = 999;

  std::array<tgDrawBuf, kRecords> DrawBuf;
  int DrawBufCount = 0;

  // Emptying keeps the records; every append overwrites all their fields.
  void Clear() { DrawBufCount = 0; }
  // Appends with the pen of `pen` in force. A full buffer ignores the call
  // (the element then shows its first 999 primitives); false tells so.
  bool AddPrimitive(const DrawContext& pen, int kind, const std::array<double, 8>& values,
                    std::string_view text = {}, bool slant = false);
  // Draws the used records with their own pens; true when any was visible.
  bool DrawPrimitives(DrawContext& dc) const;
};

}  // namespace jv
