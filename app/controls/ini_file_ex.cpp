/*
 * Stores a list of strings as numbered keys in one ini section and reads it back. Both directions
 * build their key names with LineKey, so they agree on the numbering, while ReadIniList takes the
 * naming as a function and so also serves lists named otherwise. A count in range decides the
 * length; without a believable one, the keys present decide it.
 */
#include "app/controls/ini_file_ex.h"

namespace jv {
namespace {
std::string LineKey(std::string_view key, size_t i) { return std::string(key) + "_" + std::to_string(i); }
}  // namespace

std::vector<std::string> ReadIniList(const TIniFile& ini, std::string_view section, std::string_view countKey,
                                     const std::function<std::string(size_t)>& lineKey) {
  std::vector<std::string> lines;
  if (!ini.ValueExists(section, countKey)) return lines;
  const int count = ini.ReadInteger(section, countKey, -1);  // -1 also for a count that is no number
  if (count >= 0 && count <= kIniListLinesMost) {
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back(ini.ReadString(section, lineKey(static_cast<size_t>(i)), ""));
    return lines;
  }
  // The section cannot hold more lines than it has keys.
  const size_t keys = ini.ReadSection(section).size();
  // Keys are probed in order, so the first gap ends the list: with a count of -5 and K_0, K_1 and
  // K_3 present, two lines come back.
  for (size_t i = 0; i < keys; ++i) {
    const std::string key = lineKey(i);
    if (!ini.ValueExists(section, key)) break;
    lines.push_back(ini.ReadString(section, key, ""));
  }
  return lines;
}

void TIniFileEx::WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines) {
  WriteInteger(section, std::string(key) + "_Count", static_cast<int>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) WriteString(section, LineKey(key, i), lines[i]);
}

void TIniFileEx::ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) const {
  lines = ReadIniList(*this, section, std::string(key) + "_Count",
                      [key](size_t i) { return LineKey(key, i); });
}

}  // namespace jv
