#include "core/display/symbol_expansion.h"

#include <optional>

#include "core/display/draw_context.h"
#include "core/files/figure_file.h"
#include "core/geometry/geometry_helpers.h"

#include <algorithm>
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

// The mark of a symbol whose file cannot be used: its name as the drawing
// stores it (not the path looked at) in a frame at the insertion point,
// turned with the placement. It
// is sized on paper as the texts of dimensions are, so that it stays
// readable at any symbol scale and page scale, and is marked as standing in
// only: the window draws, picks and traps it, the writers and the print
// leave it out and name the file instead.
constexpr double kMarkTextHeight = 2.5;  // paper mm
constexpr double kMarkMargin = 0.5;      // paper mm between the name and the frame

void AppendMissingMark(ExpansionTarget& t, double x, double y, double angle, std::string_view name) {
  if (!std::isfinite(angle)) angle = 0;
  const double h = kMarkTextHeight * t.Sizes.SizeFactor;
  const double m = kMarkMargin * t.Sizes.SizeFactor;
  // As the window lays a text out: each byte half as wide as it is high.
  const double w = 0.5 * h * double(name.size());
  const double c = std::cos(angle), s = std::sin(angle);
  const auto at = [&](double u, double v) { return DPoint{x + u * c - v * s, y + u * s + v * c}; };
  const DPoint corners[4] = {at(-m, -m), at(w + m, -m), at(w + m, h + m), at(-m, h + m)};
  for (int i = 0; i < 4; ++i) AppendLine(t, corners[i], corners[(i + 1) % 4]);
  if (!name.empty()) t.Buffer.AddPrimitive(t.Pen, kPrimText, PrimValues{x, y, angle, kMarkTextHeight}, name);
  t.Buffer.MarkOnly = true;
}

}  // namespace

void ExpandSymbol(ExpansionTarget& t, const std::filesystem::path& symbolFolder, double x, double y, double angle,
                  double scale, std::string_view fileName, bool keepColour) {
  DrawContext& pen = t.Pen;
  const bool fileColours = !keepColour && !IsDisplayColour(pen.ActiveColor);
  t.Buffer.Clear();
  const jv::FigureFile file =
      jv::ReadFigureFileIn(symbolFolder, std::string(fileName), jv::FigureFileKind::Symbol);
  // A symbol not found (or a file of its name that is no symbol) stays
  // where it can be found and deleted; once its file is back, the next
  // expansion draws it again.
  if (file.status != jv::FigureFileStatus::Read) {
    AppendMissingMark(t, x, y, angle, fileName);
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
  // A file that gives nothing to see (no figure, or empty texts only) would
  // leave a symbol that can be neither seen, picked nor deleted: it is
  // marked as one whose file is missing, and, as that, written as nothing.
  const auto used = t.Buffer.Used();
  if (std::all_of(used.begin(), used.end(), [](const tgDrawBuf& r) { return r.Kind == kPrimText && r.Text.empty(); })) {
    t.Buffer.Clear();
    AppendMissingMark(t, x, y, angle, fileName);
  }
}

}  // namespace jv
