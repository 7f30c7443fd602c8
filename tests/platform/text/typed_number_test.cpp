// The one reading of typed numbers that every number field uses.
#include "platform/text/typed_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Kind = jv::TypedNumber::Kind;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberCase {
  const char* name;
  const char* typed;  // UTF-8, or CP932 bytes where the row says so
  Kind kind;
  double value = 0;
  bool whole = false;  // read as a whole number (an integer field)
};

const NumberCase kCases[] = {
    {"plain", "12.5", Kind::Number, 12.5},
    {"signs", "-3", Kind::Number, -3},
    {"plus", "+7", Kind::Number, 7},
    {"leading_point", ".5", Kind::Number, 0.5},
    {"trailing_point", "5.", Kind::Number, 5},
    {"exponent", "1e-3", Kind::Number, 0.001},
    {"upper_exponent", "-2.5E2", Kind::Number, -250},
    {"blanks_around", " \t4.25 ", Kind::Number, 4.25},
    // too small for a double: 0, which a field's range then judges
    {"finer_than_a_double", "1e-999", Kind::Number, 0},
    // numbers, but past every range: said as out of range, never as no number
    {"past_the_doubles", "1e999", Kind::PastTheDoubles, kInf},
    {"negative_past_the_doubles", "-1e400", Kind::PastTheDoubles, -kInf},
    {"exponent_past_any_int", "1e99999999999999999999", Kind::PastTheDoubles, kInf},
    // full-width digits, point and minus (the input method's full-width mode)
    {"full_width_six", "\xef\xbc\x96", Kind::None},
    {"full_width_1200", "\xef\xbc\x91\xef\xbc\x92\xef\xbc\x90\xef\xbc\x90", Kind::None},
    {"full_width_in_cp932", "\x82\x55", Kind::None},
    {"full_width_point", "3\xef\xbc\x8e" "5", Kind::None},
    {"full_width_minus", "\xef\xbc\x8d" "5", Kind::None},
    {"full_width_blank_before", "\xe3\x80\x80" "5", Kind::None},
    {"empty", "", Kind::None},
    {"blank", "  ", Kind::None},
    {"sign_alone", "-", Kind::None},
    {"point_alone", ".", Kind::None},
    {"two_signs", "+-5", Kind::None},
    {"infinity", "inf", Kind::None},
    {"negative_infinity", "-inf", Kind::None},
    {"nan", "nan", Kind::None},
    {"hexadecimal", "0x10", Kind::None},
    {"comma_decimal", "3,5", Kind::None},
    {"two_points", "1.2.3", Kind::None},
    {"exponent_without_digits", "1e", Kind::None},
    {"exponent_sign_alone", "1e-", Kind::None},
    {"letters_after", "2mm", Kind::None},
    {"blank_inside", "1 2", Kind::None},
    // whole numbers: the same rule without point or exponent
    {"whole", "150", Kind::Number, 150, true},
    {"whole_negative", " -10000 ", Kind::Number, -10000, true},
    // past an int: out of the field's range, not "no number"
    {"whole_past_an_int", "2147483648", Kind::Number, 2147483648.0, true},
    {"whole_fraction", "1.5", Kind::None, 0, true},
    {"whole_exponent", "1e3", Kind::None, 0, true},
    {"whole_full_width", "\xef\xbc\x91\xef\xbc\x95\xef\xbc\x90", Kind::None, 0, true},
};

class TypedNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(TypedNumberTest, Reads) {
  const NumberCase& c = GetParam();
  const jv::TypedNumber n = c.whole ? jv::ReadTypedWholeNumber(c.typed) : jv::ReadTypedNumber(c.typed);
  ASSERT_EQ(n.kind, c.kind);
  if (c.kind != Kind::None) EXPECT_EQ(n.value, c.value);
  EXPECT_EQ(n.IsNumber(), c.kind == Kind::Number);
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedNumberTest, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Past the doubles or finer than they tell, written out in digits.
TEST(TypedNumber, LongDigitRunsAreJudgedByTheirSize) {
  const std::string zeros(400, '0');
  EXPECT_EQ(jv::ReadTypedNumber("1" + zeros).kind, Kind::PastTheDoubles);
  EXPECT_EQ(jv::ReadTypedNumber("0." + zeros + "1").kind, Kind::Number);
  EXPECT_EQ(jv::ReadTypedNumber("0." + zeros + "1e500").kind, Kind::Number);
  EXPECT_EQ(jv::ReadTypedNumber("0." + zeros + "1e800").kind, Kind::PastTheDoubles);
}

}  // namespace
