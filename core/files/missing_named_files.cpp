/*
 * Collects the symbol and frame names a drawing uses that do not resolve in their folders, symbols
 * from the elements first, then frames from the pages. Both passes take the same page filter.
 */
#include "core/files/missing_named_files.h"

#include <algorithm>
#include <set>

#include "core/files/folder_names.h"
#include "core/model/element_store.h"

namespace jv {

MissingNamedFiles FindMissingNamedFiles(const Drawing& d, const std::filesystem::path& symbolFolder,
                                        const std::filesystem::path& frameFolder, int page) {
  MissingNamedFiles missing;
  // Each name is looked up once: a drawing may place one symbol thousands
  // of times.
  std::set<std::string> seen;
  for (const tgDrawBase& e : d.Elements) {
    if (e.Type != kSymbol || e.Deleted || (page >= 0 && e.Page != page)) continue;
    std::string name = GetElementString(d, e.Text1);
    // The name is noted before the lookup, so one that is found is not looked up again either.
    if (!seen.insert(name).second) continue;
    if (!ResolveStoredName(symbolFolder, name)) missing.symbols.push_back(std::move(name));
  }
  for (std::size_t p = 0; p < d.Pages.size(); ++p) {
    const std::string& frame = d.Pages[p].FrameFile;
    if (frame.empty() || (page >= 0 && static_cast<int>(p) != page)) continue;
    // Only missing frames are remembered; one that is found is looked up again for each page using
    // it.
    if (std::find(missing.frames.begin(), missing.frames.end(), frame) != missing.frames.end()) continue;
    if (!ResolveStoredName(frameFolder, frame)) missing.frames.push_back(frame);
  }
  return missing;
}

}  // namespace jv
