// The box naming the files a drawing names (symbols, page frames, the SHX
// fonts of its text styles) that are not found where they are looked for:
// shown as a name only, drawn not at all, or in the default font, and said
// once.
#pragma once

#include <string>
#include <vector>

namespace jv {

inline constexpr int kSymbolsNotFound = 0x0490;  // symbol files: shown as their names only
inline constexpr int kFramesNotFound = 0x0491;   // frame files: their pages drawn without
inline constexpr int kFontsNotFound = 0x0492;    // SHX fonts: their texts in the default font

// One box: the text of `textId`, then the names one a line, as the drawing
// stores them (CP932, or UTF-8 from a reader that read them so). Nothing
// for none.
void ShowNamedFilesNotFound(int textId, const std::vector<std::string>& names);

}  // namespace jv
