#pragma once
// The primitive buffer: symbols, dimensions and annotations are expanded
// into this flat list of lines, circles, arcs, triangles, dots and texts,
// and every consumer (drawing, picking, snap, export, printing) reads it.
// One list refilled per element: nothing is allocated per element but the
// texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The words, with the number of elements after them, of the roads that
// export or print elements of which the buffer dropped a part.
inline constexpr int kPrimitivesDroppedTextId = 0x400D;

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
  // A composite element gets every primitive it has: a symbol may hold
  // thousands of figures. Records are kept between expansions, so once the
  // buffer has grown no append allocates but for texts.
  static constexpr int kFirstRecords = 1000;
  // Past this (a symbol file of a million figures) the rest are dropped,
  // and `Dropped` tells the roads that say so.
  static constexpr int kMaxRecords = 1'000'000;

  PrimitiveBuffer() : DrawBuf(kFirstRecords) {}

  std::vector<tgDrawBuf> DrawBuf;
  int DrawBufCount = 0;
  bool Dropped = false;
  // What the buffer holds only stands in for figures that could not be read
  // (a symbol whose file is missing) or that show nothing (one whose file
  // holds no figure): a mark for the window, to be seen, picked and
  // trapped, never written or printed as the element's figures.
  bool MarkOnly = false;

  // Emptying keeps the records; every append overwrites all their fields.
  // What one very large element made is given back, so that a drawing
  // does not keep it for the rest of the run.
  void Clear() {
    DrawBufCount = 0;
    Dropped = false;
    MarkOnly = false;
    if (DrawBuf.size() > kKeptRecords) {
      DrawBuf.resize(kKeptRecords);
      DrawBuf.shrink_to_fit();
    }
  }
  // The records of the last expansion.
  std::span<const tgDrawBuf> Used() const { return {DrawBuf.data(), static_cast<std::size_t>(DrawBufCount)}; }
  // Appends with the pen of `pen` in force; false, and `Dropped` set, once
  // the buffer holds kMaxRecords.
  bool AddPrimitive(const DrawContext& pen, int kind, const std::array<double, 8>& values,
                    std::string_view text = {}, bool slant = false);
  // Draws the used records with their own pens; true when any was visible.
  bool DrawPrimitives(DrawContext& dc) const;

 private:
  static constexpr std::size_t kKeptRecords = 65536;
};

}  // namespace jv
