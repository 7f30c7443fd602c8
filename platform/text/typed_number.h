#pragma once
// The one reading of a number the user types, for every number field of the
// program: the command input box, the queries, the dialogs' fields and the
// CAM page's edits all take and refuse the same texts. A number is blanks
// (space, tab) around an optional sign and decimal digits with an optional
// "." and an optional exponent, "." whatever the locale: 12, -3.5, .5, 5.,
// 1e-3. Nothing else is one: not full-width digits (typed with the input
// method still in its full-width mode; the box shows what was typed, so the
// slip is seen), "inf", "nan", a thousands separator or a second sign.
// The texts are bytes of an ASCII-compatible encoding (CP932 or UTF-8).
#include <string_view>

namespace jv {

struct TypedNumber {
  enum class Kind {
    None,            // no number
    Number,          // value holds it (one too small for a double is 0)
    PastTheDoubles,  // a number, but larger than a double holds; value is +-infinity
  };
  Kind kind = Kind::None;
  double value = 0;
  bool IsNumber() const { return kind == Kind::Number; }
};

TypedNumber ReadTypedNumber(std::string_view text);

// A whole number: the same rule without point or exponent (an integer
// field's "1.5" is no whole number). Its value is a double, so a caller
// compares it with its range before making an integer of it.
TypedNumber ReadTypedWholeNumber(std::string_view text);

}  // namespace jv
