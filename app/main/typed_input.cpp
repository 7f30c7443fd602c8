#include "app/main/typed_input.h"

#include <algorithm>
#include <string_view>

#include "app/controls/easy_calc.h"
#include "platform/ini/ini_file.h"
#include "platform/text/typed_number.h"

namespace jv {

bool IsExpression(const std::string& text) {
  for (size_t i = text.find_first_of("+-*/", 1); i != std::string::npos; i = text.find_first_of("+-*/", i + 1)) {
    if (!IsExponentSign(text, i)) return true;
  }
  return false;
}

std::string GeneralNumber(double value) { return TIniFile::FormatFloat(value); }

namespace {

// An expression is evaluated, anything else read as a number.
TypedNumber PartValue(const std::string& part, TEasyCalc& calc, bool& evaluated) {
  evaluated = IsExpression(part);
  if (!evaluated) return ReadTypedNumber(part);
  double v = 0;
  if (!calc.Execute(part, v)) return {};
  return {TypedNumber::Kind::Number, v};
}

bool Past(const TypedNumber& n) { return n.kind == TypedNumber::Kind::PastTheDoubles; }

TypedInput Make(TypedInput::Kind kind, double value = 0, WorldPoint point = {}, std::string text = {}) {
  TypedInput r;
  r.kind = kind;
  r.value = value;
  r.point = point;
  r.text = std::move(text);
  return r;
}

TypedInput Beep() { return Make(TypedInput::Kind::Beep); }

// The blanks of the rule of typed numbers: spaces and tabs.
std::string_view WithoutBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TypedInput ReadTypedInput(const std::string& boxText, int32_t inputFlags, TEasyCalc& calc) {
  // Blanks around a value or a point are no part of it, as in every number
  // field; between the coordinates a blank parts them as a comma does.
  std::string t(WithoutBlanks(boxText));
  if (inputFlags & kInputValue) {
    std::replace(t.begin(), t.end(), ' ', ',');
    bool halve = false;
    if (!t.empty() && (t[0] == 'd' || t[0] == 'D')) {
      t.erase(0, 1);
      halve = true;
    }
    if (IsExpression(t)) {
      double v = 0;
      if (!calc.Execute(t, v)) return Beep();
      // Shown, not sent: the user sees the value before Enter sends it.
      return Make(TypedInput::Kind::Show, 0, {}, GeneralNumber(v));
    }
    const TypedNumber v = ReadTypedNumber(t);
    if (Past(v)) return Make(TypedInput::Kind::PastTheNumbers);
    if (!v.IsNumber()) return Beep();
    return Make(TypedInput::Kind::Value, halve ? v.value * 0.5 : v.value);
  }
  if (inputFlags & kInputCoordinates) {
    // "x,y", "x y", "x , y": the comma when there is one, else the blanks.
    size_t comma = t.find(',');
    size_t after = comma + 1;
    if (comma == std::string::npos) {
      comma = t.find_first_of(" \t");
      if (comma == std::string::npos) return Beep();
      after = t.find_first_not_of(" \t", comma);
    }
    const std::string xt(WithoutBlanks(std::string_view(t).substr(0, comma)));
    const std::string yt(WithoutBlanks(std::string_view(t).substr(after)));
    if (xt.empty() || yt.empty()) return Beep();
    bool xe = false, ye = false;
    const TypedNumber x = PartValue(xt, calc, xe);
    if (x.kind == TypedNumber::Kind::None) return Beep();
    const TypedNumber y = PartValue(yt, calc, ye);
    if (y.kind == TypedNumber::Kind::None) return Beep();
    if (Past(x) || Past(y)) return Make(TypedInput::Kind::PastTheNumbers);
    if (xe || ye) return Make(TypedInput::Kind::Show, 0, {}, GeneralNumber(x.value) + "," + GeneralNumber(y.value));
    return Make(TypedInput::Kind::Point, 0, {x.value, y.value});
  }
  if (inputFlags & kInputText) return Make(TypedInput::Kind::Text, 0, {}, boxText);
  return {};
}

WorldPoint TypedPointInDrawing(WorldPoint typed, bool camPage, WorldPoint machiningOrigin,
                               const LocalOriginState& local, int32_t commandNo) {
  // The relative point takes an offset, which no origin moves.
  if (commandNo == 1010) return typed;
  if (camPage) return {typed.x + machiningOrigin.x, typed.y + machiningOrigin.y};
  const bool editCommand = commandNo >= 7000 && commandNo <= 7999;
  if (!local.set || editCommand) return typed;
  return {local.x + typed.x, local.y + typed.y};
}

}  // namespace jv
