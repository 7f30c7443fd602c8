#include "platform/ini/ini_path_values.h"

#include <system_error>
#include <vector>

#include "platform/text/cp932.h"

namespace jv {

void WritePathValue(TIniFile& ini, std::string_view section, std::string_view key, std::string_view path) {
  if (IsUtf8Text(path))
    ini.WriteString(section, key, path);
  else
    ini.WriteEscapedString(section, key, path);
}

std::string ReadPathValue(const TIniFile& ini, std::string_view section, std::string_view key, std::string_view def,
                          const std::filesystem::path& base) {
  if (!ini.ValueExists(section, key)) return std::string(def);
  std::string text = ini.ReadString(section, key, "");
  if (ini.ValueEscaped(section, key) || IsAsciiText(text)) return text;
  // UTF-8 is what is written now and what older files kept of names CP932
  // lacks; other bytes are an older file's CP932. Either reading may fit
  // by chance: the one naming an existing file wins, else the first, so
  // that a file away at this start keeps the name it had.
  std::vector<std::string> readings;
  if (IsUtf8Text(text)) {
    readings = {text};
    if (IsCp932Text(text)) readings.push_back(Utf8FromCp932(text));
  } else {
    readings = {Utf8FromCp932(text), text};
  }
  for (const std::string& path : readings) {
    std::error_code ec;
    if (std::filesystem::exists(base / std::filesystem::path(path), ec)) return path;
  }
  return readings.front();
}

}  // namespace jv
