#include "app/controls/ini_file_ex.h"

namespace jv {
namespace {
std::string LineKey(std::string_view key, size_t i) { return std::string(key) + "_" + std::to_string(i); }
}  // namespace

void TIniFileEx::WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines) {
  WriteInteger(section, std::string(key) + "_Count", static_cast<int>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) WriteString(section, LineKey(key, i), lines[i]);
}

void TIniFileEx::ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) const {
  lines.clear();
  int n = ReadInteger(section, std::string(key) + "_Count", 0);
  // A damaged count must not make us allocate without bound; no real list
  // holds more lines than the file could.
  if (n < 0) n = 0;
  for (int i = 0; i < n && i < 100000; ++i) lines.push_back(ReadString(section, LineKey(key, static_cast<size_t>(i)), ""));
}

}  // namespace jv
