// Cutting to four decimals: a number that has four decimals keeps them,
// whatever the binary rounding of its product with 10000 (2.51 times 10000
// is 25099.999999999996 and was cut to 2.5099).
#include "core/geometry/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace jv {
namespace {

// The values of `typed` whose step count is not `steps`, the first few
// of them and how many.
struct Misses {
  std::vector<std::string> first;
  int count = 0;
  void Check(double typed, double steps) {
    if (FourDecimalSteps(typed) == steps) return;
    if (++count <= 10) first.push_back(std::to_string(steps) + " steps counted " + std::to_string(FourDecimalSteps(typed)));
  }
};
std::ostream& operator<<(std::ostream& os, const Misses& m) {
  for (const std::string& s : m.first) os << s << "\n";
  return os << m.count << " missed";
}

// Every size of 0.01 to 20.00 in steps of 0.01, as typed (the real nearest
// the decimal), counts its steps whole.
TEST(FourDecimalSteps, EveryHundredthUpToTwentyCountsItsStepsWhole) {
  Misses misses;
  for (int k = 1; k <= 2000; ++k) {
    const double typed = std::stod(std::to_string(k / 100) + "." + (k % 100 < 10 ? "0" : "") + std::to_string(k % 100));
    misses.Check(typed, k * 100.0);
    misses.Check(-typed, -k * 100.0);
  }
  EXPECT_EQ(misses.count, 0) << misses;
}

// Every four-decimal number of 0.0001 to 3.0000 counts its steps whole, and
// so do the reals next to it either side.
TEST(FourDecimalSteps, EveryFourDecimalNumberUpToThreeCountsItsStepsWhole) {
  Misses misses;
  for (int k = 1; k <= 30000; ++k) {
    const double typed = k / 10000.0;
    misses.Check(typed, k);
    misses.Check(std::nextafter(typed, 0.0), k);
    misses.Check(std::nextafter(typed, 10.0), k);
  }
  EXPECT_EQ(misses.count, 0) << misses;
}

struct CutCase {
  const char* name;
  double x;
  double steps;  // FourDecimalSteps(x)
  double to4;    // RoundTo4Decimals(x), exactly as the step count times 0.0001 gives it
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class FourDecimalCut : public testing::TestWithParam<CutCase> {};

TEST_P(FourDecimalCut, CountsStepsAndRounds) {
  const CutCase& c = GetParam();
  EXPECT_EQ(FourDecimalSteps(c.x), c.steps);
  EXPECT_EQ(TruncateTo4Decimals(c.x), c.steps * 0.0001);
  EXPECT_EQ(RoundTo4Decimals(c.x), c.to4);
}

const CutCase kCutCases[] = {
    // 25099.999999999996 steps: the product's rounding, not a fifth decimal
    {"two_point_five_one", 2.51, 25100, 25100 * 0.0001},
    {"one_point_zero_zero_one", 1.001, 10010, 10010 * 0.0001},
    {"one_point_zero_zero_zero_nine", 1.0009, 10009, 10009 * 0.0001},
    // a true fifth decimal is cut, not rounded
    {"fifth_decimal_cut", 2.50999, 25099, 25100 * 0.0001},
    {"just_below_a_step", 2.5099999, 25099, 25100 * 0.0001},
    {"negative_cut_toward_zero", -2.50999, -25099, -25100 * 0.0001},
    // a half typed as such rounds away from zero
    {"typed_half_rounds_up", 2.51005, 25100, 25101 * 0.0001},
    {"typed_negative_half_rounds_away", -2.51005, -25100, -25101 * 0.0001},
    {"below_one_step", 0.00009, 0, 1 * 0.0001},
    {"zero", 0.0, 0, 0},
    // past 2^53 steps no decimal is left to cut
    {"huge", 1e300, 1e300 * 10000.0, 1e300 * 10000.0 * 0.0001},
};
INSTANTIATE_TEST_SUITE_P(Rounding, FourDecimalCut, testing::ValuesIn(kCutCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FourDecimalSteps, NoNumberStaysNoNumber) {
  EXPECT_TRUE(std::isnan(FourDecimalSteps(std::nan(""))));
  EXPECT_EQ(FourDecimalSteps(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace jv
