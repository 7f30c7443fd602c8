#include "core/files/dxf_writer.h"

#include <cmath>
#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <numbers>

#include "core/files/dxf_caret_codes.h"
#include "core/files/file_io.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/note_text_metrics.h"
#include "core/model/paper_sheets.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"

namespace jv {

int ColorToAci(int colourIndex) {
  // 8 to 15: the DXF colour nearest to the one the window draws. Grey 15
  // takes 253, not 8, which black (0) holds, so that readers can tell them
  // apart and read each back.
  static constexpr int kAci[16] = {8, 1, 3, 5, 2, 6, 4, 7, 222, 33, 30, 73, 150, 171, 9, 253};
  if (colourIndex >= 0 && colourIndex <= 15) return kAci[colourIndex];
  return 8;
}

std::string DxfTextValue(std::string_view cp932Text) {
  return DxfCaretEncoded(cp932Text, [](unsigned char b) { return IsCp932LeadByte(b); });
}

std::vector<std::string> DxfLayerNames(const std::vector<tgLayer>& layers) {
  // DXF compares layer names without case; "NULL" is the writer's own.
  std::set<std::string> taken{"NULL"};
  std::vector<std::string> names;
  names.reserve(layers.size());
  for (const auto& layer : layers) {
    std::string name;
    const std::string& given = layer.LayerName.empty() ? std::string("0") : layer.LayerName;
    for (std::size_t i = 0; i < given.size(); ++i) {
      const char c = given[i];
      if (IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < given.size()) {
        name += c;
        name += given[++i];
      } else {
        // A control character would end the line the name stands on.
        const bool forbidden = static_cast<unsigned char>(c) < 0x20 ||
                               std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos;
        name += forbidden ? '_' : c;
      }
    }
    std::string unique = name;
    for (int n = 2; !taken.insert(Cp932AsciiUpper(unique)).second; ++n) unique = name + "_" + std::to_string(n);
    names.push_back(std::move(unique));
  }
  return names;
}

std::string DxfLineTypeName(int lineType) {
  // 5 has no line type of its own: it goes as 4.
  if (lineType == 5) lineType = 4;
  for (const auto& t : kDxfExportLineTypes)
    if (t.lineType == lineType) return t.name;
  return "CONTINUOUS";
}

namespace {

constexpr int kAuxiliaryLineType = 6;
// DXF holds an ellipse whose minor axis is at least this part of its major
// one; readers refuse a flatter one or widen it.
constexpr double kLeastEllipseRatio = 1e-6;
// A side of the extents shorter than this part of the other is widened.
constexpr double kNarrowSide = 1e-4;
// A sign, 309 digits, the point and twelve decimals, with room to spare.
constexpr std::size_t kRealChars = 400;

// A real as Real writes it and a reader reads it back: to twelve decimals.
double AsWritten(double v) {
  char buf[kRealChars];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 12);
  double back = v;
  std::from_chars(buf, r.ptr, back);
  return back;
}

// Whether a span of a curve is better written as the chord between its
// ends: the ends a reader gets from the angles or parameters as written
// (`writtenFrom`, `writtenTo`) stray farther from the true ends
// (`from`, `to`) than the curve bows away from that chord (`bow`), or the
// written span is none at all while the true one is some (an arc of
// radius 2.5e15 over 10 mm, from a bulge of noise, is written with equal
// angles: nothing to any reader).
bool ChordIsTruer(double fromX, double fromY, double toX, double toY, double writtenFromX, double writtenFromY,
                  double writtenToX, double writtenToY, bool writtenNone, double bow) {
  if (!std::isfinite(bow)) return false;
  if (writtenNone) return true;
  const double stray = std::max(std::hypot(writtenFromX - fromX, writtenFromY - fromY),
                                std::hypot(writtenToX - toX, writtenToY - toY));
  return stray > bow;
}

// The writer's state for one export: the text so far, the layer name of
// the entities being written, the pen (DXF colour and line type) and the
// box of everything written.
class DxfOut {
 public:
  DxfOut(const Drawing& d, double textFactor) : d_(d), textFactor_(textFactor) {}

  std::string Text;
  std::string Layer = "NULL";
  int ActiveColor = 8;
  int ActiveLineType = 0;
  std::vector<std::string> LayerNames;  // the current page's, valid and unique
  double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;

  bool HasBox() const { return MinX <= MaxX && MinY <= MaxY; }
  // Extents without area, or nearly none (one horizontal line, a line
  // from (0,0) to (100,0.001), one point), make readers that fit the
  // drawing to them fail (LibreOffice Draw refuses the file or shows a
  // blank page): a side shorter than kNarrowSide of the other takes the
  // other side's length, or one unit when neither has any, with the
  // drawing in its middle (a line on the edge of the extents is clipped
  // away by such readers).
  void GiveBoxArea() {
    const auto none = [](double lo, double hi) {
      return !(hi - lo > 1e-9 * std::max({1.0, std::fabs(lo), std::fabs(hi)}));
    };
    const double w = MaxX - MinX, h = MaxY - MinY;
    const bool noneX = none(MinX, MaxX), noneY = none(MinY, MaxY);
    const bool flatX = noneX || w < kNarrowSide * h, flatY = noneY || h < kNarrowSide * w;
    if (!flatX && !flatY) return;
    const double side = noneX && noneY ? 1.0 : std::max(w, h);
    if (!std::isfinite(side)) return;
    // Near the ends of the doubles the widened side stops at them.
    const auto widen = [side](double& lo, double& hi) {
      constexpr double kLargest = std::numeric_limits<double>::max();
      const double middle = lo / 2 + hi / 2;
      lo = std::max(middle - side / 2, -kLargest);
      hi = std::min(middle + side / 2, kLargest);
    };
    if (flatX) widen(MinX, MaxX);
    if (flatY) widen(MinY, MaxY);
  }
  void Extend(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    MinX = std::min(MinX, x);
    MinY = std::min(MinY, y);
    MaxX = std::max(MaxX, x);
    MaxY = std::max(MaxY, y);
  }

  void Line(std::string_view s) {
    Text.append(s);
    Text.append("\r\n");
  }
  void Group(std::string_view code, std::string_view value) {
    Line(code);
    Line(value);
  }
  // Twelve decimals, whole: the largest double has 309 digits before the
  // point. Always with ".", whatever the locale.
  void Real(std::string_view code, double v) {
    char buf[kRealChars];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 12);
    Group(code, std::string_view(buf, r.ptr));
  }
  void Colour() { Group(" 62", std::to_string(ActiveColor)); }
  void Head(std::string_view entity, bool withLineType) {
    Group("  0", entity);
    Group("  8", Layer);
    if (withLineType) Group("  6", DxfLineTypeName(ActiveLineType));
    Colour();
  }

  void WritePoint(double x, double y) {
    Group("  0", "POINT");
    Group("  8", Layer);
    Real(" 10", x);
    Real(" 20", y);
    Colour();
    Extend(x, y);
  }
  void WriteLine(double x1, double y1, double x2, double y2) {
    Head("LINE", true);
    Real(" 10", x1);
    Real(" 20", y1);
    Real(" 11", x2);
    Real(" 21", y2);
    Extend(x1, y1);
    Extend(x2, y2);
  }
  void WriteCircle(double cx, double cy, double r, std::string_view entity = "CIRCLE") {
    Head(entity, true);
    Real(" 10", cx);
    Real(" 20", cy);
    Real(" 40", r);
    if (entity == "CIRCLE") {
      Extend(cx - r, cy - r);
      Extend(cx + r, cy + r);
    }
  }
  void WriteArc(double cx, double cy, double r, double start, double end) {
    const double turn = 2 * std::numbers::pi;
    double sweep = std::fmod(end - start, turn);
    if (!(sweep > 0)) sweep += turn;
    // An arc whose sweep the written angles cannot hold is the line it
    // covers.
    const double writtenStart = AsWritten(RadToDeg(start)), writtenEnd = AsWritten(RadToDeg(end));
    const double ws = DegToRad(writtenStart), we = DegToRad(writtenEnd);
    const double bow = 2 * r * std::pow(std::sin(sweep / 4), 2);
    const bool writtenNone = std::fmod(writtenEnd - writtenStart, 360.0) == 0 && sweep < turn / 2;
    if (ChordIsTruer(cx + r * std::cos(start), cy + r * std::sin(start), cx + r * std::cos(end),
                     cy + r * std::sin(end), cx + r * std::cos(ws), cy + r * std::sin(ws), cx + r * std::cos(we),
                     cy + r * std::sin(we), writtenNone, bow)) {
      WriteLine(cx + r * std::cos(start), cy + r * std::sin(start), cx + r * std::cos(end), cy + r * std::sin(end));
      return;
    }
    WriteCircle(cx, cy, r, "ARC");
    Real(" 50", RadToDeg(start));
    Real(" 51", RadToDeg(end));
    // The ends and every quarter point the arc passes (counter-clockwise).
    Extend(cx + r * std::cos(start), cy + r * std::sin(start));
    Extend(cx + r * std::cos(end), cy + r * std::sin(end));
    for (int q = 0; q < 4; ++q) {
      const double a = q * std::numbers::pi / 2;
      double from = std::fmod(a - start, turn);
      if (from < 0) from += turn;
      if (from <= sweep) Extend(cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  // `first` and `second` are the full axis lengths along the rotation and
  // across it. DXF wants the major axis as the vector, so an ellipse whose
  // second axis is the longer is described from that axis, its parameters
  // turned back by a quarter turn to keep the same points.
  void WriteEllipse(double cx, double cy, double rotation, double first, double second, double start,
                    double end) {
    const double major = std::max(std::fabs(first), std::fabs(second));
    if (major == 0 || std::min(std::fabs(first), std::fabs(second)) < kLeastEllipseRatio * major) {
      WriteFlatEllipse(cx, cy, rotation, first, second, start, end);
      return;
    }
    const double ca = std::cos(rotation), sa = std::sin(rotation);
    const double hx = std::hypot(first / 2 * ca, second / 2 * sa), hy = std::hypot(first / 2 * sa, second / 2 * ca);
    Extend(cx - hx, cy - hy);
    Extend(cx + hx, cy + hy);
    double axisLength = first;
    double axisAngle = rotation;
    double ratio = first != 0 ? second / first : 0;
    if (std::fabs(second) > std::fabs(first)) {
      axisLength = second;
      axisAngle = rotation + std::numbers::pi / 2;
      ratio = first / second;
      start -= std::numbers::pi / 2;
      end -= std::numbers::pi / 2;
      if (start < 0) {
        start += 2 * std::numbers::pi;
        end += 2 * std::numbers::pi;
      }
    }
    double vx = 0, vy = 0;
    RotatePoint(axisLength / 2, 0, 0, 0, axisAngle, vx, vy);
    Head("ELLIPSE", true);
    Real(" 10", cx);
    Real(" 20", cy);
    Real(" 11", vx);
    Real(" 21", vy);
    Real(" 40", std::fabs(ratio));
    Real(" 41", start);
    Real(" 42", end);
    Group("210", "0.0");
    Group("220", "0.0");
    Group("230", "1.0");
  }
  // An ellipse too flat for the format (an arc seen edge-on) is the line
  // it covers: from the point of its span that lies farthest back along
  // the major axis to the one farthest on. Those lie at the ends of the
  // span or at its quarter parameters.
  void WriteFlatEllipse(double cx, double cy, double rotation, double first, double second, double start,
                        double end) {
    const double turn = 2 * std::numbers::pi, quarter = std::numbers::pi / 2;
    double sweep = std::fmod(end - start, turn);
    if (!(sweep > 0)) sweep += turn;
    const double ca = std::cos(rotation), sa = std::sin(rotation);
    const bool firstMajor = std::fabs(first) >= std::fabs(second);
    const double ux = firstMajor ? ca : -sa, uy = firstMajor ? sa : ca;
    struct Reach {
      double along, x, y;
    };
    const auto at = [&](double t) {
      const double px = first / 2 * std::cos(t), py = second / 2 * std::sin(t);
      const double x = cx + px * ca - py * sa, y = cy + px * sa + py * ca;
      return Reach{(x - cx) * ux + (y - cy) * uy, x, y};
    };
    Reach back = at(start), on = back;
    const auto take = [&](double t) {
      const Reach r = at(t);
      if (r.along < back.along) back = r;
      if (r.along > on.along) on = r;
    };
    take(start + sweep);
    // At most four quarter parameters lie within a turn.
    const double firstQuarter = std::ceil(start / quarter) * quarter;
    for (int k = 0; k < 4 && std::isfinite(firstQuarter); ++k)
      if (const double t = firstQuarter + k * quarter; t < start + sweep) take(t);
    WriteLine(back.x, back.y, on.x, on.y);
  }
  // `height` is the size as stored: the window sets it in a cell of
  // size x the page's SizeFactor, which other readers draw at the capital
  // height and foot of the window's letters; a text holding full-width
  // characters goes by that cell.
  void WriteText(double x, double y, double height, double angle, std::string_view text) {
    const double cell = height * SizeFactor() * textFactor_;
    const TextPlace dxf = HoldsFullWidth(text) ? TextPlace{x, y, cell} : DxfTextOfNote(x, y, angle, cell);
    Group("  0", "TEXT");
    Group("  8", Layer);
    Colour();
    Real(" 10", dxf.X);
    Real(" 20", dxf.Y);
    Real(" 40", dxf.Height);
    Real(" 41", kDxfTextWidthFactor);
    Real(" 50", RadToDeg(angle));
    Group("  1", DxfTextValue(text));
    const double w = cell * NoteTextLength(text);
    const double ax = std::cos(angle), ay = std::sin(angle);
    Extend(x, y);
    Extend(x - cell * ay, y + cell * ax);
    Extend(x + w * ax, y + w * ay);
    Extend(x + w * ax - cell * ay, y + w * ay + cell * ax);
  }
  void WritePolyline(std::span<const tgPoint> p) {
    for (std::size_t k = 1; k < p.size(); ++k) WriteLine(p[k - 1].x, p[k - 1].y, p[k].x, p[k].y);
  }
  void WritePrimitives(std::span<const DxfPrimitive> prims) {
    for (const auto& p : prims) {
      ActiveLineType = p.LineType;
      ActiveColor = ColorToAci(p.Color);
      const auto& v = p.Values;
      switch (p.Kind) {
        case 1: WriteLine(v[0], v[1], v[2], v[3]); break;
        case 2:
        case 12:
        case 13: WriteCircle(v[0], v[1], v[2]); break;
        case 3: WriteArc(v[0], v[1], v[2], v[3], v[4]); break;
        case 10:
        case 11:
          WriteLine(v[0], v[1], v[2], v[3]);
          WriteLine(v[2], v[3], v[4], v[5]);
          WriteLine(v[4], v[5], v[0], v[1]);
          break;
        case 20: WriteText(v[0], v[1], v[3], v[2], p.Text); break;
        default: break;
      }
    }
  }

  const tgPage* CurrentPage() const {
    if (d_.CurrentPage < 0 || d_.CurrentPage >= static_cast<int>(d_.Pages.size())) return nullptr;
    return &d_.Pages[d_.CurrentPage];
  }
  double SizeFactor() const {
    const tgPage* p = CurrentPage();
    return p ? p->SizeFactor : 1.0;
  }

 private:
  const Drawing& d_;
  double textFactor_;
};

void WriteTables(DxfOut& o, const tgPage* page) {
  o.Group("  0", "SECTION");
  o.Group("  2", "TABLES");
  o.Group("  0", "TABLE");
  o.Group("  2", "LTYPE");
  o.Group(" 70", "    9");
  for (const auto& t : kDxfExportLineTypes) {
    o.Group("  0", "LTYPE");
    o.Group("  2", t.name);
    o.Group(" 70", "   64");
    o.Group("  3", t.description);
    o.Group(" 72", "   65");
    o.Group(" 73", t.count);
    o.Group(" 40", t.length);
    for (const char* e : t.elements)
      if (e) o.Group(" 49", e);
  }
  o.Group("  0", "ENDTAB");
  o.Group("  0", "TABLE");
  o.Group("  2", "LAYER");
  o.Group(" 70", "    2");
  auto layerEntry = [&](const std::string& name) {
    o.Group("  0", "LAYER");
    o.Group("  2", name);
    o.Group(" 70", "   64");
    o.Group(" 62", "    7");
    o.Group("  6", "CONTINUOUS");
  };
  layerEntry("NULL");
  if (page)
    for (std::size_t i = 0; i < page->Layers.size(); ++i)
      if (page->Layers[i].LayerVisible) layerEntry(o.LayerNames[i]);
  o.Group("  0", "ENDTAB");
  o.Group("  0", "ENDSEC");
}

void WriteTitleBlock(DxfOut& o, const FigureFile& file) {
  const tgPage* page = o.CurrentPage();
  if (file.status != FigureFileStatus::Read || !page) return;
  const double ox = page->OriginX, oy = page->OriginY;
  const double s = page->PageScale != 0 ? page->PageScale : 1.0;
  const double f = page->SizeFactor != 0 ? page->SizeFactor : 1.0;
  for (const auto& fig : file.figures) {
    o.ActiveColor = ColorToAci(0);
    o.ActiveLineType = fig.lineType;
    const auto& r = fig.reals;
    switch (fig.type) {
      case kFigureLine: o.WriteLine(r[0] / s + ox, r[1] / s + oy, r[2] / s + ox, r[3] / s + oy); break;
      case kFigureCircle: o.WriteCircle(r[0] / s + ox, r[1] / s + oy, r[2] / s); break;
      case kFigureArc: o.WriteArc(r[0] / s + ox, r[1] / s + oy, r[2] / s, r[3], r[4]); break;
      case kFigureText:
        if (!fig.text1.empty()) o.WriteText(r[0] / s + ox, r[1] / s + oy, r[3] / f / s, r[2], fig.text1);
        break;
      default: break;
    }
  }
}

bool ElementIsShown(const Drawing& d, const tgDrawBase& e) {
  if (e.Deleted || e.LineType == kAuxiliaryLineType) return false;
  if (e.Page < 0 || e.Page >= static_cast<int>(d.Pages.size())) return false;
  const tgPage& page = d.Pages[e.Page];
  if (!page.Shown) return false;
  return e.Layer >= 0 && e.Layer < static_cast<int>(page.Layers.size()) && page.Layers[e.Layer].LayerVisible;
}

std::string StringAt(const Drawing& d, int index) {
  return index >= 0 && index < static_cast<int>(d.Strings.size()) ? d.Strings[index] : std::string();
}

void WriteElement(DxfOut& o, const Drawing& d, const tgDrawBase& e, const DxfSources& sources) {
  // Elements of another shown page take the name of the current page's
  // layer of the same number; without one they go on "NULL".
  const tgPage* current = o.CurrentPage();
  o.Layer = "NULL";
  if (current && e.Layer >= 0 && e.Layer < static_cast<int>(current->Layers.size()) &&
      !current->Layers[e.Layer].LayerName.empty())
    o.Layer = o.LayerNames[e.Layer];
  o.ActiveLineType = e.LineType;
  o.ActiveColor = ColorToAci(e.Color);
  switch (e.Type) {
    case kPoint: o.WritePoint(e.R(0), e.R(1)); break;
    case kLine: o.WriteLine(e.R(0), e.R(1), e.R(2), e.R(3)); break;
    case kCircle: o.WriteCircle(e.R(0), e.R(1), e.R(2)); break;
    case kArc: o.WriteArc(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4)); break;
    case kEllipse: o.WriteEllipse(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), e.R(5), e.R(6)); break;
    case kCurve: {
      const int block = e.Int(kCurveBlockOffset);
      int count = e.Int(kCurveCountOffset);
      if (block < 0 || block >= static_cast<int>(d.CurvePoints.size()) || count < 2 || !sources.CurvePolyline)
        break;
      count = std::min(count, kCurveBlockPoints);
      const std::vector<tgPoint> pts = d.CurvePoints[block].P.first(count);
      o.WritePolyline(sources.CurvePolyline(pts, e.Byte(kCurveClosedOffset) != 0));
      break;
    }
    case kHatch: {
      const int list = e.Int(kHatchListOffset);
      if (list < 0 || list >= static_cast<int>(d.Hatches.size())) break;
      const auto& segs = d.Hatches[list];
      const int count = std::min<int>(e.Int(kHatchCountOffset), static_cast<int>(segs.size()));
      for (int k = 0; k < count; ++k) o.WriteLine(segs[k].x1, segs[k].y1, segs[k].x2, segs[k].y2);
      break;
    }
    case kNote: o.WriteText(e.R(0), e.R(1), e.R(3), e.R(2), StringAt(d, e.Text1)); break;
    case kSymbol:
    case kLinearDim:
    case kDiameterDim:
    case kLeaderDim:
    case kRadiusDim:
    case kChamferDim:
    case kAngleDim:
    case kCoordinateDim:
    case kFileDim:
    case kLeaderNote:
    case kArrow:
    case kTwoLineArrow:
    case kThreeLineArrow:
    case kBalloon:
    case kFileAnnotation: {
      if (!sources.Expand) break;
      std::vector<DxfPrimitive> prims;
      sources.Expand(e, e.Color, prims);
      o.WritePrimitives(prims);
      break;
    }
    default: break;
  }
}

}  // namespace

std::string DxfTitleBlockText(const Drawing& d, const FigureFile& titleBlock, double dxfTextFactor) {
  DxfOut o(d, dxfTextFactor);
  WriteTitleBlock(o, titleBlock);
  return std::move(o.Text);
}

std::string DxfText(const Drawing& d, const DxfOptions& options, const DxfSources& sources) {
  DxfOut o(d, options.DxfTextFactor);
  const tgPage* page = o.CurrentPage();
  if (page) o.LayerNames = DxfLayerNames(page->Layers);
  // The entities first: the header holds their box.
  o.Group("  0", "SECTION");
  o.Group("  2", "ENTITIES");
  o.Layer = "NULL";
  if (!options.TitleBlockFile.empty())
    WriteTitleBlock(o, ReadFigureFile(options.TitleBlockFile, FigureFileKind::TitleBlock));
  for (const auto& e : d.Elements)
    if (ElementIsShown(d, e)) WriteElement(o, d, e, sources);
  o.Group("  0", "ENDSEC");
  o.Group("  0", "EOF");
  std::string entities = std::move(o.Text);

  o.Text.clear();
  // The program's own readers know their export by this comment: it reads
  // back where it was, with its line types. It stands before the first
  // section, where every reader takes a comment.
  o.Group("999", kDxfExportComment);
  o.Group("  0", "SECTION");
  o.Group("  2", "HEADER");
  // Texts are CP932 bytes: without the code page other readers take them
  // for their own default one.
  o.Group("  9", "$ACADVER");
  o.Group("  1", "AC1009");
  o.Group("  9", "$DWGCODEPAGE");
  o.Group("  3", "ANSI_932");
  // Readers that show the drawing fit and clip it to its extents; the
  // limits are the page's sheet.
  double sheetX = 0, sheetY = 0, sheetW = kPaperSheets[4].width, sheetH = kPaperSheets[4].height;
  if (page) {
    const int code = page->PaperCode < kPaperCodes ? page->PaperCode : 4;
    const double scale = page->PageScale > 0 ? page->PageScale : 1.0;
    sheetX = page->OriginX;
    sheetY = page->OriginY;
    sheetW = kPaperSheets[code].width / scale;
    sheetH = kPaperSheets[code].height / scale;
    if (page->Orientation == 1) std::swap(sheetW, sheetH);
  }
  const bool box = o.HasBox();
  if (box) o.GiveBoxArea();
  auto point = [&](std::string_view name, double x, double y) {
    o.Group("  9", name);
    o.Real(" 10", x);
    o.Real(" 20", y);
  };
  point("$EXTMIN", box ? o.MinX : sheetX, box ? o.MinY : sheetY);
  point("$EXTMAX", box ? o.MaxX : sheetX + sheetW, box ? o.MaxY : sheetY + sheetH);
  point("$LIMMIN", sheetX, sheetY);
  point("$LIMMAX", sheetX + sheetW, sheetY + sheetH);
  o.Group("  0", "ENDSEC");
  WriteTables(o, page);
  o.Text += entities;
  return std::move(o.Text);
}

SaveResult WriteDxfFile(const Drawing& d, const std::filesystem::path& path, const DxfOptions& options,
                  const DxfSources& sources) {
  const std::string text = DxfText(d, options, sources);
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace jv
