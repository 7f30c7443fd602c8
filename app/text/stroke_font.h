#pragma once
// The program's single-stroke font: glyphs of two-byte CP932 characters as
// pen moves in a cell about 100 units high. The table is 10592 slots of
// 32-bit little-endian offsets into the glyph data that follows them; a
// glyph is a run of two-byte entries (x, y in bits 0-6; bit 7 of the first
// byte marks the last entry, of the second a pen-up move). Offset 0 holds
// the empty glyph.
#include <cstdint>
#include <span>
#include <vector>

namespace jv {

inline constexpr int kStrokeFontSlots = 10592;
inline constexpr int kStrokeFontHeadBytes = kStrokeFontSlots * 4;

// The slot of a drawable code.
int StrokeFontSlot(uint16_t code);
// Codes of the font's ranges with a valid trail byte.
bool IsDrawableCode(uint16_t code);

struct StrokeEntry {
  int x = 0, y = 0;
  bool penUp = false, last = false;
  bool operator==(const StrokeEntry&) const = default;
};

class StrokeFont {
 public:
  StrokeFont() = default;
  // The slot offsets followed by the glyph data.
  explicit StrokeFont(std::vector<uint8_t> table) : table_(std::move(table)) {}

  bool Loaded() const { return table_.size() > kStrokeFontHeadBytes; }
  uint32_t Offset(int slot) const;
  std::span<const uint8_t> Data() const;
  // The entries of a drawable code's glyph, up to the one marked last (or
  // the end of the data); the empty glyph for a slot at offset 0.
  std::vector<StrokeEntry> Glyph(uint16_t code) const;
  bool HasGlyph(uint16_t code) const { return Loaded() && Offset(StrokeFontSlot(code)) != 0; }
  const std::vector<uint8_t>& Table() const { return table_; }

 private:
  std::vector<uint8_t> table_;
};

// The table built into the program.
const StrokeFont& BuiltInStrokeFont();

}  // namespace jv
