#pragma once
// Elements as the figure records of symbol and frame files, and symbol
// records placed back into the drawing as elements.
#include <optional>
#include <string>

#include "core/files/figure_file.h"
#include "core/model/drawing.h"

namespace jv {

// Readers keep a figure text in 256 bytes: longer texts are cut at the last
// whole CP932 character within this many bytes.
inline constexpr std::size_t kFigureTextBytes = 255;
std::string CutFigureText(const std::string& text);
// A note whose text or font name its record holds shortened; the roads that
// write figure files count them and say so (text id below, the count after).
bool FigureTextShortened(const jv::Drawing& d, const jv::tgDrawBase& e);
inline constexpr int kFigureTextsShortenedTextId = 0x408A;

// The record of a line, circle, arc or note relative to the base point
// (a symbol's fifth text real is 0); nothing for other types.
std::optional<jv::Figure> SymbolFigure(const jv::Drawing& d, const jv::tgDrawBase& e, double baseX,
                                           double baseY);
// The same in drawing coordinates, a note's fifth real its slant flag.
std::optional<jv::Figure> FrameFigure(const jv::Drawing& d, const jv::tgDrawBase& e);

struct SymbolPlacement {
  double x = 0, y = 0, angle = 0, scale = 1;
};
// The record turned, scaled and moved by the placement: line ends, centre
// and radius, arc angles (folded back into -2 pi .. 2 pi when turned), a
// text's position, angle and size (over the page's size factor). A symbol
// colour of 1 or more gives every figure the colour index one below it.
jv::Figure PlacedFigure(const jv::Figure& f, const SymbolPlacement& p, double sizeFactor, int symbolColour);

}  // namespace jv
