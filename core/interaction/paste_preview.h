#pragma once
// The work file drawn at the cursor while the paste point is chosen. Only
// lines, circles and arcs are shown, each with its own line type in the XOR
// colour; the file is read again for every drawing.
#include "core/display/draw_context.h"

#include <filesystem>
#include <vector>

namespace jv {

struct PasteFigure {
  int Type = 0;  // 1 line, 2 circle, 3 arc
  int LineType = 0;
  int LineWidth = 1;
  std::array<double, 5> Values{};  // relative to the base point
};

// The figures of the work file's bytes up to the first damage; an unreadable
// or empty file gives none.
std::vector<PasteFigure> PasteFigures(const std::filesystem::path& workFile);
// Expects the canvas pen already in not-XOR mode.
void DrawWorkFileAt(DrawContext& dc, const std::filesystem::path& workFile, double x, double y);

}  // namespace jv
