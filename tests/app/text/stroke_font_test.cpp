// The slots of the stroke font and the table built into the program.
#include <gtest/gtest.h>

#include "app/text/stroke_font.h"
#include "qt_test_application.h"

namespace {

TEST(StrokeFont, SlotsOfTheRangesEnds) {
  // Slots run on by code value, including unused trail bytes: 0x889E - 0x8140 + 1 = 1887. Lead
  // bytes 0xA0 to 0xDF are left out, so 0xE040 counts as if it were 0xA040 and gets 7937.
  const std::pair<uint16_t, int> cases[] = {
      {0x8140, 1}, {0x889E, 1887}, {0x9FFC, 7869}, {0xE040, 7937}, {0xEA9E, 10591}};
  for (auto [code, slot] : cases) EXPECT_EQ(jv::StrokeFontSlot(code), slot) << std::hex << code;
}

TEST(StrokeFont, DrawableCodesNeedTheRangesAndAValidTrailByte) {
  for (uint16_t c : {0x8140, 0x8260, 0x889F, 0x9872, 0x989F, 0x9FFC, 0xE040, 0xEA9E, 0x8180})
    EXPECT_TRUE(jv::IsDrawableCode(c)) << std::hex << c;
  // These lie just outside the ranges or have a bad trail byte: 0x3F is too low, 0x7F is the hole
  // and 0xFD is too high.
  for (uint16_t c : {0x0041, 0x813F, 0x817F, 0x81FD, 0x9873, 0x989E, 0xA040, 0xE03F, 0xEA9F, 0xF040})
    EXPECT_FALSE(jv::IsDrawableCode(c)) << std::hex << c;
}

TEST(StrokeFont, TheBuiltInTableIsWhole) {
  TestApplication();
  const jv::StrokeFont& font = jv::BuiltInStrokeFont();
  ASSERT_TRUE(font.Loaded());
  const auto data = font.Data();
  // The empty glyph at offset 0: a move to the origin, last.
  ASSERT_GE(data.size(), 2u);
  EXPECT_EQ(data[0], 0x80);
  EXPECT_EQ(data[1], 0x80);
  for (int slot = 0; slot < jv::kStrokeFontSlots; ++slot) {
    const uint32_t at = font.Offset(slot);
    ASSERT_LT(at + 1, data.size()) << slot;
    ASSERT_TRUE(data[at + 1] & 0x80) << "a glyph begins with a move, slot " << slot;
    size_t i = at;
    for (; i + 1 < data.size(); i += 2) {
      ASSERT_LE(data[i] & 0x7F, 100) << slot;
      ASSERT_LE(data[i + 1] & 0x7F, 100) << slot;
      // The top bit of x marks the last point. Leaving here keeps i on that pair, so the check
      // after the loop fails only for a glyph without an end mark.
      if (data[i] & 0x80) break;
    }
    ASSERT_LT(i + 1, data.size()) << "slot " << slot << " runs past the data";
  }
  for (const char* ch : {"\x82\xA0", "\x83\x41", "\x8A\xBF", "\x82\x60"}) {  // あ ア 漢 Ａ
    // The casts keep a signed char such as 0x82 from being sign-extended into the upper bits.
    const uint16_t code = static_cast<uint8_t>(ch[0]) << 8 | static_cast<uint8_t>(ch[1]);
    EXPECT_TRUE(font.HasGlyph(code)) << std::hex << code;
    EXPECT_GT(font.Glyph(code).size(), 2u) << std::hex << code;
  }
}

}  // namespace
