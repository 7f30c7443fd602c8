#pragma once
// A symbol element keeps only its placement and the name of its symbol
// file; the file is read again on every expansion and its figures are
// placed into the primitive buffer.
#include "core/display/arrowheads.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace jv {

// The path as it is shown on the window for a file that is no symbol: the
// symbol folder, a '/' and the stored name (CP932 bytes).
std::string SymbolPathText(const std::filesystem::path& symbolFolder, std::string_view fileName);

// Empties the buffer and fills it with the symbol's figures moved, rotated
// and scaled to the placement; a negative scale mirrors them first
// (MirroredFigure). `fileName` is the name stored in the drawing
// (CP932); it is looked up inside `symbolFolder` only, ignoring letter
// case (ResolveStoredName). A symbol not found leaves the buffer empty. The pen's line type and width (and colour, unless `keepColour` or
// a display colour holds it) are left as those of the last figure.
void ExpandSymbol(ExpansionTarget& t, const std::filesystem::path& symbolFolder, double x, double y, double angle,
                  double scale, std::string_view fileName, bool keepColour);

}  // namespace jv
