#include "platform/text/language_texts.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace jv {

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

bool LanguageTexts::LoadFile(const std::string& path) {
  lines_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  lines_ = SplitLines(bytes);
  return true;
}

std::string LanguageTexts::Head(int id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "(%04X)", static_cast<unsigned>(id));
  return buf;
}

std::string LanguageTexts::TextById(int id) const {
  const std::string head = Head(id);
  for (const std::string& line : lines_) {
    if (line.find(head) == std::string::npos) continue;
    return line.size() > 6 ? line.substr(6) : std::string();
  }
  return {};
}

LanguageTexts& ProgramTexts() {
  static LanguageTexts texts;
  return texts;
}

}  // namespace jv
