#include "import/dwg/model/text_codepages.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace jv::dwg {

std::vector<std::string>& TextSubstitutions() {
  static std::vector<std::string> list;
  return list;
}

namespace {

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Leading digits of s as a number; 0 when there are none.
int LeadingNumber(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0;
}

// The whole of s as a number; 0 when it is not one.
int WholeNumber(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return (r.ec == std::errc() && r.ptr == s.data() + s.size()) ? v : 0;
}

size_t FindNoCase(std::string_view s, std::string_view sub, size_t from) {
  if (sub.empty() || sub.size() > s.size()) return std::string_view::npos;
  for (size_t i = from; i + sub.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < sub.size() && std::toupper(static_cast<unsigned char>(s[i + k])) ==
                                 std::toupper(static_cast<unsigned char>(sub[k])))
      ++k;
    if (k == sub.size()) return i;
  }
  return std::string_view::npos;
}

void ToggleCodes(std::string& s, std::string_view code, char on, char off) {
  bool next_on = true;
  for (size_t at = FindNoCase(s, code, 0); at != std::string::npos;
       at = FindNoCase(s, code, at + 1)) {
    s.replace(at, code.size(), 1, next_on ? on : off);
    next_on = !next_on;
  }
}

using CodeTable = std::array<char16_t, 256>;

// The published mapping of each code page, taken byte by byte from iconv;
// iconv refuses the bytes a code page leaves undefined, and those stay 0.
CodeTable BuildTable(const char* iconv_name) {
  CodeTable t{};
  iconv_t cd = iconv_open("UTF-16LE", iconv_name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return t;
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* ip = &in;
    char* op = reinterpret_cast<char*>(out);
    size_t il = 1, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 &&
        sizeof out - ol == 2)
      t[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
  }
  iconv_close(cd);
  return t;
}

const CodeTable* TableOf(int code_page) {
  static const int kPages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257};
  static const char* kNames[] = {"CP874",  "CP1250", "CP1251", "CP1252", "CP1253",
                                 "CP1254", "CP1255", "CP1256", "CP1257"};
  static std::array<CodeTable, 9> tables;
  static std::once_flag once;
  for (int i = 0; i < 9; ++i)
    if (kPages[i] == code_page) {
      std::call_once(once, [] {
        for (int k = 0; k < 9; ++k) tables[k] = BuildTable(kNames[k]);
      });
      return &tables[i];
    }
  return nullptr;
}

}  // namespace

int GetDWGCodePageByName(std::string_view Name) {
  const std::string n = Upper(Name);
  if (size_t p = n.find("ANSI_"); p != std::string::npos)
    return WholeNumber(std::string_view(n).substr(p + 5));
  if (size_t p = n.find("DOS"); p != std::string::npos)
    return WholeNumber(std::string_view(n).substr(p + 3));
  const size_t iso = n.find("ISO"), dash = n.find('-');
  if (iso != std::string::npos && dash != std::string::npos) {
    const size_t from = iso + 3;
    const int num = dash > from ? WholeNumber(std::string_view(n).substr(from, dash - from)) : 0;
    if (num == 8859) return 28590 + LeadingNumber(std::string_view(n).substr(dash + 1));
    return num;
  }
  return 0;
}

std::u16string StrToUnicode(int CodePage, std::string_view S) {
  const CodeTable* t = TableOf(CodePage);
  if (!t) return {};
  std::u16string r;
  r.reserve(S.size());
  for (unsigned char c : S) r.push_back((*t)[c]);
  return r;
}

namespace {

std::string IconvName(int CodePage) {
  return "CP" + std::to_string(CodePage > 0 ? CodePage : 932);
}

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// Opening a converter costs far more than a short text's conversion, and a
// drawing converts every text: each thread keeps the few it opened, reset
// to the initial state before each use. A pair iconv refuses is kept as
// refused.
class IconvCache {
 public:
  ~IconvCache() {
    for (auto& entry : open_)
      if (entry.cd != kNoIconv) iconv_close(entry.cd);
  }
  iconv_t Get(const std::string& To, const std::string& From) {
    for (auto& entry : open_)
      if (entry.to == To && entry.from == From) return Reset(entry.cd);
    open_.push_back({To, From, iconv_open(To.c_str(), From.c_str())});
    return open_.back().cd;
  }

 private:
  static iconv_t Reset(iconv_t cd) {
    if (cd != kNoIconv) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
  }
  struct Entry {
    std::string to, from;
    iconv_t cd;
  };
  std::vector<Entry> open_;
};

iconv_t OpenIconv(const std::string& To, const std::string& From) {
  thread_local IconvCache cache;
  return cache.Get(To, From);
}

}  // namespace

namespace {

std::u16string ConvertedToUnicode(int CodePage, std::string_view S);
std::string ConvertedToText(int CodePage, std::u16string_view S);

bool Ascii(std::string_view S) {
  return std::all_of(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// True when the code page reads and writes every ASCII character but NUL
// as itself, as all but a few do: an ASCII text then needs no converter.
// Found once per code page by converting them all both ways.
bool AsciiAsItself(int CodePage) {
  thread_local std::vector<std::pair<int, bool>> known;
  for (const auto& [page, same] : known)
    if (page == CodePage) return same;
  std::string bytes;
  std::u16string chars;
  for (int c = 1; c < 0x80; ++c) {
    bytes.push_back(static_cast<char>(c));
    chars.push_back(static_cast<char16_t>(c));
  }
  const bool same = ConvertedToUnicode(CodePage, bytes) == chars && ConvertedToText(CodePage, chars) == bytes;
  known.emplace_back(CodePage, same);
  return same;
}

}  // namespace

std::u16string TextToUnicode(int CodePage, std::string_view S) {
  if (Ascii(S) && S.find('\0') == std::string_view::npos && AsciiAsItself(CodePage))
    return std::u16string(S.begin(), S.end());
  return ConvertedToUnicode(CodePage, S);
}

bool ReadsAsItself(int CodePage, std::string_view S) {
  return Ascii(S) && S.find('\0') == std::string_view::npos && AsciiAsItself(CodePage);
}

std::string UnicodeToText(int CodePage, std::u16string_view S) {
  if (std::all_of(S.begin(), S.end(), [](char16_t c) { return c != 0 && c < 0x80; }) && AsciiAsItself(CodePage))
    return std::string(S.begin(), S.end());
  return ConvertedToText(CodePage, S);
}

namespace {

std::u16string ConvertedToUnicode(int CodePage, std::string_view S) {
  std::u16string r = StrToUnicode(CodePage, S);
  if (!r.empty() || S.empty()) return r;
  iconv_t cd = OpenIconv("UTF-16LE", IconvName(CodePage));
  if (cd == kNoIconv) cd = OpenIconv("UTF-16LE", "CP932");
  if (cd == kNoIconv) return r;
  std::string in(S);
  std::string out(in.size() * 4 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
  if (!ok) return r;
  const size_t n = (out.size() - ol) / 2;
  r.resize(n);
  for (size_t i = 0; i < n; ++i)
    r[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                 (static_cast<unsigned char>(out[2 * i + 1]) << 8));
  return r;
}

std::string ConvertedToText(int CodePage, std::u16string_view S) {
  std::string r;
  iconv_t cd = OpenIconv(IconvName(CodePage), "UTF-16LE");
  if (cd == kNoIconv) cd = OpenIconv("CP932", "UTF-16LE");
  for (char16_t c : S) {
    // A byte the source's code page leaves undefined reads as U+0000: it
    // must not end the text.
    if (c == 0) {
      r.push_back('?');
      continue;
    }
    char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 2, ol = sizeof out;
    if (cd != kNoIconv) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (cd != kNoIconv && iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1))
      r.append(out, sizeof out - ol);
    else
      r.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return r;
}

}  // namespace

std::string Utf8TextToCp932(std::string_view S) {
  std::u16string wide;
  wide.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const auto b = static_cast<unsigned char>(S[i]);
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    bool good = extra >= 0 && i + extra < S.size();
    for (int k = 1; good && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(S[i + k]);
      good = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates, NUL and what lies beyond the first plane
    // (CP932 holds none of it) become "?".
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (!good || c < kLeast[extra] || c == 0 || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) c = '?';
    wide.push_back(static_cast<char16_t>(c));
    i += good ? extra + 1 : 1;
  }
  return UnicodeToText(932, wide);
}

void ReplaceAnsi(std::string& S, std::string_view Old, std::string_view New) {
  if (Old.empty()) return;
  size_t at = FindNoCase(S, Old, 0);
  if (at == std::string::npos) return;
  std::string out;
  size_t from = 0;
  for (; at != std::string::npos;
       at = FindNoCase(S, Old, from)) {
    out.append(S, from, at - from);
    out.append(New);
    from = at + Old.size();
  }
  out.append(S, from, std::string::npos);
  S = std::move(out);
}

bool IsLeadByte(int CodePage, unsigned char B) {
  switch (CodePage) {
    case 0:
    case 932: return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
    case 936:
    case 949:
    case 950: return B >= 0x81 && B <= 0xFE;
    default: return false;
  }
}

std::string ShortenedCp932(const std::string& Text, size_t Max) {
  size_t at = 0;
  while (at < Text.size()) {
    const auto c = static_cast<unsigned char>(Text[at]);
    const size_t width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    if (at + width > Max) break;
    at += width;
  }
  return Text.substr(0, at);
}

std::string ReplaceControlCodes(std::string S, bool Import) {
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
  ReplaceAnsi(S, "%%d", Import ? "\\U+FF9F" : "\xB0");
  ReplaceAnsi(S, "%%p", Import ? "\\U+00B1" : "\xB1");
  ReplaceAnsi(S, "%%c", Import ? "\\U+03C6" : "\\U+2205");
  ToggleCodes(S, "%%u", cUnderlineOn, cUnderlineOff);
  ToggleCodes(S, "%%o", cOverlineOn, cOverlineOff);
  if (S == "n") S = "\\U+2205";
  // The diameter sign written as its character is shown as the others are.
  if (Import) ReplaceAnsi(S, "\\U+2205", "\\U+03C6");
  return S;
}

const char* StrPos(const char* Str, const char* SubStr, const char* Limit) {
  if (!Str || !SubStr || !Limit || Limit <= Str || *SubStr == 0) return nullptr;
  const size_t n = std::strlen(SubStr);
  for (const char* p = Str; p + n < Limit; ++p)
    if (std::memcmp(p, SubStr, n) == 0) return p;
  return nullptr;
}

int StrIndex(std::string_view S, const std::vector<std::string>& Values, int High) {
  for (int i = 0; i <= High && i < static_cast<int>(Values.size()); ++i)
    if (Values[i] == S) return i;
  return High + 1;
}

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
    if (v > 0x0FFFFFFFu) return Default;  // past 32 bits
    v = v * 16 + digit;
  }
  return static_cast<int>(v);
}

uint32_t BSwap(uint32_t X) {
  return (((X >> 8) & 0xFF) << 16) | (((X >> 16) & 0xFF) << 8) | ((X >> 24) & 0xFF);
}

std::string MakeRightPath(std::string Path) {
  if (!Path.empty() && Path.back() != '/') Path.push_back('/');
  return Path;
}

}  // namespace jv::dwg
