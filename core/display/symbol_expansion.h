#pragma once
// A symbol element keeps only its placement and the name of its symbol
// file; the file is read again on every expansion and its figures are
// placed into the primitive buffer.
#include "core/display/arrowheads.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace jv {

// Empties the buffer and fills it with the symbol's figures moved, rotated
// and scaled to the placement; a negative scale mirrors them first
// (MirroredFigure). `fileName` is the name stored in the drawing
// (CP932); it is looked up inside `symbolFolder` only, ignoring letter
// case (ResolveStoredName). A symbol not found, whose file is no symbol
// file or whose figures give nothing to see, gets a mark in their place: a
// frame holding `fileName` at the insertion point, and the buffer's
// MarkOnly set. The pen's line type and
// width (and colour, unless `keepColour` or a display colour holds it) are
// left as those of the last figure.
void ExpandSymbol(ExpansionTarget& t, const std::filesystem::path& symbolFolder, double x, double y, double angle,
                  double scale, std::string_view fileName, bool keepColour);

}  // namespace jv
