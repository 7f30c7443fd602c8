// Reading a multi-line text's formatted value, one run of equal formatting
// at a time, into a child text.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "core/files/dxf_text_justification.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/text_codepages.h"
#include "platform/codepages/dxf_text_codes.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

// Indentation values come in a unit a hair larger than the drawing's.
constexpr double kIndentUnit = 0.999963199872;

int HexAt(const std::string& S, size_t From) {
  if (From + 4 > S.size()) return 0;
  char* end = nullptr;
  const std::string digits = S.substr(From, 4);
  const long v = std::strtol(digits.c_str(), &end, 16);
  return end == digits.c_str() + 4 ? static_cast<int>(v) : 0;
}

// A number with "." as decimal separator; Ok is false when none parses.
double NumberOf(std::string S, bool& Ok) {
  for (char& c : S)
    if (c == ',') c = '.';
  char* end = nullptr;
  const double v = std::strtod(S.c_str(), &end);
  Ok = !S.empty() && end != S.c_str();
  return Ok ? v : 0;
}

// The value from Pos up to the first of Stops; the second byte of a
// two-byte character is never a stop.
std::string TakeUntil(const std::string& S, size_t& Pos, std::string_view Stops, int CodePage) {
  size_t end = Pos;
  while (end < S.size() && Stops.find(S[end]) == std::string_view::npos)
    end += IsLeadByte(CodePage, static_cast<unsigned char>(S[end])) && end + 1 < S.size() ? 2 : 1;
  std::string r = S.substr(Pos, end - Pos);
  Pos = end;
  return r;
}

// A code's closing ";" belongs to the code.
void SkipSemicolon(const std::string& S, size_t& Pos) {
  if (Pos < S.size() && S[Pos] == ';') ++Pos;
}

// "\U+xxxx" with four hexadecimal digits at Pos, other than the diameter
// sign, which has a font of its own.
bool IsCharacterCode(const std::string& S, size_t Pos) {
  if (Pos + 7 > S.size() || S[Pos] != '\\' || (S[Pos + 1] != 'U' && S[Pos + 1] != 'u') || S[Pos + 2] != '+')
    return false;
  for (size_t i = Pos + 3; i < Pos + 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(S[i]))) return false;
  return S.compare(Pos + 3, 4, "2205") != 0;
}

// "\M+nxxxx" (or "\m+") at Pos as the code a text reads, "\M+nxxxx"; one
// cut short by the end goes to the text as it stands, which counts the
// character lost; "" when none stands there.
std::string MultiByteCodeAt(const std::string& S, size_t Pos) {
  if (Pos + 3 > S.size() || S[Pos] != '\\' || (S[Pos + 1] != 'M' && S[Pos + 1] != 'm') || S[Pos + 2] != '+')
    return {};
  return "\\M+" + S.substr(Pos + 3, kDxfMultiByteCodeBytes - 3);
}

// What ends the body of a code that runs to its ";"; empty for the others.
std::string_view StopsOf(char Code) {
  switch (Code) {
    case 'p': return jv::kDxfParagraphCodeStops;
    case 'C':
    case 'c': return ";|";
    case 'F':
    case 'f': return "\\;{}|";
    case 'W':
    case 'w':
    case 'T':
    case 't':
    case 'Q':
    case 'q': return "\\;";
    case 'S':
    case 's': return ";";
    default: return {};
  }
}

void SetStyleBit(TmvExtFont& Font, TmvFontStyle Bit, bool On) {
  TmvFontStyles s = Font.Style();
  s.set(Bit, On);
  Font.SetStyle(s);
}

TcdDXFText* ChildAt(TcdDXFEntity* Block, int Index) {
  return Index >= 0 && Index < Block->GetCount() ? As<TcdDXFText>(Block->GetEntity(Index)) : nullptr;
}

}  // namespace

void TcdDXFText::CopyFormat(const TcdDXFText& From) {
  Height = From.Height;
  WidthFactor = From.Style ? From.Style->WidthFactor : From.WidthFactor;
  Layer = From.Layer;
  IsTrueType = From.IsTrueType;
  SHXFontName = From.SHXFontName;
  VAlign = From.VAlign;
  HAlign = From.HAlign;
  Oblique = From.Oblique;
  Font.SetColor(From.Font.Color());
  Font.SetName(From.Font.Name());
  TmvFontStyles s = Font.Style();
  for (TmvFontStyle bit : {fmUnderline, fmItalic, fmBold}) s.set(bit, From.Font.Style().test(bit));
  Font.SetStyle(s);
}

int TcdDXFText::Parse(const std::string& Value, size_t& Pos, TcdDXFEntity* Block,
                      std::vector<int>& Groups, int CodePage, size_t LastSemicolon) {
  if (!FormatState) FormatState = std::make_unique<TcdParagraphState>();
  const int self = Block->GetCount();
  bool pushed = false, copied = false;
  int feeds = 0;
  const auto push = [&] {
    if (pushed) return;
    pushed = true;
    const TcdDXFText* top = Groups.empty() ? nullptr : ChildAt(Block, Groups.back());
    if (top && !top->Text.empty() && top->Text.find_first_not_of(' ') == std::string::npos)
      Groups.back() = self;
    else
      Groups.push_back(self);
  };
  const auto copy_group = [&] {
    copied = true;
    if (Groups.empty()) return;
    if (const TcdDXFText* top = ChildAt(Block, Groups.back()); top && top != this) CopyFormat(*top);
  };
  const auto has_text = [&] { return !Text.empty() || !UnicodeText.empty(); };

  while (Pos < Value.size()) {
    const char c = Value[Pos];
    const char next = Pos + 1 < Value.size() ? Value[Pos + 1] : '\0';
    if (next && IsLeadByte(CodePage, static_cast<unsigned char>(c))) {
      Text.append(Value, Pos, 2);
      Pos += 2;
      continue;
    }
    // A character given by its code is text of the run: the child turns
    // it into the character when it is loaded.
    if (IsCharacterCode(Value, Pos)) {
      Text += "\\U+";
      Text.append(Value, Pos + 3, 4);
      Pos += 7;
      continue;
    }
    if (const std::string code = MultiByteCodeAt(Value, Pos); !code.empty()) {
      Text += code;
      Pos += code.size();
      continue;
    }
    if ((c >= 1 && c <= 4) || c == '\\' || c == '|') {
      if (c == '\\' && (next == '\\' || next == '{' || next == '}')) {
        Text += next;
        Pos += 2;
        continue;
      }
      // A space no line breaks at.
      if (c == '\\' && next == '~') {
        Text += ' ';
        Pos += 2;
        continue;
      }
      if (has_text()) {
        push();
        break;
      }
      if (!copied) copy_group();
      char code = c;
      if (c == '\\' || c == '|') {
        if (!next) {
          ++Pos;
          break;
        }
        code = next;
        Pos += 2;
      } else {
        ++Pos;
      }
      if (code == '$') {
        if (const TcdDXFText* top = Groups.empty() ? nullptr : ChildAt(Block, Groups.back())) {
          Height = top->Height;
          Font.SetName(top->Font.Name());
          Font.SetStyle(top->Font.Style());
          Point.X = top->Point.X;
        }
        Point.Y -= Height;
        continue;
      }
      if (ParseCode(code, c == '|', Value, Pos, feeds, push, CodePage, LastSemicolon)) break;
      continue;
    }
    if (c == '^') {
      if (!next) {
        ++Pos;
        continue;
      }
      const char n = jv::AsciiUpper(next);
      if (n == 'I' || n == 'J') {
        if (has_text()) break;
        FormatState->TabX = 6 * Height;
        if (n == 'J') Point.X = 0;
        Pos += 2;
        continue;
      }
      Text += '^';
      ++Pos;
      continue;
    }
    if (c == '{') {
      if (has_text()) break;
      if (Pos != 0) {
        if (!copied) copy_group();
        push();
      }
      ++Pos;
      continue;
    }
    if (c == '}') {
      ++Pos;
      if (!Groups.empty()) Groups.pop_back();
      break;
    }
    Text += c;
    ++Pos;
  }
  if (!copied) copy_group();
  if (feeds == 1) FormatState->LineOffset = -1.6 * Height;
  return feeds;
}

bool TcdDXFText::ParseCode(char Code, bool AfterBar, const std::string& Value, size_t& Pos, int& Feeds,
                           const std::function<void()>& Push, int CodePage, size_t LastSemicolon) {
  const auto digit = [&]() -> char {
    const char d = Pos < Value.size() ? Value[Pos++] : '\0';
    SkipSemicolon(Value, Pos);
    return d;
  };
  const auto take = [&](std::string_view Stops) {
    std::string r = TakeUntil(Value, Pos, Stops, CodePage);
    if (Stops.find(';') != std::string_view::npos) SkipSemicolon(Value, Pos);
    return r;
  };
  // A code that runs to its ";" and meets none is text from its backslash
  // on; one whose ";" lies past a paragraph break takes the paragraphs in.
  if (const std::string_view stops = StopsOf(Code); !AfterBar && !stops.empty()) {
    const jv::DxfCodeBody body = jv::DxfCodeBodyAt(
        Value, Pos, stops, [CodePage](unsigned char b) { return IsLeadByte(CodePage, b); }, LastSemicolon);
    if (!body.code) {
      Text += '\\';
      --Pos;  // the letter is read again as text
      return false;
    }
    if (body.overParagraphs && FormatState) FormatState->ParagraphsTaken = true;
  }
  switch (Code) {
    case 1:
    case 'L': SetStyleBit(Font, fmUnderline, true); return false;
    case 2:
    case 'l': SetStyleBit(Font, fmUnderline, false); return false;
    case 3:
    case 'O':
    case 'K': SetStyleBit(Font, fmStrikeOut, true); return false;
    case 4:
    case 'o':
    case 'k': SetStyleBit(Font, fmStrikeOut, false); return false;
    case 'A':
    case 'a': {
      const char d = digit();
      VAlign = d == '1' ? 4 : d == '2' ? 5 : 3;
      return false;
    }
    case 'B':
    case 'b': SetStyleBit(Font, fmBold, digit() == '1'); return false;
    case 'I':
    case 'i': SetStyleBit(Font, fmItalic, digit() == '1'); return false;
    case 'C':
    case 'c': {
      const std::string n = take(StopsOf(Code));
      if (!AfterBar) {
        const long index = std::clamp(std::strtol(n.c_str(), nullptr, 10), -100000L, 100000L);
        Font.SetColor(static_cast<uint32_t>(TcdDXFConverter::IntToColor(static_cast<int>(index))));
      }
      return false;
    }
    case 'F':
    case 'f': {
      const std::string name = take(StopsOf(Code));
      if (jv::AsciiFindNoCase(name, ".shx") != std::string::npos) {
        SHXFontName = name;
        IsTrueType = false;
      } else {
        Font.SetName(name);
        IsTrueType = true;
      }
      SetStyleBit(Font, fmBold, false);
      SetStyleBit(Font, fmItalic, false);
      return false;
    }
    case 'H':
    case 'h': {
      const size_t from = Pos;
      while (Pos < Value.size() && (std::isdigit(static_cast<unsigned char>(Value[Pos])) ||
                                    Value[Pos] == '.' || Value[Pos] == ','))
        ++Pos;
      const std::string number = Value.substr(from, Pos - from);
      const bool relative = Pos < Value.size() && (Value[Pos] == 'x' || Value[Pos] == 'X');
      if (relative) ++Pos;
      SkipSemicolon(Value, Pos);
      if (number.empty()) return false;
      bool ok;
      double v = NumberOf(number, ok);
      if (!ok) v = 1;
      if (relative) v *= Height;
      const double e = v - Height;
      Height += e;
      if (VAlign == 3) Point.Y += e;
      if (VAlign == 4) Point.Y += e / 2;
      return false;
    }
    case 'W':
    case 'w': {
      bool ok;
      const double v = NumberOf(take(StopsOf(Code)), ok);
      if (ok) WidthFactor = ToSingle(v);
      return false;
    }
    case 'T':
    case 't':
    case 'Q':
    case 'q': take(StopsOf(Code)); return false;  // tracking and slant: read, not applied
    // A column break (N) and the break before the part of a dimension's
    // text that stands below its line (X) end the line as a line feed
    // does; neither is text.
    case 'N':
    case 'X':
    case 'P':
      if (!AfterBar) {
        FormatState->LineOffset -= 1.6 * Height;
        ++Feeds;
        if (Code == 'N') ++FormatState->ColumnBreaks;
      }
      return false;
    case 'S':
    case 's': {
      const std::string part = TakeUntil(Value, Pos, StopsOf(Code), CodePage);
      if (Pos < Value.size()) {
        ++Pos;
        Text = part;
        FormatState->StackState = 1;
      } else {
        Text = "\\S" + part;
      }
      Push();
      return FormatState->StackState != 0;
    }
    case 'U':
    case 'u': {
      if (Value.compare(Pos, 5, "+2205") == 0) {
        Pos += 5;
        Font.SetName("Symbol");
        Text += '\xC6';
        return true;
      }
      if (Pos < Value.size() && Value[Pos] == '+') {
        UnicodeText.push_back(static_cast<char16_t>(HexAt(Value, Pos + 1)));
        Pos = std::min(Value.size(), Pos + 5);
        while (Pos + 7 <= Value.size() && Value.compare(Pos, 3, "\\U+") == 0 &&
               Value.compare(Pos, 7, "\\U+2205") != 0) {
          UnicodeText.push_back(static_cast<char16_t>(HexAt(Value, Pos + 3)));
          Pos += 7;
        }
        Text = UnicodeToText(CodePage, UnicodeText);
      }
      Push();
      return true;
    }
    case 'M':
    case 'm':
      // A "\M+" code is text of the run (Parse); "\M" without it is dropped.
      return false;
    case 'p': {
      const char kind = Pos < Value.size() ? Value[Pos] : '\0';
      const std::string body = take(StopsOf(Code));
      bool named = false;
      const char justified = jv::DxfParagraphJustification(body, named);
      if (named) FormatState->Justified = justified;
      std::vector<double> values;
      for (size_t at = 1; at <= body.size();) {
        size_t end = body.find(',', at);
        std::string item = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The justification is no number.
        if (item.empty() || item[0] != 'q') {
          while (!item.empty() && std::isalpha(static_cast<unsigned char>(item[0]))) item.erase(0, 1);
          bool ok;
          const double v = NumberOf(item, ok);
          values.push_back(ok ? v : 1);
        }
        if (end == std::string::npos) break;
        at = end + 1;
      }
      const auto value = [&](size_t i) { return (i < values.size() ? values[i] : 1) * kIndentUnit; };
      if (kind == 'i') {
        FormatState->FirstIndent = value(0);
        FormatState->LeftIndent = value(1);
        FormatState->TabStop = value(2);
      } else if (kind == 'l') {
        FormatState->LeftIndent = value(0);
        if (values.size() > 1) FormatState->TabStop = value(1);
      } else if (kind == 't') {
        FormatState->TabStop = value(0);
      }
      return false;
    }
    default:
      if (!AfterBar) {
        Text += '\\';
        --Pos;  // the character is read again as text
      }
      return false;
  }
}

}  // namespace jv::dwg
