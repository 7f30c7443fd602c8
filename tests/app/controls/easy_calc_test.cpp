#include "app/controls/easy_calc.h"
#include "tests/pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace jv {
namespace {

struct CalcCase {
  const char* name;
  const char* text;
  std::optional<double> expected;  // nullopt: the evaluation must fail
};

class EasyCalcTest : public testing::TestWithParam<CalcCase> {};

TEST_P(EasyCalcTest, Evaluates) {
  TEasyCalc calc;
  double v = -123;
  bool ok = calc.Execute(GetParam().text, v);
  if (!GetParam().expected) {
    EXPECT_FALSE(ok) << "value " << v;
    return;
  }
  ASSERT_TRUE(ok);
  EXPECT_NEAR(v, *GetParam().expected, 1e-9);
}

const CalcCase kCases[] = {
    {"precedence", "1+2*3", 7},
    {"parentheses", "(1+2)*3", 9},
    {"power_right_assoc", "2^3^2", 512},
    {"power_keeps_base_sign", "-2^2", -4},
    {"power_keeps_base_sign_paren", "(-2)^2", -4},
    {"cube_root_of_negative", "(-8)^(1/3)", -2},
    {"negative_exponent", "2^-1", 0.5},
    {"zero_to_zero", "0^0", 1},
    {"zero_to_five", "0^5", 0},
    {"remainder", "7%3", 1},
    {"remainder_sign_of_left", "-7%3", -1},
    {"remainder_of_integer_parts", "7.9%3.2", 1},
    {"remainder_by_fraction_fails", "5%0.5", std::nullopt},
    {"sign_after_operator", "2*-3", -6},
    {"negative_in_parentheses", "(-4)+1", -3},
    {"functions", "sin(0)+cos(0)", 1},
    {"blank_before_paren_is_variable", "SIN (0)", 0},
    {"ln_zero", "LN(0)", std::nullopt},
    {"error_inside_sum", "1+LN(0)+1", std::nullopt},
    {"log2", "LOG2(8)", 3},
    {"log10", "LOG10(1000)", 3},
    {"sqrt", "SQRT(16)", 4},
    {"constant_e", "E", 2.718281828459045},
    {"constant_pi_lower", "pi", kPi},
    {"round_half_even_up", "ROUND(2.5)", 2},
    {"round_half_even_negative", "ROUND(-2.5)", -2},
    {"round_3_5", "ROUND(3.5)", 4},
    {"trunc", "TRUNC(-2.7)", -2},
    {"division_by_zero", "1/0", std::nullopt},
    {"missing_close", "(1+2", std::nullopt},
    {"operator_at_end", "1+", std::nullopt},
    {"unknown_function", "FOO(1)", std::nullopt},
    {"unknown_name_with_known_first_letter", "LNX(1)", std::nullopt},
    {"leading_point", ".5*2", 1},
    {"rest_ignored", "2 3", 2},
    {"extra_close_ignored", "1+2)", 3},
    {"semicolon_ends", "1;5", 1},
    {"empty", "", 0},
    {"blank_only", "   ", 0},
    {"semicolon_first", ";5", 0},
    // A term is read as every typed number: one that is no number fails the
    // sum (it once counted 0, so 1,5+1 gave 1 and 2X+3 gave 3).
    {"two_points_in_term", "1.2.3+1", std::nullopt},
    {"letter_in_term", "2X", std::nullopt},
    {"letter_in_term_of_sum", "2x+3", std::nullopt},
    {"comma_in_term", "1,5+1", std::nullopt},
    {"comma_in_last_term", "1+1,5", std::nullopt},
    {"full_width_digit_in_term", "1+2\x82\x4f", std::nullopt},
    {"full_width_first_term", "\x82\x51+1", std::nullopt},
    {"sign_first_of_no_rule", "#1+1", std::nullopt},
    {"exponent_without_digits", "1E+A", std::nullopt},
    {"term_finer_than_a_double", "1E-400+1", 1},
    // A number's exponent keeps its sign: 1E-5 is one number, not 1E minus 5.
    {"number_with_negative_exponent", "1E-5", 1e-5},
    {"positive_exponent_sign", "2e+3-1", 1999},
    {"negative_exponent_in_sum", "1.5E-3+1", 1.0015},
    {"pasted_small_number", "1.1657604927612331e-14*1E14", 1.1657604927612331},
    {"exponent_digits", "1E3+1", 1001},
    // Only a number's word takes the sign: a name ending in E still subtracts.
    {"name_ending_in_e_subtracts", "A2E-3", -3},
    {"unknown_variable_is_zero", "Y+1", 1},
    {"tab_before_operator", "1 +\t2", 3},
    // A tab ends a name but not a number; around a number it is a blank, as
    // in every number field.
    {"tab_after_number", "1\t+2", 3},
    {"sqr", "SQR(-3)", 9},
    {"arctan", "ARCTAN(1)*4", kPi},
    {"cotan", "COTAN(PI/4)", 1},
    {"cotan_of_zero", "COTAN(0)", std::nullopt},
    {"exp", "EXP(0)", 1},
    {"abs_nested", "ABS(-(2+3))", 5},
    {"assignment_in_parentheses", "(A=3)*2", 6},
    // The arc functions give their true values over the whole of [-1, 1].
    {"arcsin_one", "ARCSIN(1)", kPi / 2},
    {"arcsin_minus_one", "ARCSIN(-1)", -kPi / 2},
    {"arcsin_half", "ARCSIN(0.5)", kPi / 6},
    {"arcsin_outside", "ARCSIN(1.5)", std::nullopt},
    {"arccos_zero", "ARCCOS(0)", kPi / 2},
    {"arccos_one", "ARCCOS(1)", 0},
    {"arccos_negative", "ARCCOS(-0.5)", 2 * kPi / 3},
    {"arccos_minus_one", "ARCCOS(-1)", kPi},
    {"arccos_outside", "ARCCOS(-1.5)", std::nullopt},
    // No NaN or infinity may reach a command.
    {"sqrt_negative", "SQRT(-1)", std::nullopt},
    {"exp_overflow", "EXP(1000)", std::nullopt},
    {"power_overflow", "10^400", std::nullopt},
    {"product_overflow", "1E300*1E300", std::nullopt},
    {"huge_number_text", "1E999", std::nullopt},
    // An operand must stand where one is due.
    {"doubled_operator", "2**3", std::nullopt},
    {"operator_first", "*3", std::nullopt},
    {"operator_then_blank", "1+ ", std::nullopt},
    {"empty_parentheses", "()", std::nullopt},
    {"sign_without_operand", "2*-", std::nullopt},
    {"random_of_zero", "RANDOM(0)", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Expressions, EasyCalcTest, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(EasyCalc, VariablesPersistAndIgnoreCase) {
  TEasyCalc calc;
  double v = 0;
  ASSERT_TRUE(calc.Execute("X=5", v));
  EXPECT_EQ(v, 5);
  ASSERT_TRUE(calc.Execute("x*2", v));
  EXPECT_EQ(v, 10);
  // A sum holds no second assignment: A takes B's value, the rest is ignored.
  ASSERT_TRUE(calc.Execute("B=7", v));
  ASSERT_TRUE(calc.Execute("A=B=1", v));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(calc.GetVar("a"), 7);
  EXPECT_EQ(calc.GetVar("B"), 7);
  // A failed evaluation assigns nothing.
  EXPECT_FALSE(calc.Execute("X=1/0", v));
  EXPECT_EQ(calc.GetVar("X"), 5);
}

TEST(EasyCalc, RandomStaysBelowItsArgument) {
  TEasyCalc calc;
  for (int i = 0; i < 50; ++i) {
    double v = -1;
    ASSERT_TRUE(calc.Execute("RANDOM(3)", v));
    EXPECT_TRUE(v == 0 || v == 1 || v == 2) << v;
  }
}

TEST(EasyCalc, OverlongTextIsRefused) {
  TEasyCalc calc;
  std::string text(254, ' ');
  text += "1";
  double v = 0;
  EXPECT_TRUE(calc.Execute(text, v));
  EXPECT_EQ(v, 1);
  text.insert(0, " ");
  EXPECT_FALSE(calc.Execute(text, v));
}

}  // namespace
}  // namespace jv
