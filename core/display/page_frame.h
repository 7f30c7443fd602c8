#pragma once
// The paper outline and the drawing frame of a page: the frame file's
// figures are paper millimetres relative to the page origin, mapped onto the
// drawing by the page's origin and scale and drawn in one colour.
#include "core/display/draw_context.h"
#include "core/files/figure_file.h"
#include "core/model/page.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace jv {

struct SheetSize {
  double width = 0, height = 0;
};
// The sheet of a paper code (0-4 = A0-A4) in millimetres, sides exchanged
// for portrait; nothing for a code outside 0-4.
std::optional<SheetSize> PaperSheet(int paperCode, int orientation);

// The frame file of a page, read from the frame folder; no figures when it
// is missing, lies outside the folder or is not a frame file.
std::vector<jv::Figure> LoadPageFrame(const std::filesystem::path& frameFolder, const jv::tgPage& page);

// The dotted paper outline (when `showPaper`) and the frame's figures, all
// in colour `color` with the figures' own line types and widths.
void DrawPageFrame(DrawContext& dc, const jv::tgPage& page, bool showPaper,
                   std::span<const jv::Figure> frame, int color);

}  // namespace jv
