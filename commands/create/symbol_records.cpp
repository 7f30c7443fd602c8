/*
 * Turns drawing elements into figure records, and a stored record into one placed in the drawing.
 * Outgoing elements pass through Figures, which breaks ellipses, curves and hatchings into line
 * records and hands the other types to Record. Symbol callers subtract a base point; frame callers
 * pass 0, 0 and ask for the slant in the fifth real. Types without a record get a text id from
 * LeftOutFigureKindText, by which they can be counted and reported in one box. PlacedFigure
 * handles the return path and works on a copy of the record.
 */
#include "commands/create/symbol_records.h"

#include <algorithm>
#include <cmath>

#include "commands/create/ellipse_geometry.h"
#include "core/display/bezier.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"

#include "core/geometry/geometry_helpers.h"
#include "platform/text/cp932.h"
#include "core/model/element_store.h"

namespace jv {

std::string CutFigureText(const std::string& text) { return std::string(Cp932FitBytes(text, kFigureTextBytes)); }

// Measures the uncut strings against the limit CutFigureText cuts at: 255 bytes pass, 256 count as
// shortened.
bool FigureTextShortened(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return e.Type == jv::kNote && (jv::GetElementString(d, e.Text1).size() > kFigureTextBytes ||
                                 jv::GetElementString(d, e.Text2).size() > kFigureTextBytes);
}

namespace {

// Only positions are made relative to the base point; radii, angles and the text size go in
// unchanged.
std::optional<jv::Figure> Record(const jv::Drawing& d, const jv::tgDrawBase& e, double bx, double by,
                                     bool slantReal) {
  jv::Figure f;
  f.colour = e.Color;
  f.lineType = e.LineType;
  f.width = e.LineWidth;
  switch (e.Type) {
    case jv::kLine:
      f.type = jv::kFigureLine;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2) - bx, e.R(3) - by, 0};
      return f;
    case jv::kCircle:
      f.type = jv::kFigureCircle;
      // A circle fills the two angle places of an arc with a full turn, 0 to 2 pi.
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), 0, jv::kTwoPi};
      return f;
    case jv::kArc:
      f.type = jv::kFigureArc;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), e.R(3), e.R(4)};
      return f;
    case jv::kNote: {
      f.type = jv::kFigureText;
      f.slant = e.Byte(32);
      // The slant byte is set for both kinds of file; only a frame repeats it here as 1.0 or 0.0.
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), e.R(3), slantReal ? (f.slant ? 1.0 : 0.0) : 0.0};
      f.text1 = CutFigureText(jv::GetElementString(d, e.Text1));
      f.text2 = CutFigureText(jv::GetElementString(d, e.Text2));
      return f;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<jv::Figure> SymbolFigure(const jv::Drawing& d, const jv::tgDrawBase& e, double baseX,
                                           double baseY) {
  return Record(d, e, baseX, baseY, false);
}

std::optional<jv::Figure> FrameFigure(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return Record(d, e, 0, 0, true);
}

namespace {

constexpr double kShortestFigureLine = 0.001;  // the explode adds no shorter line

void AddLine(std::vector<jv::Figure>& out, const jv::tgDrawBase& like, DPoint a, DPoint b, double bx, double by) {
  // Written as a negated >= so that a distance that is not a number is dropped along with the
  // short ones.
  if (!(jv::PointDistance(a.x, a.y, b.x, b.y) >= kShortestFigureLine)) return;
  jv::Figure f;
  f.type = jv::kFigureLine;
  f.colour = like.Color;
  f.lineType = like.LineType;
  f.width = like.LineWidth;
  f.reals = {a.x - bx, a.y - by, b.x - bx, b.y - by, 0};
  out.push_back(std::move(f));
}

void AddChain(std::vector<jv::Figure>& out, const jv::tgDrawBase& like, const std::vector<DPoint>& chain, double bx,
              double by) {
  // Joins neighbours, so 33 points give 32 lines, and an empty or one-point chain gives none. A
  // dropped short line leaves a gap below 0.001, since the next one still starts at its own point.
  for (std::size_t k = 1; k < chain.size(); ++k) AddLine(out, like, chain[k - 1], chain[k], bx, by);
}

std::vector<jv::Figure> Figures(const jv::Drawing& d, const jv::tgDrawBase& e, double bx, double by, bool frame) {
  std::vector<jv::Figure> out;
  switch (e.Type) {
    case jv::kEllipse: AddChain(out, e, EllipseChainPoints(e, kFigureEllipseLines), bx, by); break;
    case jv::kCurve: {
      const int block = e.Int(jv::kCurveBlockOffset);
      const int count = e.Int(jv::kCurveCountOffset);
      // Checking the count here also keeps a negative one from becoming a huge size in the cast
      // below.
      if (block < 0 || block >= static_cast<int>(d.CurvePoints.size()) || count < 2) break;
      std::vector<DPoint> points;
      for (const jv::tgPoint& p : d.CurvePoints[block].P.first(static_cast<std::size_t>(count)))
        points.push_back({p.x, p.y});
      AddChain(out, e, CurveStepPoints(points, e.Byte(jv::kCurveClosedOffset) != 0, kFigureCurveLinesPerSpan), bx,
               by);
      break;
    }
    case jv::kHatch: {
      const int list = e.Int(jv::kHatchListOffset);
      if (list < 0 || list >= static_cast<int>(d.Hatches.size())) break;
      const auto& segments = d.Hatches[list];
      // Limits the stored count to the segments present: 12 with 10 segments reads 10, and -1
      // reads none.
      const int n = std::clamp<int>(e.Int(jv::kHatchCountOffset), 0, static_cast<int>(segments.size()));
      for (int k = 0; k < n; ++k)
        AddLine(out, e, {segments[k].x1, segments[k].y1}, {segments[k].x2, segments[k].y2}, bx, by);
      break;
    }
    default:
      if (auto g = Record(d, e, bx, by, frame)) out.push_back(std::move(*g));
  }
  return out;
}

}  // namespace

std::vector<jv::Figure> SymbolFigures(const jv::Drawing& d, const jv::tgDrawBase& e, double baseX, double baseY) {
  return Figures(d, e, baseX, baseY, false);
}

std::vector<jv::Figure> FrameFigures(const jv::Drawing& d, const jv::tgDrawBase& e) { return Figures(d, e, 0, 0, true); }

int LeftOutFigureKindText(const jv::tgDrawBase& e) {
  switch (e.Type) {
    case jv::kPoint: return 0x9900;
    case jv::kSymbol: return 0x9915;
    case jv::kNote: return 0;
    default:
      // These range tests rely on the numeric order of the element types, so a type inserted
      // between the bounds is counted under that kind.
      if (e.Type >= jv::kLinearDim && e.Type <= jv::kFileDim) return 0x408C;
      if (e.Type > jv::kNote && e.Type <= jv::kFileAnnotation) return 0x408D;
      return 0;
  }
}

// Kinds appear in ascending text id, the map's order. An id of 0 is not filtered out here, so kept
// kinds must not be counted into the map.
void SayFiguresLeftOut(const std::map<int, std::size_t>& leftOut) {
  if (leftOut.empty()) return;
  std::string text = ProgramTexts().TextById(kFiguresLeftOutTextId);
  bool first = true;
  for (const auto& [kind, count] : leftOut) {
    if (!first) text += ", ";
    first = false;
    text += ProgramTexts().TextById(kind) + " " + std::to_string(count);
  }
  ShowErrorMessage(text);
}

jv::Figure PlacedFigure(const jv::Figure& f, const SymbolPlacement& at, double sizeFactor, int symbolColour) {
  // A negative scale is a mirrored symbol, as the display draws it.
  SymbolPlacement p = at;
  // With the sign removed, radii and text sizes stay positive below; the mirroring is left to
  // MirroredFigure.
  if (p.scale < 0) p.scale = -p.scale;
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  auto place = [&](double& x, double& y) {
    // Turn, scale, then move: (1, 0) at 90 degrees, scale 2 and position (10, 5) becomes (10, 7).
    // Both results are computed before x and y are overwritten, because each needs the old pair.
    const double px = (x * c - y * s) * p.scale + p.x;
    const double py = (x * s + y * c) * p.scale + p.y;
    x = px;
    y = py;
  };
  // Tests at.scale because p has already lost its sign.
  jv::Figure g = at.scale < 0 ? jv::MirroredFigure(f, p.angle) : f;
  // A symbol colour of 3 gives index 2; 0 or less keeps the record's own colour.
  if (symbolColour >= 1) g.colour = static_cast<uint8_t>(symbolColour - 1);
  auto& r = g.reals;
  place(r[0], r[1]);
  switch (f.type) {
    case jv::kFigureLine: place(r[2], r[3]); break;
    case jv::kFigureCircle: r[2] *= p.scale; break;
    case jv::kFigureArc:
      r[2] *= p.scale;
      r[3] += p.angle;
      r[4] += p.angle;
      // Both angles shift together, so the sweep is kept: 3/2 pi to 2 pi turned by pi/2 gives 2 pi
      // to 5/2 pi, folded to 0 to pi/2.
      if (p.angle != 0) {
        if (r[3] < -jv::kTwoPi) {
          r[3] += jv::kTwoPi;
          r[4] += jv::kTwoPi;
        } else if (r[4] > jv::kTwoPi) {
          r[3] -= jv::kTwoPi;
          r[4] -= jv::kTwoPi;
        }
      }
      break;
    case jv::kFigureText:
      r[2] += p.angle;
      // Size 5 at scale 2 and page factor 0.5 becomes 20; a factor of 0 counts as 1 to avoid
      // dividing by zero.
      r[3] = r[3] * p.scale / (sizeFactor != 0 ? sizeFactor : 1.0);
      break;
    default: break;
  }
  return g;
}

}  // namespace jv
