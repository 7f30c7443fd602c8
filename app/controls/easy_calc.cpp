#include "app/controls/easy_calc.h"

#include <cmath>
#include <cstring>
#include <random>

#include "platform/text/ascii_case.h"
#include "platform/text/typed_number.h"

namespace jv {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDelimiter(char c) { return c && std::strchr("%()*+-/=^", c); }
bool IsSeparator(char c) { return c && std::strchr("\t %)*+-/;=\\^", c); }
bool IsWordTerminator(char c) { return c && std::strchr(" %()*+-/;=\\^", c); }

// Digits with at most one point, then "E": a number whose exponent follows.
bool IsMantissaThenE(std::string_view w) {
  if (w.size() < 2 || w.back() != 'E') return false;
  w.remove_suffix(1);
  int points = 0, digits = 0;
  for (char c : w) {
    if (c == '.') ++points;
    else if (c >= '0' && c <= '9') ++digits;
    else return false;
  }
  return points <= 1 && digits > 0;
}

std::mt19937& Generator() {
  static std::mt19937 g{std::random_device{}()};
  return g;
}

}  // namespace

bool IsExponentSign(std::string_view text, size_t at) {
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
  if (at + 1 >= text.size() || text[at + 1] < '0' || text[at + 1] > '9') return false;
  size_t start = at;
  while (start > 0 && !IsWordTerminator(text[start - 1])) --start;
  std::string word;
  for (size_t i = start; i < at; ++i) word += AsciiUpper(text[i]);
  return IsMantissaThenE(word);
}

void TEasyCalc::Check(double v) {
  if (!std::isfinite(v)) error_ = true;
}

double& TEasyCalc::GetVar(std::string_view name) {
  const std::string upper = ToAsciiUpper(name);
  for (ValueRec& v : variables_) {
    if (v.name == upper) return v.value;
  }
  variables_.push_back({upper, 0.0});
  return variables_.back().value;
}

void TEasyCalc::SkipBlanks() {
  while (!AtEnd() && IsBlank(expr_[pos_])) ++pos_;
}

TEasyCalc::Token TEasyCalc::GetToken() {
  SkipBlanks();
  char c = Cur();
  if (IsDelimiter(c)) return token_ = Token::Delimiter;
  if (c == '.' || (c >= '0' && c <= '9')) return token_ = Token::Digit;
  if (c == ';') return token_ = Token::EndExpr;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return token_ = GetFuncOrVar();
  return token_ = Token::Non;
}

// A word with "(" in it is a function call, so "SIN(30)" calls SIN while
// "SIN (30)" names a variable SIN.
TEasyCalc::Token TEasyCalc::GetFuncOrVar() {
  size_t end = pos_;
  while (end < expr_.size() && !IsSeparator(expr_[end])) ++end;
  identifier_.clear();
  for (size_t i = pos_; i < end; ++i) identifier_ += AsciiUpper(expr_[i]);
  wordEnd_ = end;
  if (identifier_.find('(') != std::string::npos || identifier_ == "PI" || identifier_ == "E") return Token::Func;
  return Token::Variable;
}

std::string TEasyCalc::ReadWord() {
  std::string w;
  while (!AtEnd() && !IsWordTerminator(expr_[pos_])) w += AsciiUpper(expr_[pos_++]);
  return w;
}

// A number's word goes on over the sign of its exponent, so that 1E-5 is
// one number (a pasted 1.1657604927612331e-14 as well), not 1E minus 5.
std::string TEasyCalc::ReadNumberWord() {
  std::string w = ReadWord();
  if (IsMantissaThenE(w) && !AtEnd() && (Cur() == '+' || Cur() == '-') && pos_ + 1 < expr_.size() &&
      expr_[pos_ + 1] >= '0' && expr_[pos_ + 1] <= '9') {
    w += expr_[pos_++];
    w += ReadWord();
  }
  return w;
}

bool TEasyCalc::Execute(std::string_view expression, double& value) {
  expr_.assign(expression);
  pos_ = 0;
  error_ = false;
  value = 0;
  if (expr_.size() > kMaxLength) return false;
  Token t = GetToken();
  // A first character no rule takes is a term that is no number ("２+1",
  // full width): refused, not 0. Nothing at all, or ";" first, is 0.
  if (t == Token::Non && !AtEnd()) return false;
  if (t != Token::Non && t != Token::EndExpr) Level1(value);
  return !error_;
}

void TEasyCalc::Level1(double& v) {
  if (token_ == Token::Variable) {
    size_t after = wordEnd_;
    while (after < expr_.size() && IsBlank(expr_[after])) ++after;
    if (after < expr_.size() && expr_[after] == '=') {
      std::string name = identifier_;
      pos_ = after + 1;
      GetToken();
      Level2(v);
      if (!error_) GetVar(name) = v;
      return;
    }
  }
  Level2(v);
}

void TEasyCalc::Level2(double& v) {
  Level3(v);
  SkipBlanks();
  while (!error_ && !AtEnd() && (Cur() == '+' || Cur() == '-')) {
    char op = Cur();
    ++pos_;
    if (AtEnd()) {
      Fail();
      return;
    }
    GetToken();
    double r = 0;
    Level3(r);
    v = op == '+' ? v + r : v - r;
    Check(v);
    SkipBlanks();
  }
}

void TEasyCalc::Level3(double& v) {
  Level4(v);
  SkipBlanks();
  while (!error_ && !AtEnd() && (Cur() == '*' || Cur() == '/' || Cur() == '%')) {
    char op = Cur();
    ++pos_;
    if (AtEnd()) {
      Fail();
      return;
    }
    GetToken();
    double r = 0;
    Level4(r);
    if (error_) return;
    if (op == '*') {
      v *= r;
    } else if (op == '/') {
      if (r == 0) return Fail();
      v /= r;
    } else {
      double a = std::trunc(v), b = std::trunc(r);
      if (b == 0) return Fail();
      v = std::fmod(a, b);
    }
    Check(v);
    SkipBlanks();
  }
}

// x ^ y keeps the sign of x: (-2)^2 is -4 and (-8)^(1/3) is -2.
void TEasyCalc::Level4(double& v) {
  Level5(v);
  if (error_) return;
  SkipBlanks();
  if (Cur() != '^') return;
  ++pos_;
  if (AtEnd()) return Fail();
  GetToken();
  double y = 0;
  Level4(y);
  if (error_) return;
  if (v == 0) {
    v = y == 0 ? 1 : 0;
    return;
  }
  v = (v < 0 ? -1.0 : 1.0) * std::exp(y * std::log(std::fabs(v)));
  Check(v);
}

void TEasyCalc::Level5(double& v) {
  if (token_ == Token::Delimiter && (Cur() == '+' || Cur() == '-')) {
    char op = Cur();
    ++pos_;
    GetToken();
    Level6(v);
    if (op == '-') v = -v;
    return;
  }
  Level6(v);
}

void TEasyCalc::Level6(double& v) {
  if (token_ == Token::Delimiter && Cur() == '(') {
    ++pos_;
    GetToken();
    Level1(v);
    if (error_) return;
    SkipBlanks();
    if (Cur() != ')') return Fail();
    ++pos_;
    SkipBlanks();
    return;
  }
  Primitive(v);
}

void TEasyCalc::Primitive(double& v) {
  switch (token_) {
    case Token::Variable:
      pos_ = wordEnd_;
      v = GetVar(identifier_);
      break;
    case Token::Digit: {
      // A term is read as every typed number is: "1,5", "2X" and "1.2.3"
      // are no numbers, and a sum holding one is refused, not summed as 0.
      // One too large for a double is an overflow.
      const TypedNumber n = ReadTypedNumber(ReadNumberWord());
      if (!n.IsNumber()) return Fail();
      v = n.value;
      break;
    }
    case Token::Func:
      DoFunc(v);
      break;
    default:
      // An operand is due but none stands here (2**3, *3, 1+ ;).
      return Fail();
  }
  SkipBlanks();
}

bool TEasyCalc::MatchName(std::string_view name) {
  size_t start = pos_;
  if (ReadWord() == name) return true;
  pos_ = start;
  return false;
}

void TEasyCalc::DoFunc(double& v) {
  static constexpr const char* kNames[] = {"ABS", "ARCTAN", "ARCSIN", "ARCCOS", "COS", "COTAN", "EXP",
                                           "E",   "LN",     "LOG10",  "LOG2",   "PI",  "RANDOM", "ROUND",
                                           "SIN", "SQR",    "SQRT",   "TAN",    "TRUNC"};
  const char first = AsciiUpper(Cur());
  const char* matched = nullptr;
  for (const char* n : kNames) {
    if (n[0] == first && MatchName(n)) {
      matched = n;
      break;
    }
  }
  if (!matched) return Fail();
  std::string_view name = matched;
  if (name == "PI") {
    v = kPi;
    return;
  }
  if (name == "E") {
    v = kE;
    return;
  }
  SkipBlanks();
  if (Cur() != '(') return Fail();
  ++pos_;
  GetToken();
  double x = 0;
  Level1(x);
  if (error_) return;
  SkipBlanks();
  if (Cur() != ')') return Fail();
  ++pos_;
  SkipBlanks();

  if (name == "ABS") {
    v = std::fabs(x);
  } else if (name == "ARCTAN") {
    v = std::atan(x);
  } else if (name == "ARCSIN") {
    if (std::fabs(x) > 1) return Fail();
    v = std::asin(x);
  } else if (name == "ARCCOS") {
    if (std::fabs(x) > 1) return Fail();
    v = std::acos(x);
  } else if (name == "COS") {
    v = std::cos(x);
  } else if (name == "COTAN") {
    if (std::sin(x) == 0) return Fail();
    v = std::cos(x) / std::sin(x);
  } else if (name == "EXP") {
    v = std::exp(x);
  } else if (name == "LN" || name == "LOG10" || name == "LOG2") {
    if (x <= 0) return Fail();
    v = std::log(x);
    if (name == "LOG10") v /= std::log(10.0);
    if (name == "LOG2") v /= std::log(2.0);
  } else if (name == "RANDOM") {
    double n = std::trunc(x);
    if (!(n >= 1) || n > 2147483647.0) return Fail();
    v = static_cast<double>(std::uniform_int_distribution<long long>(0, static_cast<long long>(n) - 1)(Generator()));
  } else if (name == "ROUND") {
    v = std::nearbyint(x);  // the default rounding mode sends halves to the even neighbour
  } else if (name == "SIN") {
    v = std::sin(x);
  } else if (name == "SQR") {
    v = x * x;
  } else if (name == "SQRT") {
    if (x < 0) return Fail();
    v = std::sqrt(x);
  } else if (name == "TAN") {
    if (std::cos(x) == 0) return Fail();
    v = std::sin(x) / std::cos(x);
  } else {  // TRUNC
    v = std::trunc(x);
  }
  Check(v);
}

}  // namespace jv
