/*
 * Decodes the strokes of two-byte character codes from a binary font: the code gives a slot, the
 * slot's table entry an offset, and the bytes there the entries.
 */
#include "app/text/stroke_font.h"

#include <QFile>

namespace jv {

// Codes above 0xA000 move down by 0x4000 to narrow the gap before them, and the sum wraps at 16
// bits: 0x8140 gives 1, 0xE040 gives 0x1F01.
int StrokeFontSlot(uint16_t code) {
  const uint32_t c = code > 0xA000 ? code - 0x4000u : code;
  return static_cast<int>((c + 0x7EC1u) & 0xFFFFu);
}

bool IsDrawableCode(uint16_t code) {
  const unsigned trail = code & 0xFF;
  if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
  return (code >= 0x8140 && code <= 0x9FFC && !(code > 0x9872 && code < 0x989F)) || (code >= 0xE040 && code <= 0xEA9E);
}

uint32_t StrokeFont::Offset(int slot) const {
  if (!Loaded() || slot < 0 || slot >= kStrokeFontSlots) return 0;
  const uint8_t* p = table_.data() + 4 * slot;
  // The top byte is made unsigned before the shift, which could otherwise reach the sign bit of an
  // int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::span<const uint8_t> StrokeFont::Data() const {
  if (!Loaded()) return {};
  return std::span<const uint8_t>(table_).subspan(kStrokeFontHeadBytes);
}

std::vector<StrokeEntry> StrokeFont::Glyph(uint16_t code) const {
  std::vector<StrokeEntry> out;
  const std::span<const uint8_t> data = Data();
  // Offsets count from the end of the table head. The bound ends a glyph whose data runs out
  // before an entry marked last, and yields nothing for a font not loaded.
  for (size_t at = Offset(StrokeFontSlot(code)); at + 1 < data.size(); at += 2) {
    const StrokeEntry e{data[at] & 0x7F, data[at + 1] & 0x7F, (data[at + 1] & 0x80) != 0, (data[at] & 0x80) != 0};
    out.push_back(e);
    if (e.last) break;
  }
  return out;
}

const StrokeFont& BuiltInStrokeFont() {
  // Read once, at the first call; a failed open is kept for the rest of the run too.
  static const StrokeFont font = [] {
    QFile f(QStringLiteral(":/fonts/stroke_font.bin"));
    if (!f.open(QIODevice::ReadOnly)) return StrokeFont();
    const QByteArray bytes = f.readAll();
    return StrokeFont(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }();
  return font;
}

}  // namespace jv
