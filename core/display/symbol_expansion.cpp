#include "core/display/symbol_expansion.h"

#include <optional>

#include "core/display/draw_context.h"
#include "core/files/figure_file.h"
#include "core/geometry/geometry_helpers.h"
#include "platform/text/cp932.h"

#include <array>
#include <cmath>

namespace jv {

namespace {

using PrimValues = std::array<double, 8>;

// Erasing, trapped, highlight and other-layer pens draw the whole symbol
// in their own colour.
bool IsDisplayColour(int colour) { return colour == 17 || colour == 20 || colour == 21 || colour == 23; }

struct Placement {
  double x, y, angle, scale, c, s;
  DPoint operator()(double px, double py) const {
    if (angle == 0) return {x + scale * px, y + scale * py};
    return {x + scale * (px * c - py * s), y + scale * (px * s + py * c)};
  }
};

}  // namespace

std::string SymbolPathText(const std::filesystem::path& symbolFolder, std::string_view fileName) {
  const std::string folder = symbolFolder.generic_string();
  std::string text = jv::Cp932FromUtf8(folder).value_or(folder);
  if (!text.empty() && text.back() != '/') text += '/';
  text.append(fileName);
  return text;
}

void ExpandSymbol(ExpansionTarget& t, const std::filesystem::path& symbolFolder, double x, double y, double angle,
                  double scale, std::string_view fileName, bool keepColour) {
  DrawContext& pen = t.Pen;
  const bool fileColours = !keepColour && !IsDisplayColour(pen.ActiveColor);
  t.Buffer.Clear();
  const jv::FigureFile file =
      jv::ReadFigureFileIn(symbolFolder, std::string(fileName), jv::FigureFileKind::Symbol);
  // A symbol not found is drawn not at all (its path in its place went into
  // exports as a text): the read and the export name it instead.
  if (file.status == jv::FigureFileStatus::CannotOpen) return;
  if (file.status == jv::FigureFileStatus::WrongMagic) {
    // Shown on the window only: nothing of it can be picked or exported.
    pen.DrawPrimitiveText(x, y, 0, 1, SymbolPathText(symbolFolder, fileName), false);
    return;
  }
  t.Buffer.Dropped = file.tooMany;
  const bool mirrored = scale < 0;
  if (mirrored) scale = -scale;
  const Placement place{x, y, angle, scale, std::cos(angle), std::sin(angle)};
  std::optional<jv::Figure> turned;
  for (const jv::Figure& figure : file.figures) {
    const jv::Figure& g = mirrored ? turned.emplace(jv::MirroredFigure(figure, angle)) : figure;
    if (fileColours) pen.ActiveColor = g.colour;
    pen.ActiveLineType = g.lineType;
    pen.ActiveLineWidth = g.width;
    const auto& r = g.reals;
    const DPoint p = place(r[0], r[1]);
    switch (g.type) {
      case jv::kFigureLine: {
        const DPoint q = place(r[2], r[3]);
        AppendLine(t, p, q);
        break;
      }
      case jv::kFigureCircle: AppendCircle(t, p, r[2] * scale); break;
      case jv::kFigureArc: {
        double start = r[3], end = r[4];
        if (angle != 0) {
          // Keeps the counter-clockwise extent; one correction at most.
          start += angle;
          end += angle;
          if (start < -jv::kTwoPi) {
            start += jv::kTwoPi;
            end += jv::kTwoPi;
          } else if (end > jv::kTwoPi) {
            start -= jv::kTwoPi;
            end -= jv::kTwoPi;
          }
        }
        AppendArc(t, p, r[2] * scale, start, end);
        break;
      }
      case jv::kFigureText: {
        const double textAngle = angle != 0 ? r[2] + angle : r[2];
        // File heights are drawing lengths; primitives hold paper mm.
        const double height = r[3] * scale / t.Sizes.SizeFactor;
        t.Buffer.AddPrimitive(pen, kPrimText, PrimValues{p.x, p.y, textAngle, height}, g.text1, g.slant != 0);
        break;
      }
      default: break;
    }
  }
}

}  // namespace jv
