#pragma once
// Evaluator of the arithmetic typed into the command input box: + - * / %
// (integer remainder) ^ (right-associative power that keeps the sign of
// its base), parentheses, a sign at the start of every factor, numbers,
// variables with assignment (NAME=expr), the constants PI and E and the
// functions ABS ARCTAN ARCSIN ARCCOS COS COTAN EXP LN LOG10 LOG2 RANDOM
// ROUND SIN SQR SQRT TAN TRUNC. Variables live as long as the evaluator.
#include <string>
#include <string_view>
#include <vector>

namespace jv {

// True when the "+" or "-" at `at` is the sign of a number's exponent
// (the one in 1E-5), not an operator.
bool IsExponentSign(std::string_view text, size_t at);

class TEasyCalc {
 public:
  // False when the text cannot be evaluated: a missing operand or ")", a
  // term that is no number by the rule of typed numbers ("1,5", "2X"),
  // an unknown function, division by zero, an argument outside a
  // function's domain, or a result that is not a finite number. The
  // evaluation stops at the first character no rule takes; the rest is
  // ignored. The empty text gives 0.
  bool Execute(std::string_view expression, double& value);

  // The variable of that name (case-insensitive); created with 0.
  double& GetVar(std::string_view name);
  void InitVar() { variables_.clear(); }

  static constexpr size_t kMaxLength = 255;

 private:
  enum class Token { Delimiter, Non, Variable, Digit, EndExpr, Func };

  Token GetToken();
  Token GetFuncOrVar();
  void SkipBlanks();
  char Cur() const { return pos_ < expr_.size() ? expr_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= expr_.size(); }
  std::string ReadWord();  // up to a word terminator, upper-cased; advances
  std::string ReadNumberWord();  // a word and the signed exponent it ends in

  void Level1(double& v);
  void Level2(double& v);
  void Level3(double& v);
  void Level4(double& v);
  void Level5(double& v);
  void Level6(double& v);
  void Primitive(double& v);
  void DoFunc(double& v);
  bool MatchName(std::string_view name);
  void Fail() { error_ = true; }
  void Check(double v);  // fails on NaN or infinity, so they never reach a command

  struct ValueRec {
    std::string name;
    double value;
  };

  std::string expr_;
  size_t pos_ = 0;
  size_t wordEnd_ = 0;
  std::string identifier_;
  Token token_ = Token::Non;
  bool error_ = false;
  std::vector<ValueRec> variables_;
};

}  // namespace jv
