// The symbol and frame files a drawing names that are not found in their
// folders: a drawing read from elsewhere may name files this program
// folder lacks, and what is not found is left out of the exports and the
// print (a symbol is shown on the window as its name only), so the reads
// and the exports name them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/drawing.h"

namespace jv {

struct MissingNamedFiles {
  std::vector<std::string> symbols;  // names as stored (CP932), each once, in element order
  std::vector<std::string> frames;   // frame files of the pages, each once
  bool Any() const { return !symbols.empty() || !frames.empty(); }
};

// The names of symbols (elements not deleted) and page frames not found by
// ResolveStoredName; `page` >= 0 looks at that page alone.
MissingNamedFiles FindMissingNamedFiles(const Drawing& d, const std::filesystem::path& symbolFolder,
                                        const std::filesystem::path& frameFolder, int page = -1);

}  // namespace jv
