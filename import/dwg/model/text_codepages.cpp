/*
 * Converts drawing text between code pages, rewrites its control codes and offers small search,
 * line and number helpers. The conversions pass straight to the platform routines, while
 * ReplaceControlCodes works here in ordered passes over one string, each reading what the pass
 * before it wrote. The substitution list is the one piece of state kept between calls.
 */
#include "import/dwg/model/text_codepages.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/codepages/drawing_code_pages.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"

namespace jv::dwg {

// One list for the whole process, built on the first call. Callers get a reference, so a change
// reaches every later ReplaceControlCodes.
std::vector<std::string>& TextSubstitutions() {
  static std::vector<std::string> list;
  return list;
}

namespace {

// Occurrences alternate between on and off: "a%%ub%%uc" becomes a, on, b, off, c. An odd last code
// leaves the mark on to the end of the text.
void ToggleCodes(std::string& s, std::string_view code, char on, char off) {
  bool next_on = true;
  for (size_t at = jv::AsciiFindNoCase(s, code, 0); at != std::string::npos;
       at = jv::AsciiFindNoCase(s, code, at + 1)) {
    s.replace(at, code.size(), 1, next_on ? on : off);
    next_on = !next_on;
  }
}

}  // namespace

// The code pages are read as every reader of drawings reads them.
int GetDWGCodePageByName(std::string_view Name) { return jv::CodePageOfName(Name); }
std::u16string StrToUnicode(int CodePage, std::string_view S) { return jv::SingleByteToUnicode(CodePage, S); }
std::u16string TextToUnicode(int CodePage, std::string_view S) { return jv::CodePageToUnicode(CodePage, S); }
std::string UnicodeToText(int CodePage, std::u16string_view S, std::size_t* Replaced) {
  return jv::UnicodeToCodePage(CodePage, S, Replaced);
}
bool ReadsAsItself(int CodePage, std::string_view S) { return jv::ReadsAsItself(CodePage, S); }
std::string Utf8TextToCp932(std::string_view S, std::size_t* Replaced) { return jv::Cp932FromUtf8Counted(S, Replaced); }

void ReplaceAnsi(std::string& S, std::string_view Old, std::string_view New) {
  if (Old.empty()) return;
  size_t at = jv::AsciiFindNoCase(S, Old, 0);
  if (at == std::string::npos) return;
  std::string out;
  size_t from = 0;
  for (; at != std::string::npos;
       at = jv::AsciiFindNoCase(S, Old, from)) {
    out.append(S, from, at - from);
    out.append(New);
    from = at + Old.size();
  }
  out.append(S, from, std::string::npos);
  S = std::move(out);
}

bool IsLeadByte(int CodePage, unsigned char B) { return IsCodePageLeadByte(CodePage, B); }

std::string ShortenedCp932(const std::string& Text, size_t Max) { return std::string(Cp932FitBytes(Text, Max)); }

std::string ReplaceControlCodes(std::string S, bool Import) {
  // Runs before the test for percent signs and backslashes, so a value may itself bring in codes
  // that are then replaced. The first "=" splits the entry: "a=b=c" turns a into "b=c". Entries
  // without "=" or with an empty name change nothing.
  for (const std::string& entry : TextSubstitutions()) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    ReplaceAnsi(S, std::string_view(entry).substr(0, eq), std::string_view(entry).substr(eq + 1));
  }
  // Every code below but the lone "n" begins with a percent sign or a
  // backslash.
  if (S != "n" && S.find_first_of("%\\") == std::string::npos) return S;
  // The old fonts number the degree, plus-minus and diameter signs.
  ReplaceAnsi(S, "%%127", "%%d");
  ReplaceAnsi(S, "%%128", "%%p");
  ReplaceAnsi(S, "%%129", "%%c");
  // Must follow the three replacements above, which turn the numbered codes into these letters:
  // "%%127" becomes "%%d" and only here the degree sign.
  ReplaceAnsi(S, "%%d", Import ? "\\U+FF9F" : "\xB0");
  ReplaceAnsi(S, "%%p", Import ? "\\U+00B1" : "\xB1");
  // Outside an import the diameter stays an escape, which TcdDXFText::Loaded looks for to hand the
  // text over to an MTEXT.
  ReplaceAnsi(S, "%%c", Import ? "\\U+03C6" : "\\U+2205");
  ToggleCodes(S, "%%u", cUnderlineOn, cUnderlineOff);
  ToggleCodes(S, "%%o", cOverlineOn, cOverlineOff);
  // Only a text that is nothing but "n" counts; an n inside a word stays.
  if (S == "n") S = "\\U+2205";
  // The diameter sign written as its character is shown as the others are.
  if (Import) ReplaceAnsi(S, "\\U+2205", "\\U+03C6");
  return S;
}

const char* StrPos(const char* Str, const char* SubStr, const char* Limit) {
  if (!Str || !SubStr || !Limit || Limit <= Str || *SubStr == 0) return nullptr;
  const size_t n = std::strlen(SubStr);
  // With "abc" and Limit right behind the c, "ab" is found but "bc" is not, as it would end at
  // Limit.
  for (const char* p = Str; p + n < Limit; ++p)
    if (std::memcmp(p, SubStr, n) == 0) return p;
  return nullptr;
}

int StrIndex(std::string_view S, const std::vector<std::string>& Values, int High) {
  for (int i = 0; i <= High && i < static_cast<int>(Values.size()); ++i)
    if (Values[i] == S) return i;
  // Not found is High + 1 even when Values is shorter: two values and a High of 5 give 6.
  return High + 1;
}

// P moves on as in ReadBufferLine, so calling both on the same P takes two lines. An empty line
// also gives 0, but moves P.
int NextLineLength(const char*& P, const char* Limit) {
  return static_cast<int>(NextBufferLine(P, Limit).size());
}

void ReadBufferLine(std::string& S, const char*& P, const char* Limit) {
  S.assign(NextBufferLine(P, Limit));
}

// Every entity's handle comes through here: read straight, digit by digit.
int StringHexToIntDef(std::string_view S, int Default) {
  if (S.empty()) return Default;
  uint32_t v = 0;
  for (const char c : S) {
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return Default;
    // Tested before the shift: 0x0FFFFFFF * 16 + 15 still fits exactly. Leading zeros do no harm,
    // since the value is limited and not the digit count.
    if (v > 0x0FFFFFFFu) return Default;  // past 32 bits
    v = v * 16 + digit;
  }
  // Values from 80000000 up come out negative: "FFFFFFFF" gives -1.
  return static_cast<int>(v);
}

uint32_t BSwap(uint32_t X) {
  return (((X >> 8) & 0xFF) << 16) | (((X >> 16) & 0xFF) << 8) | ((X >> 24) & 0xFF);
}

std::string MakeRightPath(std::string Path) {
  // An empty path stays empty; a separator alone would make it the root folder.
  if (!Path.empty() && Path.back() != '/') Path.push_back('/');
  return Path;
}

}  // namespace jv::dwg
