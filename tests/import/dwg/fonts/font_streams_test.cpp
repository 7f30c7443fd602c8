/*
 * Tests font objects, the requests they turn into, the memory streams that share clipboard blocks,
 * and two helpers for integer rectangles. A font is set up through its setters and then asked for
 * a request record, whose fields show how style bits, angles and explicit values combine. The
 * stream tests follow who holds the bytes: a stream can give its memory away as a block or work
 * directly in a block it was handed.
 */
#include "import/dwg/fonts/font_streams.h"

#include <gtest/gtest.h>

#include <cstring>

namespace jv::dwg {
namespace {

struct StyleCase {
  const char* name;
  TmvFontStyles before, asked, after;
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }
class StyleTest : public testing::TestWithParam<StyleCase> {};
// When both directions are asked for at once, the style set before decides. With upward already
// set, the newly added downward wins; with neither set, both are dropped. The other styles, such
// as bold, pass through.
TEST_P(StyleTest, DirectionsExcludeEachOther) {
  TmvFont f;
  f.SetStyle(GetParam().before);
  f.SetStyle(GetParam().asked);
  EXPECT_EQ(f.Style(), GetParam().after);
}
const StyleCase kStyles[] = {
    {"had_upward_keeps_downward", MakeStyles({fmUpward}), MakeStyles({fmBold, fmUpward, fmDownward}),
     MakeStyles({fmBold, fmDownward})},
    {"had_neither_sets_neither", MakeStyles({}), MakeStyles({fmUpward, fmDownward}), MakeStyles({})},
    {"one_direction_as_asked", MakeStyles({fmDownward}), MakeStyles({fmUpward}), MakeStyles({fmUpward})},
};
INSTANTIATE_TEST_SUITE_P(Fonts, StyleTest, testing::ValuesIn(kStyles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FontRequest, StyleBitsBecomeTheRequestFields) {
  TmvFont f;
  f.SetName("Arial");
  f.SetHeight(-20);
  f.SetCharset(128);
  f.SetStyle(MakeStyles({fmBold, fmItalic, fmUpward}));
  TLogFont lf;
  f.GetLogFont(lf);
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWidth, 0);
  // Angles are in tenths of a degree, so upward text is 900 and downward text 2700.
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfOrientation, 900);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_FALSE(lf.lfUnderline);
  EXPECT_EQ(lf.lfCharSet, 128);
  EXPECT_EQ(lf.lfFaceName, "Arial");
  // The new style replaces the old one whole, so the weight falls back from 700 to 400.
  f.SetStyle(MakeStyles({fmDownward, fmStrikeOut}));
  f.GetLogFont(lf);
  EXPECT_EQ(lf.lfEscapement, 2700);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_TRUE(lf.lfStrikeOut);
}

TEST(FontRequest, CondensedWidthIsTwoThirdsOfTheNaturalWidth) {
  // width 1000 over height 3000 per face: at height 90 the face is 30
  // wide, two thirds of it 20; rounded to nearest.
  EXPECT_EQ(CondensedWidth(-90, {2000, 6000}), 20);
  EXPECT_EQ(CondensedWidth(10, {1000, 3000}), 2);  // 2.22 rounds down
  // A face without height gives width 0 instead of a division by zero.
  EXPECT_EQ(CondensedWidth(10, {1000, 0}), 0);
  // The Liberation face stands in for Arial and has metrics of its own.
  TmvFont f;
  f.SetHeight(-300);
  f.SetStyle(MakeStyles({fmCondensed}));
  TLogFont lf;
  f.GetLogFont(lf);
  // A range and not a number, because the width depends on the installed face.
  EXPECT_GT(lf.lfWidth, 50);
  EXPECT_LT(lf.lfWidth, 200);
}

TEST(FontRequest, HandleIsMadeOnceAndDroppedOnChange) {
  TmvFont f;
  EXPECT_FALSE(f.HandleAllocated());
  auto h = f.GetHandle();
  EXPECT_TRUE(f.HandleAllocated());
  EXPECT_EQ(f.GetHandle(), h);
  // A setter has to drop the cached handle, or GetHandle would go on giving the old height.
  f.SetHeight(-40);
  EXPECT_FALSE(f.HandleAllocated());
  EXPECT_EQ(f.GetHandle()->lfHeight, -40);
}

TEST(ExtFont, EscapementReducedAndOrientationFollows) {
  TmvExtFont f;
  // Whole turns of 3600 are taken off: 4500 leaves 900. The sign is kept, so -4000 further down
  // leaves -400.
  f.SetEscapement(4500);
  EXPECT_EQ(f.Escapement(), 900);
  EXPECT_EQ(f.Orientation(), 900);  // equal before: moved along
  f.SetOrient(300);
  f.SetEscapement(600);
  EXPECT_EQ(f.Escapement(), 600);
  EXPECT_EQ(f.Orientation(), 300);  // differed: left alone
  f.SetOrient(-4000);
  EXPECT_EQ(f.Orientation(), -400);
}

// Width 7 beats the condensed style and weight 300 beats the 700 of bold. The request holds angles
// from 0 up, so -900 becomes 3600 - 900 = 2700.
TEST(ExtFont, ExplicitValuesOverrideTheRequest) {
  TmvExtFont f;
  f.SetStyle(MakeStyles({fmCondensed, fmBold}));
  f.SetWidth(7);
  f.SetWeight(300);
  f.SetEscapement(-900);
  TLogFont lf;
  f.GetLogFont(lf);
  EXPECT_EQ(lf.lfWidth, 7);
  EXPECT_EQ(lf.lfWeight, 300);
  EXPECT_EQ(lf.lfEscapement, 2700);
  EXPECT_EQ(lf.lfOrientation, 2700);
}

TEST(ExtFont, NamesKeepTwentyTwoBytesAndEndAtAZeroByte) {
  TmvExtFont f;
  f.SetName("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");  // 30 characters
  EXPECT_EQ(f.Name(), "ABCDEFGHIJKLMNOPQRSTUV");
  // The length is given because a plain literal would already end at the zero byte before SetName
  // saw it.
  f.SetName(std::string("ab\0cd", 5));
  EXPECT_EQ(f.Name(), "ab");
  // 21 single bytes and a double-byte character: the character is not split
  f.SetName("ABCDEFGHIJKLMNOPQRSTU\x83\x41");
  EXPECT_EQ(f.Name(), "ABCDEFGHIJKLMNOPQRSTU");
}

TEST(ClipboardStream, WrittenBytesAreHandedOverInTheBlock) {
  TClipboardStream s;
  const char data[] = "picture bytes";
  // sizeof counts the closing zero too, 14 bytes in all. The block may be larger than that, so its
  // size is checked only from below.
  s.Write(data, sizeof data);
  TGlobalHandle h = s.Handle();
  ASSERT_NE(h, nullptr);
  ASSERT_GE(h->Bytes.size(), sizeof data);
  EXPECT_EQ(std::memcmp(h->Bytes.data(), data, sizeof data), 0);
  EXPECT_EQ(s.Size(), 0);  // the stream let go of the memory
  EXPECT_EQ(s.Handle(), h);
}

// The test keeps its own share of the block, so it can check that the stream unlocks it on leaving
// the scope without changing its size.
TEST(ClipboardStream, AHandedBlockIsReadInPlaceAndUnlockedAtTheEnd) {
  auto block = std::make_shared<TGlobalBlock>();
  block->Bytes = {1, 2, 3, 4};
  {
    TClipboardStream s(block);
    EXPECT_EQ(block->LockCount, 1);
    EXPECT_EQ(s.Size(), 4);
    uint8_t buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 4);
    EXPECT_EQ(buf[3], 4);
    EXPECT_EQ(s.Memory(), block->Bytes.data());
  }
  EXPECT_EQ(block->LockCount, 0);
  EXPECT_EQ(block->Bytes.size(), 4u);
}

TEST(MemoryStream, SeekReadWrite) {
  TClipboardStream s;
  s.Write("abcdef", 6);
  EXPECT_EQ(s.Seek(2, TMemoryStream::soBeginning), 2);
  char c[3] = {};
  EXPECT_EQ(s.Read(c, 2), 2);
  EXPECT_EQ(std::string(c, 2), "cd");
  // One before the end is 5, so XY replaces the f and adds a byte, giving 7. Cutting the size to 3
  // also pulls the position back from 7 to 3.
  EXPECT_EQ(s.Seek(-1, TMemoryStream::soEnd), 5);
  s.Write("XY", 2);
  EXPECT_EQ(s.Size(), 7);
  s.SetSize(3);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 3), "abc");
}

}  // namespace
}  // namespace jv::dwg

namespace jv::dwg {
namespace {

// Both axes are swapped when reversed. Expanding by a point moves only the sides it lies beyond,
// here left and bottom.
TEST(IntegerRects, NormaliseAndExpand) {
  TRect r{5, 9, 1, 2};
  NormRect(r);
  EXPECT_EQ(r.Left, 1);
  EXPECT_EQ(r.Right, 5);
  EXPECT_EQ(r.Top, 2);
  EXPECT_EQ(r.Bottom, 9);
  ExpandRect(r, {-3, 20});
  EXPECT_EQ(r.Left, -3);
  EXPECT_EQ(r.Bottom, 20);
  EXPECT_EQ(r.Right, 5);
  EXPECT_EQ(r.Top, 2);
}

}  // namespace
}  // namespace jv::dwg
