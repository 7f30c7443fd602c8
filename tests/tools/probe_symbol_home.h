#pragma once
// A program folder for the probe's --home: the shipped language files and
// one symbol of a single line.
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/figure_file.h"
#include "temp_folder.h"

namespace probe_home {

// Lang/ as shipped, and SYMBOL/<file> holding a line from (0, 0) to
// (length, 0).
inline void WriteHomeWithLineSymbol(const TempFolder& home, const std::string& file, double length) {
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home / "SYMBOL");
  jv::Figure line;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, length, 0, 0};
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{line});
  home.Write("SYMBOL/" + file, std::string(bytes.begin(), bytes.end()));
}

}  // namespace probe_home
