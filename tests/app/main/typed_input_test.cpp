// What Enter in the command input box makes of a text, per kind of step.
#include "app/main/typed_input.h"

#include <gtest/gtest.h>

#include "app/controls/easy_calc.h"

namespace {

using Kind = jv::TypedInput::Kind;

struct TypedCase {
  const char* name;
  const char* typed;
  int32_t flags;
  Kind kind;
  double a = 0;          // the value, or x
  double b = 0;          // y
  const char* text = "";  // shown or sent text
};

const TypedCase kCases[] = {
    {"value", "12.5", jv::kInputValue, Kind::Value, 12.5},
    {"halved", "d12", jv::kInputValue, Kind::Value, 6},
    {"halved_upper", "D12.5", jv::kInputValue, Kind::Value, 6.25},
    // a leading sign alone does not make an expression
    {"negative", "-3", jv::kInputValue, Kind::Value, -3},
    {"expression_shown", "10+5", jv::kInputValue, Kind::Show, 0, 0, "15"},
    // an expression is shown as it is, without halving
    {"halved_expression", "d10+5", jv::kInputValue, Kind::Show, 0, 0, "15"},
    {"blank_becomes_comma", "1 2", jv::kInputValue, Kind::Beep},
    // Blanks around a value or a point are taken as every number field takes them.
    {"blank_after_value", "12 ", jv::kInputValue, Kind::Value, 12},
    {"blank_before_value", " 12", jv::kInputValue, Kind::Value, 12},
    {"tabs_around_value", "\t-3\t", jv::kInputValue, Kind::Value, -3},
    {"blank_before_point", " 10,10", jv::kInputCoordinates, Kind::Point, 10, 10},
    {"blanks_around_point", "  10 10  ", jv::kInputCoordinates, Kind::Point, 10, 10},
    {"blanks_around_the_comma", "10 , 20", jv::kInputCoordinates, Kind::Point, 10, 20},
    {"two_blanks_between", "10  20", jv::kInputCoordinates, Kind::Point, 10, 20},
    {"blanks_alone_value", "  ", jv::kInputValue, Kind::Beep},
    {"blanks_alone_point", "  ", jv::kInputCoordinates, Kind::Beep},
    {"letters", "abc", jv::kInputValue, Kind::Beep},
    {"evaluator_fails", "2*", jv::kInputValue, Kind::Beep},
    // a sum reads each term as a number field reads it
    {"comma_in_term", "1,5+1", jv::kInputValue, Kind::Beep},
    {"blank_in_term", "1 5+1", jv::kInputValue, Kind::Beep},
    {"letter_in_term", "2x+3", jv::kInputValue, Kind::Beep},
    {"letter_in_term_of_y", "10,2x+3", jv::kInputCoordinates, Kind::Beep},
    // in a point the comma parts the coordinates first
    {"sum_as_y", "1,5+1", jv::kInputCoordinates, Kind::Show, 0, 0, "1,6"},
    {"empty_value", "", jv::kInputValue, Kind::Beep},
    {"lone_d", "d", jv::kInputValue, Kind::Beep},
    {"not_a_number_word", "nan", jv::kInputValue, Kind::Beep},
    // The sign of an exponent makes no expression: the number is sent as typed.
    {"negative_exponent", "1e-3", jv::kInputValue, Kind::Value, 0.001},
    {"pasted_small_number", "1.1657604927612331e-14", jv::kInputValue, Kind::Value, 1.1657604927612331e-14},
    {"exponent_then_operator", "1e-3*2", jv::kInputValue, Kind::Show, 0, 0, "0.002"},
    {"negative_exponent_coordinates", "-42.42,1e-3", jv::kInputCoordinates, Kind::Point, -42.42, 0.001},
    {"exponent_without_digits", "1e-", jv::kInputValue, Kind::Beep},
    // full-width digits (CP932, as the box holds them) are no number, here as
    // in every field
    {"full_width_value", "\x82\x55", jv::kInputValue, Kind::Beep},
    {"full_width_coordinates", "\x82\x50\x82\x4f,\x82\x51\x82\x4f", jv::kInputCoordinates, Kind::Beep},
    // a number past the doubles is one out of range, not "no number"
    {"past_the_doubles_value", "1e999", jv::kInputValue, Kind::PastTheNumbers},
    {"past_the_doubles_y", "10,-1e400", jv::kInputCoordinates, Kind::PastTheNumbers},
    {"coordinates", "10,20", jv::kInputCoordinates, Kind::Point, 10, 20},
    {"coordinates_blank", "10 20", jv::kInputCoordinates, Kind::Point, 10, 20},
    {"comma_and_blank", "10, 20", jv::kInputCoordinates, Kind::Point, 10, 20},
    {"two_commas", "10,,20", jv::kInputCoordinates, Kind::Beep},
    {"no_comma", "10", jv::kInputCoordinates, Kind::Beep},
    {"empty_x", ",20", jv::kInputCoordinates, Kind::Beep},
    {"empty_y", "10,", jv::kInputCoordinates, Kind::Beep},
    {"expression_part", "5+5,20", jv::kInputCoordinates, Kind::Show, 0, 0, "10,20"},
    {"three_parts", "1,2,3", jv::kInputCoordinates, Kind::Beep},
    {"bad_expression_part", "1,2*", jv::kInputCoordinates, Kind::Beep},
    // with value and coordinates allowed the text is a value
    {"value_before_coordinates", "10,20", jv::kInputValue | jv::kInputCoordinates, Kind::Beep},
    {"text", "abc def", jv::kInputText, Kind::Text, 0, 0, "abc def"},
    {"empty_text", "", jv::kInputText, Kind::Text, 0, 0, ""},
    {"no_typed_input", "12", jv::kInputSnappedPoint, Kind::Nothing},
};

class TypedInputTest : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedInputTest, Reads) {
  const TypedCase& c = GetParam();
  jv::TEasyCalc calc;
  const jv::TypedInput r = jv::ReadTypedInput(c.typed, c.flags, calc);
  ASSERT_EQ(r.kind, c.kind);
  if (c.kind == Kind::Value) EXPECT_DOUBLE_EQ(r.value, c.a);
  if (c.kind == Kind::Point) {
    EXPECT_DOUBLE_EQ(r.point.x, c.a);
    EXPECT_DOUBLE_EQ(r.point.y, c.b);
  }
  if (c.kind == Kind::Show || c.kind == Kind::Text) EXPECT_EQ(r.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedInputTest, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

struct OriginCase {
  const char* name;
  bool camPage;
  bool localSet;
  int32_t command;
  double x, y;
};

const OriginCase kOrigins[] = {
    {"no_local_origin", false, false, 2000, 10, 20},
    {"local_origin", false, true, 2000, 110, 70},
    // the edit commands take typed coordinates as they stand
    {"edit_command_low", false, true, 7000, 10, 20},
    {"edit_command_high", false, true, 7999, 10, 20},
    {"after_edit_commands", false, true, 8000, 110, 70},
    // on the CAM page the machining origin counts, whatever the local origin
    {"cam_page", true, true, 0xB010, 15, 25},
    // the relative point's offset is taken as typed, on either page
    {"relative_point_offset", false, true, 1010, 10, 20},
    {"relative_point_offset_cam_page", true, true, 1010, 10, 20},
};

class OriginTest : public testing::TestWithParam<OriginCase> {};

TEST_P(OriginTest, TypedCoordinatesAreRelative) {
  const OriginCase& c = GetParam();
  const jv::LocalOriginState local{100, 50, c.localSet};
  const jv::WorldPoint p = jv::TypedPointInDrawing({10, 20}, c.camPage, {5, 5}, local, c.command);
  EXPECT_DOUBLE_EQ(p.x, c.x);
  EXPECT_DOUBLE_EQ(p.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Origins, OriginTest, testing::ValuesIn(kOrigins),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
