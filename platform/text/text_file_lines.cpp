#include "platform/text/text_file_lines.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"

namespace jv {

namespace {

std::vector<std::string> Cp932LinesOfUtf8(std::string_view utf8, std::size_t& replaced) {
  std::vector<std::string> lines = SplitLines(utf8);
  for (std::string& line : lines)
    if (!IsAsciiText(line)) line = Cp932FromUtf8Replacing(line, replaced);
  return lines;
}

}  // namespace

std::optional<std::string> Utf8OfMarkedText(std::string_view bytes, std::size_t& replaced) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kLittleMark = "\xFF\xFE", kBigMark = "\xFE\xFF";
  if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
  const bool little = bytes.starts_with(kLittleMark);
  if (!little && !bytes.starts_with(kBigMark)) return std::nullopt;
  const std::string_view units = bytes.substr(2);
  std::string utf8 = Utf8FromUtf16(reinterpret_cast<const uint8_t*>(units.data()), units.size() / 2, !little, replaced);
  // Half a character, where a copy was cut short.
  if (units.size() % 2 != 0) {
    utf8 += '?';
    ++replaced;
  }
  return utf8;
}

std::vector<std::string> Cp932LinesOfText(std::string_view bytes, std::size_t& replaced) {
  // A mark says how the file was written: UTF-16 is no CP932 whatever its
  // bytes would pass for.
  if (const std::optional<std::string> utf8 = Utf8OfMarkedText(bytes, replaced))
    return Cp932LinesOfUtf8(*utf8, replaced);
  std::vector<std::string> lines = SplitLines(bytes);
  // Most program lines are ASCII, which reads alike either way.
  const bool cp932 = std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return IsCp932Text(line); });
  if (cp932) return lines;
  if (IsUtf8Text(bytes)) return Cp932LinesOfUtf8(bytes, replaced);
  for (std::string& line : lines) line = Cp932Repaired(line, replaced);
  return lines;
}

}  // namespace jv
