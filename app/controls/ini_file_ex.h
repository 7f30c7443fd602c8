#pragma once
// String lists in an ini section: K_Count holds the number of lines and
// K_0, K_1, ... the lines. Rewriting a shorter list leaves the keys beyond
// the new count in the file; they are never read again.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_file.h"

namespace jv {

// The most lines a list's count is believed for. A count outside 0 to this
// (edited by hand or damaged, such as 2147483647) or one that is no number
// is not: the list is then the lines the file holds, from the first key up
// to the first one it lacks, so that nothing the file holds is lost and
// nothing it lacks is made up.
inline constexpr int kIniListLinesMost = 10000;

// A numbered list of the section: `countKey` holds the number of lines
// (none without it), lineKey(i) line i; a missing line of a believed count
// reads as empty.
std::vector<std::string> ReadIniList(const TIniFile& ini, std::string_view section, std::string_view countKey,
                                     const std::function<std::string(size_t)>& lineKey);

class TIniFileEx : public TIniFile {
 public:
  using TIniFile::TIniFile;
  void WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines);
  // Empties the list first; a missing line reads as an empty one.
  void ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) const;
};

}  // namespace jv
