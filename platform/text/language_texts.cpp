/*
 * Splits a language file into lines and indexes them by the hexadecimal heads they hold, so that a
 * text lookup is one hash find. Loading and merging both end in SetLines, which rebuilds the
 * index: it stores positions in lines_, so the two must change together.
 */
#include "platform/text/language_texts.h"

#include <algorithm>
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
  // A closing line end adds no empty line, while blank lines between are kept: "a\r\n\nb\n" gives
  // "a", "", "b".
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

bool LanguageTexts::LoadFile(const std::string& path) {
  SetLines({});
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  SetLines(SplitLines(bytes));
  return true;
}

void LanguageTexts::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  IndexHeads();
}

void LanguageTexts::TakeMissingFrom(const LanguageTexts& other) {
  std::vector<size_t> taken;
  for (const auto& [id, line] : other.firstLine_)
    if (!firstLine_.contains(id)) taken.push_back(line);
  if (taken.empty()) return;
  // In the other file's order, each line once.
  std::sort(taken.begin(), taken.end());
  // A line with two missing heads was taken once for each, and sorting has put the repeats side by
  // side.
  taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
  std::vector<std::string> lines = lines_;
  for (size_t line : taken) lines.push_back(other.lines_[line]);
  // The added lines stand last, so an id they share with an older line still finds the older one.
  SetLines(std::move(lines));
}

// A head is "(", four to eight upper-case hexadecimal digits, ")"; only four
// digits may start with 0, as Head() writes them.
void LanguageTexts::IndexHeads() {
  firstLine_.clear();
  auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  for (size_t n = 0; n < lines_.size(); ++n) {
    const std::string& line = lines_[n];
    // The search resumes just after this parenthesis, so "((0300)" still yields 0x0300.
    for (size_t open = line.find('('); open != std::string::npos; open = line.find('(', open + 1)) {
      size_t end = open + 1;
      while (end < line.size() && digit(line[end])) ++end;
      const size_t digits = end - open - 1;
      if (end >= line.size() || line[end] != ')' || digits < 4 || digits > 8 || (digits > 4 && line[open + 1] == '0'))
        continue;
      uint32_t id = 0;
      for (size_t i = open + 1; i < end; ++i) id = id * 16 + static_cast<uint32_t>(line[i] <= '9' ? line[i] - '0' : line[i] - 'A' + 10);
      // Keeps the entry already there, which is how the first line wins.
      firstLine_.try_emplace(id, n);
    }
  }
}

std::string LanguageTexts::Head(int id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "(%04X)", static_cast<unsigned>(id));
  return buf;
}

std::string LanguageTexts::TextById(int id) const {
  const auto found = firstLine_.find(static_cast<uint32_t>(id));
  if (found == firstLine_.end()) return {};
  const std::string& line = lines_[found->second];
  // Six bytes are a four-digit head: "(0300)Open" gives "Open".
  return line.size() > 6 ? line.substr(6) : std::string();
}

LanguageTexts& ProgramTexts() {
  static LanguageTexts texts;
  return texts;
}

}  // namespace jv
