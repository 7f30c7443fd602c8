#pragma once
// String lists in an ini section: K_Count holds the number of lines and
// K_0, K_1, ... the lines. Rewriting a shorter list leaves the keys beyond
// the new count in the file; they are never read again.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_file.h"

namespace jv {

class TIniFileEx : public TIniFile {
 public:
  using TIniFile::TIniFile;
  void WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines);
  // Empties the list first; a missing line reads as an empty one.
  void ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) const;
};

}  // namespace jv
