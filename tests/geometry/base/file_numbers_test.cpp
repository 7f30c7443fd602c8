#include "geometry/base/file_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RealRow {
  const char* name;
  std::string text;
  FileRealKind kind;
  double value;  // for a number
};

class FileRealTest : public testing::TestWithParam<RealRow> {};

TEST_P(FileRealTest, IsANumberDamageOrNoNumber) {
  const FileReal r = ReadFileReal(GetParam().text);
  EXPECT_EQ(r.kind, GetParam().kind);
  EXPECT_EQ(r.value, GetParam().value);
}

constexpr auto kNumber = FileRealKind::Number;
constexpr auto kDamage = FileRealKind::Damage;
constexpr auto kNone = FileRealKind::NotANumber;

const RealRow kRows[] = {
    {"plain", "12.5", kNumber, 12.5},
    {"exponent", "-1.5E3", kNumber, -1500},
    {"largest", "1.7976931348623157e308", kNumber, 1.7976931348623157e308},
    {"smallest", "4.9e-324", kNumber, 4.9e-324},
    // The spellings the number reader takes for NaN and the infinities.
    {"nan", "nan", kDamage, 0},
    {"nan_in_capitals", "NAN", kDamage, 0},
    {"nan_with_payload", "nan(12)", kDamage, 0},
    {"minus_nan", "-nan", kDamage, 0},
    {"inf", "inf", kDamage, 0},
    {"minus_infinity", "-Infinity", kDamage, 0},
    // Past the doubles, by digits or by exponent, on either side of 0.
    {"past_the_doubles", "1e309", kDamage, 0},
    {"past_the_doubles_below_zero", "-2.5e308", kDamage, 0},
    {"fraction_past_the_doubles", ".5e310", kDamage, 0},
    {"leading_zeros_past_the_doubles", "000.00012e313", kDamage, 0},
    {"leading_zeros_within_the_doubles", "000.00012e312", kNumber, 1.2e308},
    {"four_hundred_digits", std::string(400, '9'), kDamage, 0},
    {"exponent_of_many_digits", "1e99999999999999999999", kDamage, 0},
    // Too small for the doubles: as good as 0.
    {"below_the_doubles", "1e-400", kNumber, 0},
    {"many_digits_below_the_doubles", "123456e-330", kNumber, 0},
    {"leading_zeros_below_the_doubles", "0.0001e-321", kNumber, 0},
    {"exponent_of_many_digits_below", "-7e-99999999999999999999", kNumber, 0},
    {"zero_of_a_huge_exponent", "0e99999", kNumber, 0},
    // No number, or more than one.
    {"empty", "", kNone, 0},
    {"word", "abc", kNone, 0},
    {"trailing_letters", "1.5x", kNone, 0},
    {"infinity_misspelt", "infinit", kNone, 0},
    {"blank_around", " 1", kNone, 0},
    {"plus", "+1", kNone, 0},
    {"hexadecimal", "0x10", kNone, 0},
};

INSTANTIATE_TEST_SUITE_P(FileNumbers, FileRealTest, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// Numbers shown with a fixed count of decimals come out whole: a 64-byte
// buffer cut the status bar's X of a point at 1e300 to its first digits.
TEST(FixedDecimals, SpellsEveryFiniteNumberWhole) {
  EXPECT_EQ(FixedDecimals(-1.5, 3), "-1.500");
  EXPECT_EQ(FixedDecimals(2.51, 4), "2.5100");
  EXPECT_EQ(FixedDecimals(0.00049, 3), "0.000");
  EXPECT_EQ(FixedDecimals(12.5, 0), "12");  // halves go to the even neighbour, as printf does
  const std::string huge = FixedDecimals(1e300, 3);
  EXPECT_EQ(huge.size(), 301u + 4u);
  EXPECT_EQ(huge.substr(0, 4), "1000");
  EXPECT_EQ(FixedDecimals(-1.7976931348623157e308, 5).size(), 1u + 309u + 6u);
}

}  // namespace
