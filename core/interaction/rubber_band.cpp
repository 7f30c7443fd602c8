/*
 * Turns a cursor point and a set of flag bits into figures drawn in not-XOR mode. Most Preview
 * methods hand over to a shared routine for two-point, three-point, curve or composite figures;
 * the angle line and the centre circle work alone. Within one call a remove comes before a draw,
 * and it repeats the figure from stored state, so that state must match what is on the canvas.
 * PreviewKind names the running figure, and RedrawPreview and EndPreview use it to find the
 * routine again.
 */
#include "core/interaction/rubber_band.h"

#include "core/display/bezier.h"
#include "core/display/composite_expansion.h"
#include "core/display/symbol_expansion.h"
#include "core/model/element_store.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/paste_preview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jv {

namespace {

// Curve points closer than this in both x and y count as one.
constexpr double kCurveRepeat = 0.1;

}  // namespace

// The destructor sets Copy, not the mode found before, so a second XorPen inside the life of a
// first would end not-XOR mode early. The Draw...Figure routines and DrawComposite therefore
// expect the pen to be set by their caller.
class RubberBand::XorPen {
 public:
  explicit XorPen(DrawContext& dc) : dc_(dc) {
    if (dc_.CurrentCanvas) dc_.CurrentCanvas->Pen.Mode = CanvasPenMode::NotXor;
    dc_.SelectPen(kColorXor, kLineSolid, 1);
  }
  ~XorPen() {
    if (dc_.CurrentCanvas) dc_.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
  }
  XorPen(const XorPen&) = delete;
  XorPen& operator=(const XorPen&) = delete;

 private:
  DrawContext& dc_;
};

std::optional<CircleThrough> CircleFrom3Points(DPoint p1, DPoint p2, DPoint p3) {
  const double ax = p2.x - p1.x, ay = p2.y - p1.y, bx = p3.x - p1.x, by = p3.y - p1.y;
  const double det = ax * by - ay * bx;
  // det is the divisor below and shrinks to zero when the points lie on one line or two of them
  // coincide.
  if (std::abs(det) < jv::kGeomEps) return std::nullopt;
  // Centre relative to p1 from the two perpendicular bisectors.
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
  // For (0,0), (2,0), (0,2): det = 4 and a2 = b2 = 4, so ux = uy = 8 / 8 = 1 and the radius is the
  // square root of 2.
  const double ux = (by * a2 - ay * b2) / (2 * det);
  const double uy = (ax * b2 - bx * a2) / (2 * det);
  return CircleThrough{p1.x + ux, p1.y + uy, std::sqrt(ux * ux + uy * uy)};
}

DPoint OrthoLineEnd(DPoint a, DPoint p) {
  // From (0,0) a cursor at (5,3) gives (5,0), and one at (3,3) gives (0,3).
  if (std::abs(a.x - p.x) > std::abs(a.y - p.y)) return {p.x, a.y};
  return {a.x, p.y};
}

DPoint AngleLineFoot(DPoint a, double angle, DPoint p) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double c90 = std::cos(angle + std::numbers::pi / 2), s90 = std::sin(angle + std::numbers::pi / 2);
  DPoint f = a;
  // The second line passes through p at a right angle to the first; 100 only spaces the two points
  // that define each line. With a = (0,0), angle 0 and p = (30,40) the foot is (30,0).
  jv::IntersectLines(a.x, a.y, a.x + 100 * c, a.y + 100 * s, p.x, p.y, p.x + 100 * c90, p.y + 100 * s90, f.x, f.y);
  return f;
}

std::vector<DPoint> CurvePreviewPoints(std::vector<DPoint> pts) {
  const std::size_t n = pts.size();
  // Only the last pair is compared, and both offsets must be small: (10,10) followed by
  // (10.05,10.05) loses its last point, followed by (10,10.2) it does not.
  if (n >= 2 && std::abs(pts[n - 1].x - pts[n - 2].x) < kCurveRepeat &&
      std::abs(pts[n - 1].y - pts[n - 2].y) < kCurveRepeat)
    pts.pop_back();
  return pts;
}

// Runs start, remove and draw for the kinds whose figure follows from the anchor or radius and one
// moving point; the draw routine passed in must give the same figure for the same state and point.
void RubberBand::TwoPointKind(int kind, double x, double y, int flags,
                              void (RubberBand::*draw)(const KindState&, DPoint)) {
  XorPen pen(dc_);
  KindState& s = state_[kind];
  if (flags & kPreviewStart) {
    PreviewKind = kind;
    s.Anchor = {x, y};
    // A remove that comes before the first draw then works on this run's start point, not on one
    // left by an earlier run.
    if (kind == kPreviewRectangle || kind == kPreviewZoomBox || kind == kPreviewPaste) s.Last = s.Anchor;
  }
  // Must come before Last is overwritten, or the old figure would stay on the canvas.
  if (flags & kPreviewRemove) (this->*draw)(s, s.Last);
  if (flags & kPreviewDraw) {
    (this->*draw)(s, {x, y});
    s.Last = {x, y};
  }
}

void RubberBand::DrawLineFigure(const KindState& s, DPoint p) { dc_.DrawLine(s.Anchor.x, s.Anchor.y, p.x, p.y); }

void RubberBand::DrawOrthoFigure(const KindState& s, DPoint p) {
  const DPoint e = OrthoLineEnd(s.Anchor, p);
  dc_.DrawLine(s.Anchor.x, s.Anchor.y, e.x, e.y);
}

void RubberBand::DrawRectangleFigure(const KindState& s, DPoint p) {
  dc_.DrawRectangle(s.Anchor.x, s.Anchor.y, p.x, p.y);
}

// The moving point is the centre here; the anchor plays no part.
void RubberBand::DrawToolCircleFigure(const KindState& s, DPoint p) {
  dc_.DrawArc(p.x, p.y, s.Radius, 0, jv::kTwoPi);
}

// WorkFile is used afresh on each call, so changing it between a draw and its remove would leave
// the old figure behind.
void RubberBand::DrawPasteFigure(const KindState&, DPoint p) { DrawWorkFileAt(dc_, WorkFile, p.x, p.y); }

void RubberBand::PreviewLine(double x, double y, int flags) {
  TwoPointKind(kPreviewLine, x, y, flags, &RubberBand::DrawLineFigure);
}
void RubberBand::PreviewOrthoLine(double x, double y, int flags) {
  TwoPointKind(kPreviewOrthoLine, x, y, flags, &RubberBand::DrawOrthoFigure);
}
void RubberBand::PreviewRectangle(double x, double y, int flags) {
  TwoPointKind(kPreviewRectangle, x, y, flags, &RubberBand::DrawRectangleFigure);
}
void RubberBand::PreviewZoomBox(double x, double y, int flags) {
  TwoPointKind(kPreviewZoomBox, x, y, flags, &RubberBand::DrawRectangleFigure);
}
void RubberBand::PreviewPaste(double x, double y, int flags) {
  TwoPointKind(kPreviewPaste, x, y, flags, &RubberBand::DrawPasteFigure);
}
void RubberBand::PreviewToolCircle(double x, double y, int flags, double radius) {
  // The radius is taken at the start only; later calls ignore the argument, so a remove repeats
  // the circle that was drawn.
  if (flags & kPreviewStart) state_[kPreviewToolCircle].Radius = radius;
  TwoPointKind(kPreviewToolCircle, x, y, flags, &RubberBand::DrawToolCircleFigure);
}

// The angle line keeps its last foot, not the cursor: the foot is what is
// on the screen.
void RubberBand::PreviewAngleLine(double x, double y, int flags) {
  XorPen pen(dc_);
  KindState& s = state_[kPreviewAngleLine];
  if (flags & kPreviewStart) {
    PreviewKind = kPreviewAngleLine;
    s.Anchor = {x, y};
  }
  // Uses the stored foot instead of working it out again, so a change of CommandAngle since the
  // draw does no harm.
  if (flags & kPreviewRemove) dc_.DrawLine(s.Anchor.x, s.Anchor.y, s.Last.x, s.Last.y);
  if (flags & kPreviewDraw) {
    s.Last = AngleLineFoot(s.Anchor, CommandAngle, {x, y});
    dc_.DrawLine(s.Anchor.x, s.Anchor.y, s.Last.x, s.Last.y);
  }
}

void RubberBand::PreviewCircle(double x, double y, int flags) {
  XorPen pen(dc_);
  KindState& s = state_[kPreviewCircle];
  if (flags & kPreviewStart) {
    PreviewKind = kPreviewCircle;
    s.Anchor = {x, y};
    s.Radius = 0;
  }
  // The radius is the record of the drawn circle here, and Last is not used. It must be read
  // before the draw step replaces it.
  if (flags & kPreviewRemove) dc_.DrawArc(s.Anchor.x, s.Anchor.y, s.Radius, 0, jv::kTwoPi);
  if (flags & kPreviewDraw) {
    s.Radius = jv::PointDistance(s.Anchor.x, s.Anchor.y, x, y);
    dc_.DrawArc(s.Anchor.x, s.Anchor.y, s.Radius, 0, jv::kTwoPi);
  }
}

// Expects the first point with kPreviewStart, which draws nothing, then the second with
// kPreviewSecond, and after that cursor points. PreviewKind changes only at the second point,
// because no circle exists before it.
void RubberBand::ThreePointKind(int kind, double x, double y, int flags) {
  KindState& s = state_[kind];
  if (flags & kPreviewStart) {
    s.Anchor = {x, y};
    s.NothingDrawn = false;
    return;
  }
  XorPen pen(dc_);
  if (flags & kPreviewSecond) {
    PreviewKind = kind;
    s.Second = {x, y};
  }
  // After a draw that found no circle, Last and Radius still describe an older figure, so drawing
  // them would add an arc instead of removing one.
  if ((flags & kPreviewRemove) && !s.NothingDrawn) dc_.DrawArc(s.Last.x, s.Last.y, s.Radius, s.Start, s.End);
  if (!(flags & kPreviewDraw)) return;
  const std::optional<CircleThrough> c = CircleFrom3Points(s.Anchor, s.Second, {x, y});
  if (!c) {
    s.NothingDrawn = true;
    return;
  }
  double start = 0, end = jv::kTwoPi;
  if (kind == kPreviewArc3) {
    // Angles of the first point and of the cursor as seen from the centre. The picks (1,0), (0,1),
    // (-1,0) and the same picks in reverse both give start 0 and end pi.
    const double a1 = jv::PseudoAngleToRad(jv::PseudoAngle(c->cx, c->cy, s.Anchor.x, s.Anchor.y));
    const double a3 = jv::PseudoAngleToRad(jv::PseudoAngle(c->cx, c->cy, x, y));
    // Counter-clockwise from start to end passes the second point.
    if (jv::PointSideOfLine(s.Anchor.x, s.Anchor.y, s.Second.x, s.Second.y, x, y))
      start = a1, end = a3;
    else
      start = a3, end = a1;
    jv::NormalizeArcAngles(start, end);
  }
  dc_.DrawArc(c->cx, c->cy, c->r, start, end);
  // Last holds the centre for these kinds, not the cursor.
  s.Last = {c->cx, c->cy};
  s.Radius = c->r;
  s.Start = start;
  s.End = end;
  s.NothingDrawn = false;
}

void RubberBand::PreviewCircle3Points(double x, double y, int flags) { ThreePointKind(kPreviewCircle3, x, y, flags); }
void RubberBand::PreviewArc3Points(double x, double y, int flags) { ThreePointKind(kPreviewArc3, x, y, flags); }

void RubberBand::DrawCurveFigure(int kind) {
  // A new curve has its moving point in the slot after the entered ones, while an edit moves a
  // point within them. Curve.Count must therefore stay the same between a draw and its remove.
  const int n = kind == kPreviewCurve ? Curve.Count + 1 : Curve.Count;
  std::vector<DPoint> world(Curve.Points.begin(), Curve.Points.begin() + n);
  std::vector<DPoint> screen;
  for (const DPoint& p : CurvePreviewPoints(std::move(world))) screen.push_back(dc_.View.WorldToScreenRounded(p.x, p.y));
  const std::vector<DPoint> steps = CurveStepPoints(screen, Curve.Closed);
  dc_.PolylineTo(steps[0].x, steps[0].y, true);
  for (std::size_t i = 1; i < steps.size(); ++i) dc_.PolylineTo(steps[i].x, steps[i].y, false);
}

void RubberBand::CurveKind(int kind, double x, double y, int flags) {
  const int entered = Curve.Count;
  // Two entered points are the least that get a preview, and with 100 entered there is no slot
  // left for the moving one; at 99 it takes index 99.
  if (entered < 2 || entered >= CurvePointBuffer::kCapacity) return;
  if (kind == kPreviewCurveEdit && (CurvePointIndex < 0 || CurvePointIndex >= entered)) return;
  // A cursor exactly on an entered point would make a zero-length span; the
  // old band stays. Removal alone does not use the point, so it always runs.
  if (flags & kPreviewDraw) {
    for (int i = 0; i < entered; ++i) {
      // The edited point holds the previous cursor position, so comparing with it would refuse a
      // redraw at the same place.
      if (kind == kPreviewCurveEdit && i == CurvePointIndex) continue;
      if (Curve.Points[i].x == x && Curve.Points[i].y == y) return;
    }
  }
  XorPen pen(dc_);
  if (flags & kPreviewStart) PreviewKind = kind;
  // Curve.Points is itself the record of the drawn curve, so the removal must run before the new
  // point is stored.
  if (flags & kPreviewRemove) DrawCurveFigure(kind);
  if (flags & kPreviewDraw) {
    // An edit writes straight into the entered points, and removing the figure does not bring the
    // earlier position back.
    Curve.Points[kind == kPreviewCurve ? entered : CurvePointIndex] = {x, y};
    DrawCurveFigure(kind);
  }
}

void RubberBand::PreviewCurve(double x, double y, int flags) { CurveKind(kPreviewCurve, x, y, flags); }
void RubberBand::PreviewCurveEdit(double x, double y, int flags) { CurveKind(kPreviewCurveEdit, x, y, flags); }

// ---- moved composites ----

void RubberBand::DrawComposite(int kind, DPoint p) {
  if (!Expansion) return;
  ExpansionTarget t = Expansion();
  // Primitives left from an earlier expansion would otherwise be drawn along with this one.
  t.Buffer.Clear();
  jv::tgDrawBase& e = PreviewElement;
  // Symbols take their position from p and only angle and scale from the element; the other kinds
  // ignore p and use the coordinates in PreviewElement.
  if (kind == kPreviewSymbol || kind == kPreviewSymbolMove) {
    const std::string file = kind == kPreviewSymbol ? symbolFile_
                             : Drawing ? jv::GetElementString(*Drawing, e.Text1)
                                       : std::string();
    // Keeping the pen colour: the whole symbol takes the XOR colour.
    ExpandSymbol(t, SymbolFolder, p.x, p.y, e.R(2), e.R(3), file, true);
  } else if (kind == kPreviewTextMove && e.Type == jv::kNote) {
    const std::string text = Drawing ? jv::GetElementString(*Drawing, e.Text1) : std::string();
    dc_.DrawPrimitiveText(e.R(0), e.R(1), e.R(2), e.R(3), text, e.Byte(32) != 0);
    return;
  } else if (!Drawing || !ExpandCompositeElement(t, *Drawing, e, SymbolFolder)) {
    return;
  }
  t.Buffer.DrawPrimitives(dc_);
}

void RubberBand::CompositeKind(int kind, double x, double y, int flags) {
  XorPen pen(dc_);
  KindState& s = state_[kind];
  if (flags & kPreviewStart) PreviewKind = kind;
  // Dimensions and texts are drawn from PreviewElement, so this has to come before the coordinates
  // below change.
  if (flags & kPreviewRemove) DrawComposite(kind, s.Last);
  if (!(flags & kPreviewDraw)) return;
  if (kind == kPreviewDimensionMove) {
    PreviewElement.SetR(0, x);
    PreviewElement.SetR(1, y);
  } else if (kind == kPreviewTextMove) {
    // A note has its position only; annotations offer two to four points.
    const int type = PreviewElement.Type;
    // Gives the highest point index. For type 36 a NotePointIndex of 5 is cut to 3, and the point
    // goes to reals 6 and 7.
    const int last = type == 36 ? 3 : (type == 35 || type == 38) ? 2 : 1;
    const int k = type == jv::kNote ? 0 : std::clamp(NotePointIndex, 0, last);
    PreviewElement.SetR(2 * k, x);
    PreviewElement.SetR(2 * k + 1, y);
  }
  DrawComposite(kind, {x, y});
  s.Last = {x, y};
}

void RubberBand::PreviewDimensionMove(double x, double y, int flags, int element) {
  // The element is copied at the start only, so later calls move the copy. An index out of range
  // leaves PreviewElement as it was.
  if ((flags & kPreviewStart) && Drawing && element >= 0 && element < int(Drawing->Elements.size()))
    PreviewElement = Drawing->Elements[element];
  CompositeKind(kPreviewDimensionMove, x, y, flags);
}

void RubberBand::PreviewTextMove(double x, double y, int flags, int element) {
  if ((flags & kPreviewStart) && Drawing && element >= 0 && element < int(Drawing->Elements.size()))
    PreviewElement = Drawing->Elements[element];
  CompositeKind(kPreviewTextMove, x, y, flags);
}

void RubberBand::PreviewSymbol(double x, double y, int flags, double angle, double scale, const std::string& file) {
  if (flags & kPreviewStart) {
    PreviewElement = {};
    PreviewElement.Type = jv::kSymbol;
    PreviewElement.SetR(0, x);
    PreviewElement.SetR(1, y);
    PreviewElement.SetR(2, angle);
    PreviewElement.SetR(3, scale);
    // Later calls may come through RedrawPreview, which has no angle, scale or file to give, so
    // all three are kept from the start.
    symbolFile_ = file;
    state_[kPreviewSymbol].Last = {x, y};
  }
  CompositeKind(kPreviewSymbol, x, y, flags);
}

void RubberBand::PreviewSymbolMove(double x, double y, int flags, int element) {
  if ((flags & kPreviewStart) && Drawing && element >= 0 && element < int(Drawing->Elements.size()))
    PreviewElement = Drawing->Elements[element];
  // The copy keeps its original position; the moving one travels as the point and in Last.
  CompositeKind(kPreviewSymbolMove, x, y, flags);
}

void RubberBand::RedrawPreview(DPoint p, int flags) {
  switch (PreviewKind) {
    case kPreviewLine: PreviewLine(p.x, p.y, flags); break;
    case kPreviewOrthoLine: PreviewOrthoLine(p.x, p.y, flags); break;
    case kPreviewRectangle: PreviewRectangle(p.x, p.y, flags); break;
    case kPreviewAngleLine: PreviewAngleLine(p.x, p.y, flags); break;
    case kPreviewCurve: PreviewCurve(p.x, p.y, flags); break;
    case kPreviewCurveEdit: PreviewCurveEdit(p.x, p.y, flags); break;
    case kPreviewCircle: PreviewCircle(p.x, p.y, flags); break;
    // Hands the stored radius back, so even a start flag leaves it unchanged.
    case kPreviewToolCircle: PreviewToolCircle(p.x, p.y, flags, state_[kPreviewToolCircle].Radius); break;
    case kPreviewCircle3: PreviewCircle3Points(p.x, p.y, flags); break;
    case kPreviewArc3: PreviewArc3Points(p.x, p.y, flags); break;
    case kPreviewPaste: PreviewPaste(p.x, p.y, flags); break;
    case kPreviewZoomBox: PreviewZoomBox(p.x, p.y, flags); break;
    // Skips the public methods, whose element or symbol arguments matter only at the start.
    case kPreviewDimensionMove:
    case kPreviewTextMove:
    case kPreviewSymbol:
    case kPreviewSymbolMove: CompositeKind(PreviewKind, p.x, p.y, flags); break;
    default: break;
  }
}

void RubberBand::EndPreview(DPoint current) {
  // With the remove flag alone the kinds draw from stored state, so the value of current does not
  // matter.
  RedrawPreview(current, kPreviewRemove);
  // Cleared after the removal, which needs it to find the routine. A second EndPreview then draws
  // nothing; otherwise it would bring the figure back.
  PreviewKind = kPreviewNone;
  if (dc_.CurrentCanvas) dc_.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
}

}  // namespace jv
