/*
 * Turns the visible elements of a drawing's shown pages into figures in paper units, placed by the
 * current page's origin. The caller sets the settings, scale, paper rectangle and height and calls
 * BeginPage; PrintPage then prints the frame and walks the elements in stored order. Lines, and
 * curves broken into short chords, go through HVLine and the page canvas to a recorder, while
 * texts and filled shapes are appended to the page directly. They all draw with the pen last set
 * by SetPrintPen, so it has to be called before each shape's attributes can apply.
 */
#include "app/print/print_page.h"

#include "core/display/bezier.h"
#include "core/display/composite_expansion.h"
#include "core/files/figure_file.h"
#include "core/model/element_store.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace jv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// Ellipses take this fixed step in radians, whatever their size; circles and arcs adapt theirs to
// the radius.
constexpr double kEllipseStep = 5 * kDegree;
constexpr double kAngleTolerance = 0.00005;

// Paper points are cut toward zero where they meet the pen or the canvas;
// damaged geometry (huge or not finite) is held to the range an int keeps.
QPoint Cut(DPoint p) { return {CutToPixel(p.x), CutToPixel(p.y)}; }

double AwayFromZero(double v) { return v >= 0 ? v + 0.5 : v - 0.5; }

// One turn at most: a damaged angle range must not loop for ever.
double LimitedEnd(double start, double end) { return end - start > kTwoPi ? start + kTwoPi : end; }

}  // namespace

// The radius is in paper units. Just under 3200, a chord of 2 degrees strays from the circle by
// 3200 * (1 - cos 1°), about 0.49 units; the other steps with an upper limit stray less.
double CircleStepDegrees(double r) {
  if (r < 16) return 10;
  if (r < 3200) return 2;
  if (r < 6400) return 1;
  if (r < 12800) return 0.5;
  if (r < 25600) return 0.25;
  return 0.125;
}

PrintRenderer::PrintRenderer() {
  // Pattern lengths count in hundredths of an inch of the page's canvas;
  // at 100 "pixels" per inch a length of 30 is 30 paper units, so the
  // pattern settings read as millimetres on paper.
  PageCanvas.LogPixelsX = 100;
  // Lines drawn on the canvas reach the recorder, not a screen or a printer.
  PageCanvas.LineSink = &recorder_;
  HVLine.Canvas = &PageCanvas;
}

// Settings, scales and the paper rectangle are not touched here and must be set by the caller.
void PrintRenderer::BeginPage(int width, int height) {
  Page.Width = width;
  Page.Height = height;
  Page.Figures.clear();
  DroppedComposites = 0;
  HVLine.Canvas = &PageCanvas;
}

// An index outside the colour table also gives the first colour, so a damaged element cannot read
// past the table.
QRgb PrintRenderer::PenColorOf(int color) const {
  // Colour 7 is the paper-contrast colour of the screen: it prints as the
  // first colour of the table, like everything in black-and-white printing.
  if (!Settings.ColorPrint || color == 7 || color < 0 || color >= kColorCount) return Settings.ColorTable[0];
  return Settings.ColorTable[size_t(color)];
}

void PrintRenderer::SetPrintPen(int color, int lineType, int width, bool dimension) {
  // Composite expansion takes its attributes from ExpansionPen, so they are kept in step with the
  // pen that draws.
  ExpansionPen.ActiveColor = color;
  ExpansionPen.ActiveLineType = lineType;
  ExpansionPen.ActiveLineWidth = width;
  const int factor = dimension ? Settings.PrintDimWidthFac : Settings.PrintWidthFac;
  // A factor of 0 prints the width as stored; width 2 with factor 1 prints as 4.
  HVLine.SetWidth(width * (factor + 1));
  PageCanvas.Pen.Color = PenColorOf(color);
  // Read back from HVLine after SetWidth, so that the canvas pen has the width HVLine really uses.
  PageCanvas.Pen.Width = HVLine.Width;
  switch (lineType) {
    case 0: HVLine.SetStyle(lsSolid); break;
    case 1: HVLine.SetStyle(lsDash); break;
    case 2: HVLine.SetStyle(lsDot); break;
    case 3: HVLine.SetStyle(lsDashDot); break;
    case 4: HVLine.SetStyle(lsDashDotDot); break;
    case 5: HVLine.SetStyle(lsDashDotDotDot); break;
    // An unknown line type keeps the style set before it.
    default: break;
  }
}

// At a scale of 0.5 and a unit of 0.1, k is 5: an x of 10.26 from the origin gives 51.3, then
// 51.8, which is later cut to 51. With a paper height of 2970, a y of 20 gives 2870.5 and is cut
// to 2870. The print offsets are added after this rounding, and a positive PrintMoveY moves the
// page up.
DPoint PrintRenderer::WorldToPaper(DPoint world) const {
  const double k = PrintScale / UnitSize;
  const double px = AwayFromZero((world.x - OriginX) * k);
  const double py = AwayFromZero(PaperHeightUnits - (world.y - OriginY) * k);
  return {px + Settings.PrintMoveX, py - Settings.PrintMoveY};
}

// A point on an edge counts as inside, and a corner region sets two bits. A coordinate that is not
// a number fails each comparison and sets no bit, so later cutting has to deal with it.
int PrintRenderer::PaperOutCode(DPoint p) const {
  int code = 0;
  if (p.x < PaperRect.Left)
    code = 1;
  else if (p.x > PaperRect.Right)
    code = 2;
  if (p.y < PaperRect.Bottom) code += 4;
  if (p.y > PaperRect.Top) code += 8;
  return code;
}

bool PrintRenderer::PrintClippedLine(DPoint a, DPoint b) {
  // Cohen-Sutherland: the outside end is moved onto the edges in the order
  // of the bits 1, 2, 4, 8. Four moves per end are enough; the bound keeps
  // damaged (not finite) points from looping.
  const PaperRectangle& r = PaperRect;
  int ca = PaperOutCode(a), cb = PaperOutCode(b);
  for (int pass = 0; pass < 8 && (ca | cb); ++pass) {
    // A shared bit means both ends lie beyond the same edge, so no part of the line can cross the
    // paper.
    if (ca & cb) return false;
    const bool moveA = ca != 0;
    DPoint& p = moveA ? a : b;
    const DPoint q = moveA ? b : a;
    const int code = moveA ? ca : cb;
    if (code & 1) {
      // The other end does not have this bit, so its x differs from p.x and the divisor is not
      // zero. With Left at 0, the line from (-10, 0) to (10, 20) has its first end moved to (0,
      // 10). Both new coordinates are computed from the old p before it is assigned.
      p = {r.Left, p.y + (q.y - p.y) * (r.Left - p.x) / (q.x - p.x)};
    } else if (code & 2) {
      p = {r.Right, p.y + (q.y - p.y) * (r.Right - p.x) / (q.x - p.x)};
    } else if (code & 4) {
      p = {p.x + (q.x - p.x) * (r.Bottom - p.y) / (q.y - p.y), r.Bottom};
    } else {
      p = {p.x + (q.x - p.x) * (r.Top - p.y) / (q.y - p.y), r.Top};
    }
    (moveA ? ca : cb) = PaperOutCode(p);
  }
  // Ends that are still outside when the passes run out belong to damaged geometry, and the line
  // is dropped.
  if (ca | cb) return false;
  const QPoint s = Cut(a), e = Cut(b);
  HVLine.MoveTo(s.x(), s.y());
  HVLine.LineTo(e.x(), e.y());
  return true;
}

bool PrintRenderer::PrintPolylineTo(DPoint p, bool start) {
  const QPoint q = Cut(p);
  if (start) {
    // The first point becomes its own predecessor, so the test below does not use a point left
    // over from an earlier shape.
    last_ = p;
    HVLine.MoveTo(q.x(), q.y());
  }
  bool drawn = false;
  // Segments are skipped only when both ends lie beyond one same edge. Others are drawn whole and
  // may run past the paper. The pen is moved even for a skipped segment, so that the next one
  // starts in the right place.
  if (PaperOutCode(last_) & PaperOutCode(p)) {
    HVLine.MoveTo(q.x(), q.y());
  } else {
    HVLine.LineTo(q.x(), q.y());
    drawn = true;
  }
  last_ = p;
  return drawn;
}

bool PrintRenderer::PrintWorldLine(DPoint a, DPoint b) { return PrintClippedLine(WorldToPaper(a), WorldToPaper(b)); }

void PrintRenderer::PrintCircle(DPoint c, double r) {
  // Written as a negated comparison so that a radius that is not a number is refused as well.
  if (!(r > 0) || SquareOffPaper(c, r)) return;
  const double step = CircleStepDegrees(r) * kDegree;
  PrintPolylineTo({c.x + r, c.y}, true);
  // The sine is subtracted because paper y grows downward while angles turn counterclockwise.
  for (double a = step; a < kTwoPi; a += step) PrintPolylineTo({c.x + r * std::cos(a), c.y - r * std::sin(a)}, false);
  // The loop stops short of a full turn, so this chord closes the circle whatever rounding the
  // summed steps have gathered.
  PrintPolylineTo({c.x + r * std::cos(kTwoPi), c.y - r * std::sin(kTwoPi)}, false);
}

void PrintRenderer::PrintWorldCircle(DPoint c, double r) { PrintCircle(WorldToPaper(c), r * PrintScale / UnitSize); }

void PrintRenderer::PrintArc(DPoint c, double r, double start, double end) {
  if (!(r > 0) || !std::isfinite(start) || !std::isfinite(end)) return;
  end = LimitedEnd(start, end);
  auto point = [&](double a) { return DPoint{c.x + r * std::cos(a), c.y - r * std::sin(a)}; };
  // A box that holds the arc: its ends, widened to the circle's extreme
  // point in each axis direction the arc passes; ends in the same quarter
  // may mean nearly a whole turn, so they take the circle's box.
  const DPoint ps = point(start), pe = point(end);
  double left = std::min(ps.x, pe.x), right = std::max(ps.x, pe.x);
  double low = std::min(ps.y, pe.y), high = std::max(ps.y, pe.y);
  // Numbers the quarter turns in which the ends lie. An arc from 45° to 200° has quarters 0 and 2,
  // so the loop visits 1 and 2 and widens the box to the top and the left of the circle.
  const double qs = std::floor(start / (kPi / 2)), qe = std::floor(end / (kPi / 2));
  if (qs == qe || end - start >= kTwoPi) {
    left = c.x - r, right = c.x + r, low = c.y - r, high = c.y + r;
  } else {
    for (double q = qs + 1; q <= qe; ++q) {
      // The remainder of a negative number is negative, so 4 is added: quarter -1, the direction
      // of -90°, becomes 3. Taking fmod first keeps the value within an int.
      switch (((int(std::fmod(q, 4)) % 4) + 4) % 4) {
        case 0: right = c.x + r; break;  // 0°: +x
        case 1: low = c.y - r; break;    // 90°: up on paper
        case 2: left = c.x - r; break;   // 180°
        case 3: high = c.y + r; break;   // 270°
      }
    }
  }
  // An arc whose box misses the paper is dropped before its chords are computed.
  if (right < PaperRect.Left || left > PaperRect.Right || high < PaperRect.Bottom || low > PaperRect.Top) return;
  const double step = CircleStepDegrees(r) * kDegree;
  PrintPolylineTo(ps, true);
  for (double a = start + step; a < end; a += step) PrintPolylineTo(point(a), false);
  PrintPolylineTo(pe, false);
}

void PrintRenderer::PrintWorldArc(DPoint c, double r, double start, double end) {
  PrintArc(WorldToPaper(c), r * PrintScale / UnitSize, start, end);
}

void PrintRenderer::PrintEllipse(DPoint c, double rotation, double firstLength, double secondLength, double start,
                                 double end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  end = LimitedEnd(start, end);
  // The stored lengths are whole axes, so they are halved. The angles are the ellipse's parameter,
  // not directions seen from the centre.
  const double a = firstLength / 2, b = secondLength / 2;
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  auto point = [&](double t) {
    if (rotation == 0) return WorldToPaper({c.x + a * std::cos(t), c.y + b * std::sin(t)});
    return WorldToPaper({c.x + a * std::cos(t) * cr - b * std::sin(t) * sr,
                         c.y + a * std::cos(t) * sr + b * std::sin(t) * cr});
  };
  double t = start;
  PrintPolylineTo(point(t), true);
  for (;;) {
    t += kEllipseStep;
    // A remainder shorter than one step is joined to the last chord: from 0° to 12° the points are
    // 0, 5 and 12. The tolerance keeps an end that falls on a step, such as 10°, from losing its
    // point at 5° through rounding.
    const bool last = t + kEllipseStep > end + kAngleTolerance;
    if (last) t = end;
    PrintPolylineTo(point(t), false);
    if (last) break;
  }
}

void PrintRenderer::PrintCurve(const jv::tgP100& block, int count, bool closed) {
  // The count comes from the element and may be damaged, so it is held to the points a block
  // really has.
  count = std::clamp(count, 0, jv::kCurveBlockPoints);
  if (count < 2) return;
  std::vector<DPoint> paper;
  paper.reserve(size_t(count));
  // Points are converted before the curve is computed, so its steps are worked out in paper units.
  for (int i = 0; i < count; ++i) paper.push_back(WorldToPaper({block.P[size_t(i)].x, block.P[size_t(i)].y}));
  const std::vector<DPoint> steps = CurveStepPoints(paper, closed);
  for (size_t i = 0; i < steps.size(); ++i) PrintPolylineTo(steps[i], i == 0);
}

void PrintRenderer::PrintText(DPoint at, double angle, double size, bool italic, std::string_view text) {
  PrintTextFace(at, angle, size, italic, text, {});
}

void PrintRenderer::PrintTextFace(DPoint at, double angle, double size, bool italic, std::string_view text,
                                  std::string_view face) {
  if (text.empty()) return;
  // A size of 3 at a scale of 0.5 with a size factor of 2 gives 30 units, which is 3 mm on paper.
  const double h = size * PrintScale * SizeFactor / UnitSize;
  PageFigure f;
  f.kind = PageFigure::Text;
  // Cut toward zero, then held to 1 .. 1000 units (0.1 to 100 mm).
  f.height = std::isfinite(h) ? int(std::clamp(std::trunc(h), 1.0, 1000.0)) : 1;
  if (!std::isfinite(angle)) angle = 0;
  angle = std::fmod(angle, kTwoPi);  // a damaged angle still gives a valid escapement
  // fmod keeps the sign, so a negative angle needs one turn more: -0.5 radians ends as 3313 tenths
  // of a degree, and 0.5 as 286.
  if (angle < 0) angle += kTwoPi;
  f.escapement = int(std::trunc(angle / kDegree * 10));
  f.italic = italic;
  // An empty face stands for the font of the settings; this is how PrintText asks for it.
  f.face = face.empty() ? Settings.FontName : std::string(face);
  // Without colour printing text is plain black, whereas lines take the first colour of the table.
  f.penColor = Settings.ColorPrint ? PageCanvas.Pen.Color : 0xFF000000;
  f.text = std::string(text);
  // There is no test against the paper here, since this point alone does not tell how far the text
  // reaches.
  f.points = {Cut(WorldToPaper(at))};
  Page.Figures.push_back(std::move(f));
}

// A polygon is given by its corners, an ellipse by two opposite corners of its box. Pen colour and
// width are those in force now, so SetPrintPen must have run for this shape.
void PrintRenderer::AddFilledFigure(PageFigure::Kind kind, bool penFilled, std::vector<QPoint> points) {
  // Outlined with the canvas pen; white or the pen colour inside.
  PageFigure f;
  f.kind = kind;
  f.penColor = PageCanvas.Pen.Color;
  f.penWidth = HVLine.Width;
  f.filled = true;
  f.brushColor = penFilled ? PageCanvas.Pen.Color : 0xFFFFFFFF;
  f.points = std::move(points);
  Page.Figures.push_back(std::move(f));
}

// Tests the square around the circle, so a circle just off a corner of the paper may still pass;
// touching an edge counts as on the paper.
bool PrintRenderer::SquareOffPaper(DPoint c, double r) const {
  return c.x + r < PaperRect.Left || c.x - r > PaperRect.Right || c.y + r < PaperRect.Bottom ||
         c.y - r > PaperRect.Top;
}

void PrintRenderer::PrintFilledTriangle(const std::array<double, 8>& v, bool penFilled) {
  const DPoint p[3] = {WorldToPaper({v[0], v[1]}), WorldToPaper({v[2], v[3]}), WorldToPaper({v[4], v[5]})};
  // One corner on the paper is enough to keep the whole triangle.
  if (PaperOutCode(p[0]) && PaperOutCode(p[1]) && PaperOutCode(p[2])) return;
  AddFilledFigure(PageFigure::Polygon, penFilled, {Cut(p[0]), Cut(p[1]), Cut(p[2])});
}

void PrintRenderer::PrintFilledDot(DPoint c, double radius, bool penFilled) {
  if (!(radius > 0)) return;
  const DPoint p = WorldToPaper(c);
  const double r = radius * PrintScale / UnitSize;
  if (SquareOffPaper(p, r)) return;
  AddFilledFigure(PageFigure::Ellipse, penFilled, {Cut({p.x - r, p.y - r}), Cut({p.x + r, p.y + r})});
}

void PrintRenderer::PrintPrimitives(bool dimension) {
  for (const tgDrawBuf& r : DrawBuf.Used()) {
    // Each primitive carries its own attributes, so the pen is set again for each one and is left
    // at the last. PrintElement sets it afresh for the next element.
    SetPrintPen(r.Color, r.LineType, r.LineWidth, dimension);
    const auto& v = r.Values;
    switch (r.Kind) {
      case kPrimLine: PrintWorldLine({v[0], v[1]}, {v[2], v[3]}); break;
      case kPrimCircle: PrintWorldCircle({v[0], v[1]}, v[2]); break;
      case kPrimArc: PrintWorldArc({v[0], v[1]}, v[2], v[3], v[4]); break;
      case kPrimHollowTriangle: PrintFilledTriangle(v, false); break;
      case kPrimFilledTriangle: PrintFilledTriangle(v, true); break;
      case kPrimHollowDot: PrintFilledDot({v[0], v[1]}, v[2], false); break;
      case kPrimFilledDot: PrintFilledDot({v[0], v[1]}, v[2], true); break;
      case kPrimText: PrintText({v[0], v[1]}, v[2], v[3], r.Slant != 0, r.Text); break;
      default: break;
    }
  }
}

void PrintRenderer::PrintFrame(const jv::tgPage& page) {
  if (page.FrameFile.empty()) return;
  const jv::FigureFile file =
      jv::ReadFigureFileIn(Settings.TitleFolder, page.FrameFile, jv::FigureFileKind::Frame);
  // A frame that cannot be read leaves the page without one, and the elements still print.
  if (file.status != jv::FigureFileStatus::Read) return;
  // Frame figures are in paper millimetres from the page's origin.
  const double scale = page.PageScale;
  // Dividing by the scale cancels the multiplication in WorldToPaper, so frames print at full
  // size. At a scale of 0.5, 100 mm becomes 200 in the drawing and then 1000 units, again 100 mm.
  // This relies on PrintScale being the same page's scale.
  auto world = [&](double x, double y) { return DPoint{x / scale + page.OriginX, y / scale + page.OriginY}; };
  for (const jv::Figure& g : file.figures) {
    SetPrintPen(Settings.ColorPrint ? 19 : 0, g.lineType, g.width, false);
    const auto& r = g.reals;
    switch (g.type) {
      case jv::kFigureLine: PrintWorldLine(world(r[0], r[1]), world(r[2], r[3])); break;
      case jv::kFigureCircle: PrintWorldCircle(world(r[0], r[1]), r[2] / scale); break;
      case jv::kFigureArc: PrintWorldArc(world(r[0], r[1]), r[2] / scale, r[3], r[4]); break;
      case jv::kFigureText:
        // The size is divided by both factors that PrintTextFace multiplies by, so the text keeps
        // its height in paper millimetres. The second text names the font.
        PrintTextFace(world(r[0], r[1]), r[2], r[3] / page.SizeFactor / scale, g.slant != 0, g.text1, g.text2);
        break;
      default: break;
    }
  }
}

void PrintRenderer::PrintElement(const jv::Drawing& d, const jv::tgDrawBase& e) {
  using namespace jv;
  SetPrintPen(e.Color, e.LineType, e.LineWidth, false);
  switch (e.Type) {
    case kLine: PrintWorldLine({e.R(0), e.R(1)}, {e.R(2), e.R(3)}); break;
    case kCircle: PrintWorldCircle({e.R(0), e.R(1)}, e.R(2)); break;
    case kArc: PrintWorldArc({e.R(0), e.R(1)}, e.R(2), e.R(3), e.R(4)); break;
    case kEllipse: PrintEllipse({e.R(0), e.R(1)}, e.R(2), e.R(3), e.R(4), e.R(5), e.R(6)); break;
    case kCurve: {
      const int32_t block = e.Int(kCurveBlockOffset);
      // The index is stored in the element, so it is checked before use; a bad one prints nothing.
      if (block >= 0 && size_t(block) < d.CurvePoints.size())
        PrintCurve(d.CurvePoints[size_t(block)], e.Int(kCurveCountOffset), e.Byte(kCurveClosedOffset) != 0);
      break;
    }
    case kHatch: {
      const int32_t list = e.Int(kHatchListOffset);
      if (list < 0 || size_t(list) >= d.Hatches.size()) break;
      const tgP2Array& segments = d.Hatches[size_t(list)];
      // A negative count becomes 0, and one that is too large is cut to the segments that exist.
      const size_t n = std::min(segments.size(), size_t(std::max(0, e.Int(kHatchCountOffset))));
      for (size_t i = 0; i < n; ++i) PrintWorldLine({segments[i].x1, segments[i].y1}, {segments[i].x2, segments[i].y2});
      break;
    }
    case kNote:
      // The font factor of the settings applies to notes here, but not to frame texts.
      PrintTextFace({e.R(0), e.R(1)}, e.R(2), e.R(3) * Settings.FontFac, e.Byte(32) != 0, GetElementString(d, e.Text1),
                    GetElementString(d, e.Text2));
      break;
    case kSymbol:
    case kLinearDim: case kDiameterDim: case kLeaderDim: case kRadiusDim: case kChamferDim: case kAngleDim:
    case kCoordinateDim: case kFileDim:
    case kLeaderNote: case kArrow: case kTwoLineArrow: case kThreeLineArrow: case kBalloon: case kFileAnnotation: {
      ExpansionTarget target{DrawBuf, ExpansionPen, UpdateScaledSizes(Settings.Dimensions, SizeFactor)};
      // Symbols print with the ordinary width factor, the other composites with the one for
      // dimensions.
      if (ExpandCompositeForOutput(target, d, e, Settings.SymbolFolder)) PrintPrimitives(e.Type != kSymbol);
      // Tested whether or not the expansion succeeded, and counted once per element however many
      // primitives were lost.
      if (DrawBuf.Dropped) ++DroppedComposites;
      break;
    }
    default: break;  // points print nothing
  }
}

void PrintRenderer::PrintPage(const jv::Drawing& d) {
  if (d.CurrentPage < 0 || size_t(d.CurrentPage) >= d.Pages.size()) return;
  const jv::tgPage& current = d.Pages[size_t(d.CurrentPage)];
  // The current page's origin and size factor serve for elements on the other shown pages too.
  // PrintScale is not set here but by the caller.
  OriginX = current.OriginX;
  OriginY = current.OriginY;
  SizeFactor = current.SizeFactor;
  ExpansionPen.CurrentCanvas = nullptr;  // expansions only fill the buffer here
  ExpansionPen.ColorTable = Settings.ColorTable;
  ExpansionPen.FontName = Settings.FontName;
  ExpansionPen.SizeFactor = SizeFactor;
  // The frame goes before the elements, so it comes ahead of them in the drawing order.
  PrintFrame(current);
  for (const jv::tgDrawBase& e : d.Elements) {
    if (e.Deleted || e.LineType == kLineAuxiliary) continue;
    // Page and layer numbers are checked before they are used as indexes, and an element that
    // points outside is skipped.
    if (e.Page < 0 || size_t(e.Page) >= d.Pages.size()) continue;
    const jv::tgPage& page = d.Pages[size_t(e.Page)];
    // This holds for the current page as well: if it is not shown, its elements are left out.
    if (!page.Shown) continue;
    if (e.Layer < 0 || size_t(e.Layer) >= page.Layers.size() || !page.Layers[size_t(e.Layer)].LayerVisible) continue;
    PrintElement(d, e);
  }
}

}  // namespace jv
