#include "app/controls/ini_changed_settings.h"

#include <algorithm>
#include <utility>

#include "app/controls/ini_file_ex.h"

namespace jv {

namespace {

std::string CountKey(const IniSetting& s) { return s.key + "_Count"; }
std::string LineKey(const IniSetting& s, size_t i) { return s.key + "_" + std::to_string(i); }

// The setting's keys as the file holds them, the list's count as written.
std::optional<std::vector<std::string>> InFile(const TIniFile& ini, const IniSetting& s) {
  if (!s.list) {
    if (!ini.ValueExists(s.section, s.key)) return std::nullopt;
    return std::vector<std::string>{ini.ReadString(s.section, s.key, "")};
  }
  if (!ini.ValueExists(s.section, CountKey(s))) return std::nullopt;
  std::vector<std::string> held{ini.ReadString(s.section, CountKey(s), "")};
  for (std::string& line : ReadIniList(ini, s.section, CountKey(s), [&s](size_t i) { return LineKey(s, i); }))
    held.push_back(std::move(line));
  return held;
}

}  // namespace

IniSetting IniValue(std::string section, std::string key, std::string value) {
  return {std::move(section), std::move(key), false, {std::move(value)}};
}

IniSetting IniList(std::string section, std::string key, std::vector<std::string> lines) {
  return {std::move(section), std::move(key), true, std::move(lines)};
}

IniSettingsRead SettingsAsRead(const TIniFile& ini, std::vector<IniSetting> held) {
  IniSettingsRead read;
  read.inFile.reserve(held.size());
  for (const IniSetting& s : held) read.inFile.push_back(InFile(ini, s));
  read.held = std::move(held);
  return read;
}

void WriteChangedSettings(TIniFile& ini, const std::vector<IniSetting>& now, const IniSettingsRead& read) {
  for (const IniSetting& s : now) {
    const auto at = std::ranges::find_if(read.held, [&s](const IniSetting& h) {
      return h.list == s.list && h.section == s.section && h.key == s.key;
    });
    if (at != read.held.end()) {
      const size_t i = static_cast<size_t>(at - read.held.begin());
      if (*at == s && InFile(ini, s) != read.inFile[i]) continue;  // another's value or a hand edit
    }
    if (!s.list) {
      ini.WriteString(s.section, s.key, s.values.front());
      continue;
    }
    ini.WriteInteger(s.section, CountKey(s), static_cast<int>(s.values.size()));
    for (size_t i = 0; i < s.values.size(); ++i) ini.WriteString(s.section, LineKey(s, i), s.values[i]);
  }
}

}  // namespace jv
