#include "import/panel/panel_dxf_lines.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "geometry/base/file_numbers.h"
#include "import/panel/panel_dxf_reader.h"
#include "platform/codepages/dxf_text_codes.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"

namespace {

// DXF lines are short; a longer one is damage, not a text to hold.
constexpr size_t kMaxLineBytes = 1 << 20;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A '+' sign is accepted before a digit or point, as the number readers do.
std::string_view WithoutPlus(std::string_view s) {
  if (s.size() > 1 && s[0] == '+' && (std::isdigit(static_cast<unsigned char>(s[1])) || s[1] == '.'))
    s.remove_prefix(1);
  return s;
}

// Replaces every `from` by `to`, passing over the trail bytes of
// double-byte characters (a trail byte may be a backslash).
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (s.find(from) == std::string::npos) return;  // most texts: no copy
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else if (jv::IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
      out.append(s, i, 2);
      i += 2;
    } else {
      out += s[i++];
    }
  }
  s = std::move(out);
}

}  // namespace

std::string_view DxfTrimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int DxfToInt(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  s = WithoutPlus(s);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw kDxfSyntaxError;
  return v;
}

double DxfToReal(std::string_view s) {
  s = WithoutPlus(s);
  if (s.size() > 1 && s[0] == '+' && std::isalpha(static_cast<unsigned char>(s[1]))) s.remove_prefix(1);  // +inf
  const FileReal read = ReadFileReal(s);
  if (read.kind == FileRealKind::NotANumber) throw kDxfSyntaxError;
  return read.kind == FileRealKind::Damage ? std::numeric_limits<double>::quiet_NaN() : read.value;
}

void DxfLineSource::GiveBack(std::string line) {
  if (givenBack_.empty()) heldPos_ = std::exchange(pos_, len_);
  givenBack_.push_back(std::move(line));
  --counter;
}

void DxfLineSource::NextLine() {
  ++counter;
  current.clear();
  while (pos_ < len_ || Fill()) {
    const char* start = buffer_ + pos_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
    const size_t n = lf ? static_cast<size_t>(lf - start) : len_ - pos_;
    if (current.size() + n > kMaxLineBytes) throw kDxfSyntaxError;
    if (nulInBuffer_ && firstNulLine == 0 && std::memchr(start, '\0', n)) firstNulLine = counter;
    current.append(start, n);
    pos_ += n;
    if (lf) {
      ++pos_;
      break;
    }
  }
  if (!current.empty() && current.back() == '\r') current.pop_back();
}

bool DxfLineSource::Fill() {
  // A line given back is whole: it is the line read, and nothing is added
  // to it (a line is given back only between lines).
  if (!givenBack_.empty()) {
    current = std::move(givenBack_.back());
    givenBack_.pop_back();
    if (givenBack_.empty()) pos_ = heldPos_;
    return false;
  }
  if (in_.bad()) throw kDxfSyntaxError;
  in_.read(buffer_, sizeof buffer_);
  if (in_.bad()) throw kDxfSyntaxError;
  len_ = static_cast<size_t>(in_.gcount());
  pos_ = 0;
  if (!std::exchange(filled_, true) && std::string_view(buffer_, len_).starts_with("\xEF\xBB\xBF")) {
    utf8Mark_ = true;
    pos_ = 3;
  }
  nulInBuffer_ = firstNulLine == 0 && std::memchr(buffer_, '\0', len_) != nullptr;
  return pos_ < len_;
}

int LineTypeOfName(std::string_view name) {
  const std::string upper = jv::ToAsciiUpper(name);
  struct Word {
    const char* word;
    int code;
  };
  // The first word the name contains decides; the longer dash-dot words
  // come before the shorter ones they contain.
  static constexpr Word kWords[] = {{"SOLID", 0},      {"CONTINUOUS", 0}, {"HIDDEN", 1}, {"DASHED", 1},
                                    {"DASHDOTDOT", 4}, {"DASHDOT", 3},    {"DASHE", 1},  {"CENTER", 3},
                                    {"DOT", 2},        {"DIVIDE", 4},     {"PHANTOM", 4}};
  for (const Word& w : kWords)
    if (upper.find(w.word) != std::string::npos) return w.code;
  return 0;
}

int PanelColorOfAci(int aci) {
  switch (aci) {
    case 1: return 2;
    case 2: return 5;
    case 3: return 3;
    case 4: return 7;
    case 5: return 4;
    case 6: return 6;
    case 7: return 8;
    // The colours the export writes for indices 8 to 15 (30 for 10 above).
    case 222: return 9;
    case 33: return 10;
    case 73: return 12;
    case 150: return 13;
    case 171: return 14;
    case 9: return 15;
    case 253: return 16;
    case 30: case 40: return 11;
    case 112: return 12;
    case 132: return 13;
    case 134: return 4;
    default: return aci >= 10 && aci <= 16 ? aci : 1;
  }
}

std::string DecodeUnicodeCodes(std::string text) {
  if (text.find("\\U+") == std::string::npos) return text;  // most names: no copy
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (const jv::DxfUnicodeCode code = jv::DxfUnicodeCodeAt(text, i); code.WellFormed()) {
      const uint8_t le[2] = {static_cast<uint8_t>(code.unit & 0xFF), static_cast<uint8_t>(code.unit >> 8)};
      out += jv::Cp932FromUtf16LeReplacing(le, 1);
      i += jv::kDxfUnicodeCodeBytes;
    } else if (jv::IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      out.append(text, i, 2);  // a trail byte may be a backslash
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string ConvertTextCodes(std::string text) {
  static constexpr std::string_view kPhi = "\x83\xd3", kDegree = "\x81\x8b", kPlusMinus = "\x81\x7d";
  ReplaceAll(text, "\\U+2205", kPhi);
  ReplaceAll(text, "\\U+00B0", kDegree);
  ReplaceAll(text, "\\U+00B1", kPlusMinus);
  ReplaceAll(text, "%%c", kPhi);
  ReplaceAll(text, "%%d", kDegree);
  ReplaceAll(text, "%%p", kPlusMinus);
  ReplaceAll(text, "%%%", "%");
  ReplaceAll(text, "^ ", "^");  // a caret written so that it is not a control character
  return text;
}
