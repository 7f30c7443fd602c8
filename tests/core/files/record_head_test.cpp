/*
 * Checks the record head in both formats, first its layout and then its values. A checker that
 * only notes offsets and widths is passed through the same field list the formats use, which
 * proves the layout without encoding anything. Hand-written heads then test decoding in both
 * formats and encoding in the native one.
 */
#include "core/files/record_head.h"

#include <gtest/gtest.h>

#include <map>

#include "hand_bytes.h"

namespace jv {
namespace {

// Collects the fields' offsets and widths, so that a mistyped offset in the
// field list shows as a gap or an overlap.
struct LayoutChecker {
  // Sorted by offset, so the test can walk the head from front to back.
  std::map<int, int> fields;
  void i16(int off, int16_t&) { fields[off] = 2; }
  void i32(int off, int32_t&) { fields[off] = 4; }
  void zero(int off, int n) { fields[off] = n; }
};

class HeadLayoutTest : public testing::TestWithParam<HeadFormat> {};

TEST_P(HeadLayoutTest, FieldsAreContiguousAndFillTheHead) {
  LayoutChecker c;
  RecordHead h;
  HeadFields(c, GetParam(), h);
  int next = 0;
  for (auto [off, width] : c.fields) {
    EXPECT_EQ(off, next) << "gap or overlap at " << off;
    next = off + width;
  }
  EXPECT_EQ(static_cast<std::size_t>(next), HeadBytes(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Formats, HeadLayoutTest, testing::Values(HeadFormat::Native, HeadFormat::Qx7),
                         [](const auto& i) { return std::string(i.param == HeadFormat::Native ? "native" : "qx7"); });

TEST(RecordHead, DecodesTheHandWrittenHeads) {
  const RecordHead want{32, 1, 2, 3, 1, {4, 5, 6}, 12};
  EXPECT_EQ(DecodeHead(test::Head24(32, 1, 2, 3, 1, 4, 5, 6, 12).b, HeadFormat::Native), want);
  EXPECT_EQ(DecodeHead(test::Head20(32, 1, 2, 3, 1, 4, 5, 6, 12).b, HeadFormat::Qx7), want);
  std::array<uint8_t, 24> out{};
  // Filled with a value other than zero, so that a byte the encoder fails to write shows up, even
  // where zero is expected.
  out.fill(0xAA);
  EncodeHead(out, HeadFormat::Native, want);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), test::Head24(32, 1, 2, 3, 1, 4, 5, 6, 12).b);
}

}  // namespace
}  // namespace jv
