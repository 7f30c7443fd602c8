#include "platform/codepages/drawing_code_pages.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/text/ascii_case.h"

namespace jv {

namespace {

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
    // A letter that a following mark may compose with (Hebrew in 1255) is
    // held back until the conversion is flushed.
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 &&
        iconv(cd, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1) && sizeof out - ol == 2)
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

int CodePageOfName(std::string_view name) {
  const std::string n = ToAsciiUpper(name);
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
  // The code pages the format names without a number. Their texts were
  // read as the system's.
  static constexpr std::pair<std::string_view, int> kNamed[] = {
      {"BIG5", 950},      {"GB2312", 936},    {"KSC5601", 949}, {"JOHAB", 1361},
      {"MAC-ROMAN", 10000}, {"MACINTOSH", 10000}, {"ASCII", 20127}, {"US-ASCII", 20127}};
  std::string_view bare = n;
  while (!bare.empty() && bare.front() == ' ') bare.remove_prefix(1);
  while (!bare.empty() && bare.back() == ' ') bare.remove_suffix(1);
  for (const auto& [known, page] : kNamed)
    if (bare == known) return page;
  return 0;
}

std::string_view DwgCodePageName(int number) {
  // The format's own numbering; 0 names no code page.
  static constexpr std::string_view kNames[] = {
      "",          "ASCII",     "ISO8859-1", "ISO8859-2", "ISO8859-3", "ISO8859-4", "ISO8859-5", "ISO8859-6",
      "ISO8859-7", "ISO8859-8", "ISO8859-9", "DOS437",    "DOS850",    "DOS852",    "DOS855",    "DOS857",
      "DOS860",    "DOS861",    "DOS863",    "DOS864",    "DOS865",    "DOS869",    "DOS932",    "MAC-ROMAN",
      "BIG5",      "KSC5601",   "JOHAB",     "DOS866",    "ANSI_1250", "ANSI_1251", "ANSI_1252", "GB2312",
      "ANSI_1253", "ANSI_1254", "ANSI_1255", "ANSI_1256", "ANSI_1257", "ANSI_874",  "ANSI_932",  "ANSI_936",
      "ANSI_949",  "ANSI_950",  "ANSI_1361", "ANSI_1200", "ANSI_1258"};
  if (number < 0 || number >= static_cast<int>(std::size(kNames))) return {};
  return kNames[number];
}

std::u16string SingleByteToUnicode(int CodePage, std::string_view S) {
  const CodeTable* t = TableOf(CodePage);
  if (!t) return {};
  std::u16string r;
  r.reserve(S.size());
  for (unsigned char c : S) r.push_back((*t)[c]);
  return r;
}

namespace {

// Windows numbers the ISO 8859 parts 28591 (part 1) on; iconv knows them
// by their ISO names, and a few others by names of their own.
std::string IconvName(int CodePage) {
  constexpr int kIso8859 = 28590;
  if (CodePage > kIso8859 && CodePage <= kIso8859 + 16) return "ISO-8859-" + std::to_string(CodePage - kIso8859);
  switch (CodePage) {
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 20127: return "US-ASCII";
    default: return "CP" + std::to_string(CodePage > 0 ? CodePage : 932);
  }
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

bool CodePageReadable(int CodePage) {
  // UTF-16 and the other Unicode forms are not 8-bit code pages.
  if (CodePage == 1200 || CodePage == 1201 || CodePage == 12000 || CodePage == 12001 || CodePage == 65000 ||
      CodePage == 65001 || CodePage < 0)
    return false;
  return CodePage == 0 || OpenIconv("UTF-16LE", IconvName(CodePage)) != kNoIconv;
}

std::optional<int> ReadableCodePageOfName(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) return 0;
  const int page = CodePageOfName(name);
  if (page == 0 || !CodePageReadable(page)) return std::nullopt;
  return page;
}

std::optional<int> ReadableCodePageOfDwgNumber(int number) {
  if (number == 0) return 0;
  const std::string_view name = DwgCodePageName(number);
  if (name.empty()) return std::nullopt;
  return ReadableCodePageOfName(name);
}

namespace {

std::u16string ConvertedToUnicode(int CodePage, std::string_view S);
std::string ConvertedToText(int CodePage, std::u16string_view S, std::size_t* Replaced);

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
  const bool same = ConvertedToUnicode(CodePage, bytes) == chars && ConvertedToText(CodePage, chars, nullptr) == bytes;
  known.emplace_back(CodePage, same);
  return same;
}

}  // namespace

std::u16string CodePageToUnicode(int CodePage, std::string_view S) {
  if (Ascii(S) && S.find('\0') == std::string_view::npos && AsciiAsItself(CodePage))
    return std::u16string(S.begin(), S.end());
  return ConvertedToUnicode(CodePage, S);
}

bool ReadsAsItself(int CodePage, std::string_view S) {
  return Ascii(S) && S.find('\0') == std::string_view::npos && AsciiAsItself(CodePage);
}

std::string UnicodeToCodePage(int CodePage, std::u16string_view S, std::size_t* Replaced) {
  if (std::all_of(S.begin(), S.end(), [](char16_t c) { return c != 0 && c < 0x80; }) && AsciiAsItself(CodePage))
    return std::string(S.begin(), S.end());
  return ConvertedToText(CodePage, S, Replaced);
}

namespace {

std::u16string ConvertedToUnicode(int CodePage, std::string_view S) {
  std::u16string r = SingleByteToUnicode(CodePage, S);
  if (!r.empty() || S.empty()) return r;
  int decoding = CodePage;
  iconv_t cd = OpenIconv("UTF-16LE", IconvName(CodePage));
  if (cd == kNoIconv) {
    decoding = 932;
    cd = OpenIconv("UTF-16LE", "CP932");
  }
  if (cd == kNoIconv) return r;
  std::string in(S);
  // A byte gives two units at the most, and a byte that begins no
  // character one U+FFFD.
  std::string out(in.size() * 4 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  // The code pages that compose (1255, 1258) hold the last letter back in
  // case a mark follows: the flush gives it.
  const auto flush = [&] { iconv(cd, nullptr, nullptr, &op, &ol); };
  while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
    if (errno != EILSEQ && errno != EINVAL) break;
    // A lone lead byte, a lead byte whose second byte does not fit, an
    // undefined code: one character lacking, and the bytes after it are
    // read on. A lead byte takes the byte after it along unless that is
    // ASCII, which stays as the letter or digit of a word it may be (as
    // Cp932Repaired does for the program's own texts).
    flush();
    if (ol < 2) break;
    *op++ = static_cast<char>(0xFD);
    *op++ = static_cast<char>(0xFF);
    ol -= 2;
    const size_t skip =
        IsCodePageLeadByte(decoding, static_cast<unsigned char>(*ip)) && il >= 2 && static_cast<unsigned char>(ip[1]) >= 0x80
            ? 2
            : 1;
    ip += skip;
    il -= skip;
  }
  flush();
  const size_t n = (out.size() - ol) / 2;
  r.resize(n);
  for (size_t i = 0; i < n; ++i)
    r[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                 (static_cast<unsigned char>(out[2 * i + 1]) << 8));
  return r;
}

std::string ConvertedToText(int CodePage, std::u16string_view S, std::size_t* Replaced) {
  std::string r;
  std::size_t replaced = 0;
  iconv_t cd = OpenIconv(IconvName(CodePage), "UTF-16LE");
  if (cd == kNoIconv) cd = OpenIconv("CP932", "UTF-16LE");
  for (char16_t c : S) {
    // A byte the source's code page leaves undefined reads as U+0000: it
    // must not end the text.
    if (c == 0) {
      r.push_back('?');
      ++replaced;
      continue;
    }
    char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 2, ol = sizeof out;
    if (cd != kNoIconv) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (cd != kNoIconv && iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1)) {
      r.append(out, sizeof out - ol);
    } else if (c < 0x80) {
      r.push_back(static_cast<char>(c));
    } else {
      r.push_back('?');
      ++replaced;
    }
  }
  if (Replaced) *Replaced += replaced;
  return r;
}

}  // namespace

std::string Cp932FromUtf8Counted(std::string_view S, std::size_t* Replaced) {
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
    if (!good || c < kLeast[extra] || c == 0 || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      c = '?';
      if (Replaced) ++*Replaced;
    }
    wide.push_back(static_cast<char16_t>(c));
    i += good ? extra + 1 : 1;
  }
  return UnicodeToCodePage(932, wide, Replaced);
}

void AppendUtf8(std::string& utf8, char32_t c) {
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8FromCodePage(int codePage, std::string_view bytes, bool dropUnread) {
  constexpr int kUtf8 = 65001;
  if (codePage == kUtf8) return std::string(bytes);
  const std::u16string wide = CodePageToUnicode(codePage, bytes);
  std::string out;
  out.reserve(wide.size() * 3);
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;  // a lone half of a pair
    if (c != 0xFFFD || !dropUnread) AppendUtf8(out, c);
  }
  return out;
}

std::string Cp932FromCodePage(int codePage, std::string_view bytes, std::size_t& replaced) {
  if (ReadsAsItself(codePage, bytes)) return std::string(bytes);
  const std::u16string wide = CodePageToUnicode(codePage, bytes);
  // A sound text of the system's code page keeps its bytes: a round trip
  // would turn the duplicate codes of CP932 into their other form.
  if ((codePage == 0 || codePage == 932) && wide.find(u'\uFFFD') == std::u16string::npos) return std::string(bytes);
  return UnicodeToCodePage(932, wide, &replaced);
}

}  // namespace jv
