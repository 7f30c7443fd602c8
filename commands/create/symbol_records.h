#pragma once
// Elements as the figure records of symbol and frame files, and symbol
// records placed back into the drawing as elements.
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// Every record an element gives a symbol (relative to the base point) or a
// frame: one for a line, circle, arc or note; for an ellipse, a curve or a
// hatching the lines its explode gives (an ellipse in kFigureEllipseLines,
// a curve kFigureCurveLinesPerSpan to a span, a hatching its own lines),
// since the files hold no other figure. Empty for other types.
inline constexpr int kFigureEllipseLines = 32;
inline constexpr int kFigureCurveLinesPerSpan = 10;
std::vector<jv::Figure> SymbolFigures(const jv::Drawing& d, const jv::tgDrawBase& e, double baseX, double baseY);
std::vector<jv::Figure> FrameFigures(const jv::Drawing& d, const jv::tgDrawBase& e);

// The kinds no figure record holds (points, symbols, dimensions, the
// annotations other than notes), by the text that names each; 0 for a kind
// the files keep. The roads that write figure files count what they leave
// out and say it in one box: the text id below, then "kind n, ...".
int LeftOutFigureKindText(const jv::tgDrawBase& e);
inline constexpr int kFiguresLeftOutTextId = 0x408B;
// The box, when `leftOut` (counts by kind text) names any.
void SayFiguresLeftOut(const std::map<int, std::size_t>& leftOut);

struct SymbolPlacement {
  double x = 0, y = 0, angle = 0, scale = 1;
};
// The record turned, scaled and moved by the placement: line ends, centre
// and radius, arc angles (folded back into -2 pi .. 2 pi when turned), a
// text's position, angle and size (over the page's size factor); a
// negative scale mirrors the record first (MirroredFigure). A symbol
// colour of 1 or more gives every figure the colour index one below it.
jv::Figure PlacedFigure(const jv::Figure& f, const SymbolPlacement& p, double sizeFactor, int symbolColour);

}  // namespace jv
