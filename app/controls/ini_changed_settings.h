#pragma once
// Settings a program holds while it runs go back to the ini file only where
// this program changed them, or where the file still holds what it held
// when they were read: another program on the folder may have written the
// file since, or the user edited it, and what this program left as it was
// must not undo that.
#include <optional>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"

namespace jv {

// One setting as the file holds it: a value, or a list (K_Count and K_0,
// K_1, ..., as TIniFileEx writes it), which is one setting: half of another
// program's list is no list.
struct IniSetting {
  std::string section, key;
  bool list = false;
  std::vector<std::string> values;  // the value, or the list's lines
  bool operator==(const IniSetting&) const = default;
};

IniSetting IniValue(std::string section, std::string key, std::string value);
IniSetting IniList(std::string section, std::string key, std::vector<std::string> lines);

// What the program holds of its settings right after reading them, and what
// the file held for each.
struct IniSettingsRead {
  std::vector<IniSetting> held;
  std::vector<std::optional<std::vector<std::string>>> inFile;
};
IniSettingsRead SettingsAsRead(const TIniFile& ini, std::vector<IniSetting> held);

// Writes each setting of `now` that differs from what the program held when
// it read it, or whose keys the file holds as it held them then (or lacks
// still, so that the next start finds every setting).
void WriteChangedSettings(TIniFile& ini, const std::vector<IniSetting>& now, const IniSettingsRead& read);

}  // namespace jv
