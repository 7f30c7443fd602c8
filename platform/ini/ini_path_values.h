#pragma once
// File and folder paths in the settings file. A path is UTF-8 text and is
// kept so, whatever characters it holds (a home such as /home/josé, a name
// CP932 lacks); a path that is no UTF-8 keeps its bytes in the quoted form.
// Files written before hold paths as CP932, and names CP932 could not hold
// as their own bytes: those read back as the same paths.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ini/ini_file.h"

namespace jv {

void WritePathValue(TIniFile& ini, std::string_view section, std::string_view key, std::string_view path);

// The UTF-8 path the key holds, `def` when it is missing. A relative value
// is a name in `base`, where an older value's readings are looked for.
std::string ReadPathValue(const TIniFile& ini, std::string_view section, std::string_view key, std::string_view def,
                          const std::filesystem::path& base = {});

}  // namespace jv
