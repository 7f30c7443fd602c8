#include "platform/text/text_file_lines.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"

namespace jv {

std::vector<std::string> Cp932LinesOfText(std::string_view bytes, std::size_t& replaced) {
  std::vector<std::string> lines = SplitLines(bytes);
  // Most program lines are ASCII, which reads alike either way.
  const bool cp932 = std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return IsCp932Text(line); });
  if (cp932) return lines;
  if (IsUtf8Text(bytes)) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (!lines.empty() && lines.front().starts_with(kByteOrderMark)) lines.front().erase(0, kByteOrderMark.size());
    for (std::string& line : lines)
      if (!IsAsciiText(line)) line = Cp932FromUtf8Replacing(line, replaced);
    return lines;
  }
  for (std::string& line : lines) line = Cp932Repaired(line, replaced);
  return lines;
}

}  // namespace jv
