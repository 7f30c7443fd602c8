/*
 * Pins the results of small shared helpers: rounding, decimal text, full-width text, file name
 * filtering and clipping against a rectangle. Tables of cases feed parameterized suites, and the
 * name in a row becomes part of the test's name, so it has to be unique in its table and hold only
 * letters, digits and underscores. The other tests carry their values inline. No test leaves state
 * behind for another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/geometry/clipping_codes.h"
#include "app/controls/number_text.h"
#include "core/geometry/rounding.h"
#include "app/controls/system_info.h"
#include "app/controls/text_forms.h"

namespace jv {
namespace {

struct RoundCase {
  const char* name;
  double x;
  int toInt;
  double to4;
};

class RoundingTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTest, RoundsHalfAwayFromZero) {
  EXPECT_EQ(RoundToInt(GetParam().x), GetParam().toInt);
  // Only the whole part of the value form is compared, so it may carry a fraction. For -2.5 it
  // must still truncate to -3, as RoundToInt gives.
  EXPECT_EQ(static_cast<long long>(std::trunc(RoundToIntValue(GetParam().x))), GetParam().toInt);
  EXPECT_NEAR(RoundTo4Decimals(GetParam().x), GetParam().to4, 1e-9);
}

// The integer and the four-decimal result round separately: -0.49999 is nearer 0 than -1 and gives
// 0, while its 4999.9 steps of 0.0001 round to 5000 and give -0.5.
const RoundCase kRoundCases[] = {
    {"half", 0.5, 1, 0.5},
    {"minus_half", -0.5, -1, -0.5},
    {"whole", 3.0, 3, 3.0},
    {"just_below_minus_half", -0.49999, 0, -0.5},
    {"two_and_half", 2.5, 3, 2.5},
    {"minus_two_and_half", -2.5, -3, -2.5},
    {"just_below_half_step", 2.4999, 2, 2.4999},
    {"fourth_decimal_up", 1.23456, 1, 1.2346},
    {"fourth_decimal_down", 1.23454, 1, 1.2345},
    {"fourth_decimal_negative", -1.23456, -1, -1.2346},
    // Beyond 214748.3647 a 32-bit count of 0.0001 steps would wrap.
    {"large", 300000.6, 300001, 300000.6},
    {"large_negative", -1234567.5, -1234568, -1234567.5},
};
INSTANTIATE_TEST_SUITE_P(Rounding, RoundingTest, testing::ValuesIn(kRoundCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Rounding, TruncateAndClamp) {
  // Truncation cuts toward zero on both sides, so -1.23459 gives -1.2345 and not the lower
  // -1.2346.
  EXPECT_NEAR(TruncateTo4Decimals(1.23459), 1.2345, 1e-12);
  EXPECT_NEAR(TruncateTo4Decimals(-1.23459), -1.2345, 1e-12);
  EXPECT_NEAR(TruncateTo4Decimals(500000.12349), 500000.1234, 1e-6);
  // Values past the 32-bit range stop at its ends instead of wrapping, and NaN, which has no
  // nearest integer, gives 0.
  EXPECT_EQ(RoundToInt(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt(-1e12), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundToInt(std::nan("")), 0);
}

TEST(Rounding, InRangeOrDefault) {
  // Both bounds belong to the range: 0.1 and 100 come back unchanged, while 0.05 falls to the
  // default 1.0. NaN takes the default too.
  EXPECT_EQ(InRangeOrDefault(0.1, 0.1, 100, 1.0), 0.1);
  EXPECT_EQ(InRangeOrDefault(100, 0.1, 100, 1.0), 100);
  EXPECT_EQ(InRangeOrDefault(0.05, 0.1, 100, 1.0), 1.0);
  EXPECT_EQ(InRangeOrDefault(std::nan(""), 0.001, 1000, 10.0), 10.0);
}

TEST(Rounding, Exchange) {
  unsigned char a = 1, b = 2;
  ExchangeBytes(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  double x = 1.5, y = -2.25;
  ExchangeDoubles(x, y);
  EXPECT_EQ(x, -2.25);
  EXPECT_EQ(y, 1.5);
}

struct FormatCase {
  const char* name;
  double x;
  int decimals;
  const char* expected;
};
class FormatDecimalsTest : public testing::TestWithParam<FormatCase> {};
TEST_P(FormatDecimalsTest, FormatsAndTrims) {
  EXPECT_EQ(FormatDecimals(GetParam().x, GetParam().decimals), GetParam().expected);
}
// A count of 9 or -1 formats with five decimals before the zeros are trimmed, so 0.123456 gives
// 0.12346 and 1.5 stays 1.5. Trimming stops at the point: 100 keeps its zeros.
const FormatCase kFormatCases[] = {
    {"trimmed", 2.5, 3, "2.5"},
    {"no_decimals", 2, 0, "2"},
    {"count_above_four_uses_five", 0.1, 7, "0.1"},
    {"five_decimals", 0.123456, 9, "0.12346"},
    {"negative_count_uses_five", 1.5, -1, "1.5"},
    {"all_zeros", 3.0, 3, "3"},
    {"rounds", 1.23456, 2, "1.23"},
    {"integer_part_kept", 100, 2, "100"},
    {"negative", -0.5, 1, "-0.5"},
    {"huge_not_cut", 1e70, 2, "10000000000000000725314363815292351261583744096465219555182101554790400"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, FormatDecimalsTest, testing::ValuesIn(kFormatCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TrimTrailingZeros, Texts) {
  for (auto [in, out] : {std::pair{"1.2500", "1.25"}, {"3.000", "3"}, {"0.0", "0"}, {"100", "100"},
                         {"12.5", "12.5"}, {"10.", "10."}}) {
    std::string s = in;
    TrimTrailingZeros(s);
    EXPECT_EQ(s, out) << in;
  }
}

TEST(TextForms, FullWidth) {
  EXPECT_EQ(ToFullWidthText("A1"), "\x82\x60\x82\x50");
  EXPECT_EQ(ToFullWidthChar('!'), 0x8149);
  EXPECT_EQ(ToFullWidthChar('0'), 0x824F);
  EXPECT_EQ(ToFullWidthChar('a'), 0x8281);
  EXPECT_EQ(ToFullWidthChar(' '), 0x8140);
  EXPECT_EQ(ToFullWidthChar(160), 0x8140);
  EXPECT_EQ(ToFullWidthChar('"'), 0x8168);
  EXPECT_EQ(ToFullWidthChar('\''), 0x8166);
  EXPECT_EQ(ToFullWidthChar('\\'), 0x818F);
  EXPECT_EQ(ToFullWidthChar('`'), 0x8165);
  EXPECT_EQ(ToFullWidthChar('~'), 0x8150);
  // Codes 161 to 223 are the single-byte half-width katakana and marks of CP932, here mapped to
  // double-byte codes.
  EXPECT_EQ(ToFullWidthChar(161), 0x8142);
  EXPECT_EQ(ToFullWidthChar(166), 0x8392);
  EXPECT_EQ(ToFullWidthChar(177), 0x8341);
  EXPECT_EQ(ToFullWidthChar(221), 0x8393);
  EXPECT_EQ(ToFullWidthChar(222), 0x814A);
  EXPECT_EQ(ToFullWidthChar(223), 0x814B);
  EXPECT_EQ(ToFullWidthChar(127), 127);
  EXPECT_EQ(ToFullWidthChar(0x8140), 0x8140);
  // Double-byte characters pass; a katakana and its voicing mark stay two characters.
  EXPECT_EQ(ToFullWidthText("\x90\x7D" "b"), "\x90\x7D\x82\x82");
  EXPECT_EQ(ToFullWidthText("\xB6\xDE"), "\x83\x4A\x81\x4A");
  // A byte without a full-width form, or a lone lead byte, ends the text.
  EXPECT_EQ(ToFullWidthText("A\x7F" "B"), "\x82\x60");
  EXPECT_EQ(ToFullWidthText("A\x81"), "\x82\x60");
}

TEST(TextForms, FileNameCharsAndBlanks) {
  EXPECT_EQ(RemoveFileNameChars("a:b*c?.dxf"), "abc.dxf");
  EXPECT_EQ(RemoveFileNameChars("x/y<z>|\\w"), "xyz\\w");
  // The length is held between 0 and 255, so 300 gives 255 blanks and -1 an empty text.
  EXPECT_EQ(SpaceString(300), std::string(255, ' '));
  EXPECT_EQ(SpaceString(3), "   ");
  EXPECT_EQ(SpaceString(0), "");
  EXPECT_EQ(SpaceString(-1), "");
}

struct SegmentCase {
  const char* name;
  double x1, y1, x2, y2;
  int expected;
};
class SegmentInRectTest : public testing::TestWithParam<SegmentCase> {};
// Rectangle left 0, top 10, right 10, bottom 0.
TEST_P(SegmentInRectTest, Classifies) {
  const auto& c = GetParam();
  EXPECT_EQ(SegmentInRect(0, 10, 10, 0, c.x1, c.y1, c.x2, c.y2), c.expected);
  // The ends are swapped to show that the answer does not depend on the segment's direction.
  EXPECT_EQ(SegmentInRect(0, 10, 10, 0, c.x2, c.y2, c.x1, c.y1), c.expected);
}
// Two cases lie on parallel diagonals: y = x + 10 touches the corner (0, 10) and counts, y = x +
// 11 passes it at (0, 11) and does not.
const SegmentCase kSegmentCases[] = {
    {"inside", 1, 1, 9, 9, 1},
    {"crossing_both_ends_outside", -5, 5, 15, 5, 1},
    {"wholly_left", -5, 0, -1, 10, 0},
    {"touching_a_corner", -5, 5, 5, 15, 1},
    {"one_end_inside", 5, 5, 20, 20, 1},
    {"diagonal_missing_corner", -5, 6, 6, 17, 0},
    {"on_the_border", 0, -5, 0, 15, 1},
};
INSTANTIATE_TEST_SUITE_P(Clipping, SegmentInRectTest, testing::ValuesIn(kSegmentCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Clipping, OutCodes) {
  // The code adds 1 for left, 2 for right, 4 for below and 8 for above: (11, -1) is right and
  // below, 2 + 4 = 6.
  EXPECT_EQ(RectOutCode(0, 10, 10, 0, -1, 11), 9);   // left and above
  EXPECT_EQ(RectOutCode(0, 10, 10, 0, -1, -1), 5);   // below-left
  EXPECT_EQ(RectOutCode(0, 10, 10, 0, 11, -1), 6);
  EXPECT_EQ(RectOutCode(0, 10, 10, 0, 10, 0), 0);    // on the border
  EXPECT_EQ(RectOutCode(0, 10, 10, 0, 5, 11), 8);
}

TEST(SystemInfo, CommonControlsFallback) { EXPECT_EQ(CommonControlsVersion(), 400); }

}  // namespace
}  // namespace jv
