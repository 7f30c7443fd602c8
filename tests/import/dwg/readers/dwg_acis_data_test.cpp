/*
 * Checks the reading of ACIS data from a DWG bit stream, both as text blocks and as binary tokens,
 * and the scan for the byte pair ahead of a region's handles. The stream tests build a bit string,
 * pack it, read it through TdwgBits and compare both the result and the cursor, since whatever
 * follows in the object is read from there. ConvertSAB is also called directly on packed bytes; it
 * returns plain SAT text, while ReadACISData returns text still XORed with 0x5F.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "import/dwg/readers/dwg_acis_data.h"
#include "tests/import/dwg/readers/bit_string.h"

namespace jv::dwg {
namespace {

// XOR with 0x5F is its own inverse, so this gives back readable SAT. A separator held as 0x20
// becomes 0x7F again, which is why the expected strings contain \x7F.
std::string Unstored(std::string s) {
  for (char& c : s) c = static_cast<char>(c ^ 0x5F);
  return s;
}

// The head of the data: the text-source flag, the 0x40 byte and BD 1.0.
BitString AcisHead(bool TextSource) {
  BitString b;
  b.Bits(TextSource ? "01" : "00").Byte(0x40).Bits("01");
  return b;
}

// The length goes into one byte, so Word must stay below 256 characters.
BitString& Sab(BitString& b, int Tag, std::string_view Word) {
  b.Byte(Tag).Byte(static_cast<int>(Word.size())).Text(Word);
  return b;
}

TEST(DwgAcisData, TextBlocksAreDecodedAndEndAtSizeZero) {
  BitString b = AcisHead(true);
  b.Bits("01").Byte(3).Bytes({'K', '\t', 0x01});  // BL 3, three bytes
  b.Bits("01").Byte(1).Byte('o');                  // BL 1
  b.Bits("10");                                    // BL 0 ends
  const auto bytes = b.Pack();
  TdwgBits bits(bytes);
  const TdwgACISData data = ReadACISData(bits, b.Size());
  EXPECT_TRUE(data.TextSource);
  // 'K' is 0x4B: 0x9F - 0x4B = 0x54, and 0x54 ^ 0x5F = 0x0B. The tab becomes a space, and the
  // control byte 0x01 adds no character.
  EXPECT_EQ(data.Text, std::string("\x0B ") + static_cast<char>((0x9F - 'o') ^ 0x5F));
  EXPECT_EQ(bits.Pos(), b.Size());
}

TEST(DwgAcisData, WithoutTheMarkByteNothingFollows) {
  BitString b;
  b.Bits("01").Byte(0x41).Bits("01");
  const auto bytes = b.Pack();
  TdwgBits bits(bytes);
  const TdwgACISData data = ReadACISData(bits, b.Size());
  EXPECT_TRUE(data.Text.empty());
  // Two flag bits and the byte make 10; the BD behind a wrong byte must stay unread.
  EXPECT_EQ(bits.Pos(), 10u);
}

TEST(DwgAcisData, BinaryDataEndsRightAfterTheMarker) {
  struct Case {
    const char* name;
    size_t filler;  // skipped bytes before the tokens: a marker across two blocks
  };
  // 989 filler bytes plus 14 for intcurve and 11 for plane put the marker at byte 1014 after the
  // head. Changing the words moves it, so the filler must change with them.
  for (const Case c : {Case{"one block", 0}, Case{"across blocks", 989}}) {
    SCOPED_TRACE(c.name);
    BitString b = AcisHead(false);
    for (size_t i = 0; i < c.filler; ++i) b.Byte(0);
    Sab(b, 14, "intcurve").Bytes({21, 0, 21, 1});
    Sab(b, 14, "plane").Bytes({21, 0, 21, 2});
    b.Text(kAcisEndMarker);
    const size_t after_marker = b.Size();
    b.Text("after");
    const auto bytes = b.Pack();
    TdwgBits bits(bytes);
    const TdwgACISData data = ReadACISData(bits, b.Size());
    EXPECT_FALSE(data.TextSource);
    EXPECT_EQ(bits.Pos(), after_marker);
    // The pair 21, 0 reads as "full" after intcurve but "open" after plane, so its word depends on
    // the name before it.
    EXPECT_EQ(Unstored(data.Text), "intcurve-\x7F" "full\x7F" "full" "plane-\x7F" "open\x7F" "periodic");
  }
}

TEST(DwgAcisData, BinaryDataWithoutMarkerStopsAtTheObjectEnd) {
  BitString b = AcisHead(false);
  b.Bytes({17, 15, 16});
  const size_t end = b.Size();
  // These bytes are really in the buffer, so only the limit passed in can stop the read.
  b.Text("beyond the object");
  const auto bytes = b.Pack();
  TdwgBits bits(bytes);
  const TdwgACISData data = ReadACISData(bits, end);
  EXPECT_EQ(Unstored(data.Text), "\x7F#\x7F{\x7F}");
  EXPECT_LE(bits.Pos(), end);
  EXPECT_FALSE(bits.Failed());
}

TEST(DwgAcisData, SabTokensBecomeSatText) {
  BitString b;
  b.Byte(4).Bytes({0xFE, 0xFF, 0xFF, 0xFF});  // -2
  b.Byte(6).Double(0.5);
  b.Byte(7).Byte(3).Text("abc");
  b.Byte(12).Bytes({7, 0, 0, 0});
  Sab(b, 14, "straight");
  Sab(b, 13, "curve");
  b.Byte(19).Double(1).Double(2.25).Double(-3e20);
  b.Byte(99);  // unknown: skipped by itself
  b.Byte(17);
  b.Byte(4).Bytes({1, 2});  // cut short
  const auto bytes = b.Pack();
  const std::string sab(bytes.begin(), bytes.end());
  // Tag 7 writes its length before its text. Words of tags 13 and 14 get no separator in front,
  // hence "$7straight-curve". The integer cut short leaves nothing behind.
  EXPECT_EQ(ConvertSAB(sab), "\x7F-2\x7F" "0.5\x7F" "3\x7F" "abc\x7F$7straight-curve\x7F" "1\x7F" "2.25\x7F-3e+20\x7F#");
}

// Binary numbers come into the SAT text at full precision: six digits put
// an edge at 11789.649091 at 11789.6, and 0.5 off at 100 000.
struct SabNumberRow {
  const char* name;
  double value;
};
void PrintTo(const SabNumberRow& Row, std::ostream* Out) { *Out << Row.name; }

const SabNumberRow kSabNumbers[] = {
    {"edge_of_a_region", 11789.649091},
    {"far_out", 100000.123456789},
    {"tenth", 0.1},
    {"third", 1.0 / 3},
    {"tiny", 1.234567890123e-9},
    {"negative", -7654.3210987654},
    {"huge", 1e308},
    {"largest", std::numeric_limits<double>::max()},
    {"subnormal", std::numeric_limits<double>::denorm_min()},
    {"negative_zero", -0.0},
};

class SabNumber : public testing::TestWithParam<SabNumberRow> {};

TEST_P(SabNumber, ReadsBackAsTheSameDoubleOnEveryToken) {
  const double v = GetParam().value;
  BitString b;
  b.Byte(6).Double(v);
  b.Byte(19).Double(v).Double(-v).Double(v);  // a position
  const auto bytes = b.Pack();
  const std::string text = ConvertSAB(std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> tokens;
  for (size_t at = 0; at < text.size();) {
    ASSERT_EQ(text[at], '\x7F') << text;
    // The last token has no separator after it, so find returns npos and min turns that into the
    // end of the text.
    const size_t next = std::min(text.find('\x7F', at + 1), text.size());
    tokens.push_back(text.substr(at + 1, next - at - 1));
    at = next;
  }
  ASSERT_EQ(tokens.size(), 4u) << text;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const std::string& t = tokens[k];
    EXPECT_EQ(t.find(','), std::string::npos) << t;
    double back = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), back);
    ASSERT_TRUE(r.ec == std::errc() && r.ptr == t.data() + t.size()) << t;
    // Token 0 comes from tag 6 and tokens 1 to 3 from the position, whose middle coordinate was
    // written negated.
    const double want = k == 2 ? -v : v;
    // Comparing bytes tells -0.0 from 0.0, which == would not.
    EXPECT_EQ(std::memcmp(&back, &want, sizeof back), 0) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(DwgAcisData, SabNumber, testing::ValuesIn(kSabNumbers),
                         [](const testing::TestParamInfo<SabNumberRow>& i) { return std::string(i.param.name); });

TEST(DwgAcisData, RegionScanFindsItsPairWithinSixtyFourBytes) {
  struct Case {
    std::vector<int> bytes;
    bool found;
    size_t pos;  // bytes
  };
  // The pair's first byte must lie within the first 64 bytes, but its second may be the 65th: 0x41
  // at index 63 is found and leaves the cursor at 65, while at index 64 the scan gives up at 64.
  std::vector<int> late(70, 0);
  late[63] = 0x41;
  late[64] = 0x35;
  std::vector<int> too_late(70, 0);
  too_late[64] = 0x41;
  too_late[65] = 0x35;
  const Case cases[] = {
      {{0x41, 0x41, 0x35, 9}, true, 3},
      {{0x41, 0x00, 0x41}, false, 3},  // the object ends first
      {late, true, 65},
      {too_late, false, 64},
  };
  for (const Case& c : cases) {
    BitString b;
    for (int v : c.bytes) b.Byte(v);
    const auto bytes = b.Pack();
    TdwgBits bits(bytes);
    EXPECT_EQ(ScanRegionHandles(bits, b.Size()), c.found);
    EXPECT_EQ(bits.Pos(), c.pos * 8);
    EXPECT_FALSE(bits.Failed());
  }
}

}  // namespace
}  // namespace jv::dwg
