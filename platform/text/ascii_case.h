#pragma once
// Names, keywords, extensions and code pages in files and settings are
// cased and compared by ASCII rules alone. The C library's toupper and
// tolower follow LC_CTYPE: under a Turkish locale toupper('i') stays 'i'
// (its capital is the dotted I, which is no single byte), so "ansi_1251"
// named no code page and "Continuous" no line type; under a Latin-1 locale
// they change bytes from 0x80 on, which are CP932 lead and trail bytes here.
// Only 'a'..'z' and 'A'..'Z' change; every other byte stays as it is, and
// each byte is cased alone: a caller holding CP932 names steps over their
// second bytes itself.
#include <cstddef>
#include <string>
#include <string_view>

namespace jv {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ToAsciiUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiUpper(c);
  return r;
}

inline std::string ToAsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiLower(c);
  return r;
}

constexpr bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Where SUB first stands in S from FROM on, without case; npos when nowhere
// (and for an empty SUB).
constexpr std::size_t AsciiFindNoCase(std::string_view s, std::string_view sub, std::size_t from = 0) {
  if (sub.empty() || sub.size() > s.size()) return std::string_view::npos;
  for (std::size_t i = from; i + sub.size() <= s.size(); ++i)
    if (AsciiEqualNoCase(s.substr(i, sub.size()), sub)) return i;
  return std::string_view::npos;
}

}  // namespace jv
