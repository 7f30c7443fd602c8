// The picture painted: every entity of the current layout by its drawing
// routine, inserts expanded, through the drawing matrix. Lines and curves
// as lines, texts as filled glyphs, hatches as their pattern lines or
// fills, images as their pictures (their frames when they have none), OLE
// objects as their frames.
#include <algorithm>
#include <cmath>
#include <vector>

#include "import/dwg/fonts/truetype_glyphs.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/readers/draw_marks.h"
#include "import/dwg/readers/dxf_image.h"

namespace jv::dwg {

namespace {

struct TcdPainting {
  const TcdDXFImage* Image;
  TGraphicCanvas* Canvas;
  std::vector<TPoint> Points;
  std::vector<int> Counts;
};

uint32_t PenColor(const TcdDXFImage& Image, TcdDXFEntity* Entity) {
  if (Image.DrawMode == TcdDXFDrawMode::dmBlack) return 0;
  int32_t c = EntColor(Entity, Image.Params.Insert);
  // The foreground, and a colour that would vanish on the background.
  if (c == clNone || c == clByLayer || c == clByBlock || static_cast<uint32_t>(c) == Image.BackgroundColor)
    return Image.DefaultColor;
  const uint32_t rgb = static_cast<uint32_t>(c) & 0xFFFFFF;
  if (Image.DrawMode == TcdDXFDrawMode::dmGray) {
    const uint32_t y = ((rgb & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + ((rgb >> 16) & 0xFF) * 11) / 100;
    return y | y << 8 | y << 16;
  }
  return rgb;
}

void Emit(TcdPainting& P, const TFPoint* Points, size_t Count, bool Closed, uint32_t Color) {
  P.Points.clear();
  for (size_t i = 0; i < Count; ++i) P.Points.push_back(P.Image->GetPoint(Points[i]));
  if (Closed && Count > 2) P.Points.push_back(P.Points.front());
  if (!P.Points.empty()) P.Canvas->Polyline(P.Points.data(), P.Points.size(), Color);
}

// The glyphs of a text filled on the picture's canvas in the entity's
// colour.
class TcdGlyphPainter : public TcdGlyphCanvas {
 public:
  TcdGlyphPainter(TGraphicCanvas& Canvas, uint32_t Color) : canvas_(Canvas), color_(Color) {}
  uint32_t FontColor() const override { return color_; }
  void SetPenAndBrush(uint32_t Color, int) override { color_ = Color; }
  void PolyPolygon(const std::vector<TPoint>& Points, const std::vector<int>& Counts) override {
    canvas_.PolyPolygon(Points.data(), Counts.data(), Counts.size(), color_, TFillRule::frWinding);
  }
  void Line(const TPoint& A, const TPoint& B) override {
    const TPoint ends[2] = {A, B};
    canvas_.Polyline(ends, 2, color_);
  }

 private:
  TGraphicCanvas& canvas_;
  uint32_t color_;
};

// A measured text through its glyph matrix; a blank or unmeasured one
// has no box and draws nothing.
void PaintText(TcdPainting& P, TcdDXFText& T, uint32_t Color) {
  if (!T.GetIsSHXBox() || IsBadRect(T.Box)) return;
  TcdContainerOfTextGlyphs& glyphs = ContainerOfTextGlyphs();
  const uint8_t style = GlyphStyleOf(T.Font);
  const int at = glyphs.IndexOf(T.Font.Name(), style);
  TcdTextGlyph* set = at >= 0 ? glyphs.GetTextGlyph(at) : glyphs.AddTextGlyphsByFont(T.Font);
  if (!set) return;
  TcdGlyphPainter painter(*P.Canvas, Color);
  set->DrawTextExtW(painter, style, T.Text, T.UnicodeText, MatXMat(T.GetMatrix(), P.Image->Params.Matrix));
}

// A pattern gives the lines generated for it, dashes already cut; a solid
// or gradient fill gives its loops filled, islands left out.
void PaintHatch(TcdPainting& P, TcdCADPolyPolygon& H, uint32_t Color) {
  if (auto* pattern = dynamic_cast<TcdCADHatch*>(&H)) {
    const std::vector<TFPoint>& ends = pattern->FillSegments;
    for (size_t k = 0; k + 1 < ends.size(); k += 2) Emit(P, &ends[k], 2, false, Color);
    return;
  }
  P.Points.clear();
  P.Counts.clear();
  for (const TcdCADPolyPolygon::Loop& loop : H.Boundaries) {
    if (loop.size() < 2) continue;
    for (const TF2DPoint& q : loop) P.Points.push_back(P.Image->GetPoint({q.X, q.Y, 0}));
    P.Counts.push_back(static_cast<int>(loop.size()));
  }
  if (!P.Counts.empty())
    P.Canvas->PolyPolygon(P.Points.data(), P.Counts.data(), P.Counts.size(), Color, TFillRule::frAlternate);
}

void PaintPolyline(TcdPainting& P, TcdDXFPolyline& Poly, uint32_t Color) {
  std::vector<TFPoint> scratch;
  if (const std::vector<TFPoint>& points = Poly.CurvePoints(scratch); !points.empty()) {
    // The raised copy of a thickness is a path of its own, not joined to
    // the curve's end.
    const size_t base = std::min(points.size(), Poly.RaisedFrom());
    Emit(P, points.data(), base, Poly.GetClosed(), Color);
    if (base < points.size()) Emit(P, points.data() + base, points.size() - base, Poly.GetClosed(), Color);
    return;
  }
  std::vector<TFPoint> v;
  for (size_t k = 0; k < Poly.Vertexes.size(); ++k) v.push_back(Poly.GetVertex(static_cast<int>(k))->Point);
  Emit(P, v.data(), v.size(), Poly.GetClosed(), Color);
}

// The image's picture over its frame: the first row runs along the top
// edge, P3 to P4, and the rows go down to P1.
bool PaintRaster(TcdPainting& P, TcdDXFImageEnt& Image) {
  Image.FindPicture(Image.Converter ? Image.Converter : P.Image->Converter);
  const TcdRasterPicture* picture = Image.Picture;
  if (!picture || !picture->HasPixels()) return false;
  const TPoint corners[3] = {P.Image->GetPoint(Image.Point3), P.Image->GetPoint(Image.Point4),
                             P.Image->GetPoint(Image.Point1)};
  return P.Canvas->StretchRaster(corners, picture->Width, picture->Height, picture->Pixels.data());
}

void PaintEntity(void* Data, TcdDXFEntity* E) {
  auto& p = *static_cast<TcdPainting*>(Data);
  if (!E || !E->GetOnDraw()) return;
  const uint32_t color = PenColor(*p.Image, E);
  using R = TcdDrawRoutine;
  switch (DrawRoutineOf(*E)) {
    case R::Line:
    case R::Point:
      if (auto* l = dynamic_cast<TcdDXFLine*>(E)) {
        const TFPoint ends[2] = {l->Point1, l->Point2};
        Emit(p, ends, 2, false, color);
      }
      break;
    case R::Face:
      if (auto* f = dynamic_cast<TcdDXF3dFace*>(E)) {
        const TFPoint c[4] = {f->Point1, f->Point2, f->Point3, f->Point4};
        Emit(p, c, 4, true, color);
      }
      break;
    case R::RasterImage:
      if (auto* image = dynamic_cast<TcdDXFImageEnt*>(E); image && PaintRaster(p, *image)) break;
      [[fallthrough]];
    case R::Solid:
      // A solid keeps its third and fourth corners crosswise; an image
      // without its picture shows its frame.
      if (auto* s = dynamic_cast<TcdDXFSolid*>(E)) {
        const TFPoint c[4] = {s->Point1, s->Point2, s->Point4, s->Point3};
        Emit(p, c, 4, true, color);
      }
      break;
    case R::Circle:
    case R::Arc:
    case R::Polyline:
    case R::Spline:
    case R::Leader:
      if (auto* pl = dynamic_cast<TcdDXFPolyline*>(E)) PaintPolyline(p, *pl, color);
      break;
    case R::Text:
      if (auto* t = dynamic_cast<TcdDXFText*>(E)) PaintText(p, *t, color);
      break;
    case R::Hatch:
      if (auto* h = dynamic_cast<TcdCADPolyPolygon*>(E)) PaintHatch(p, *h, color);
      break;
    case R::OleFrame:
      // The object itself is never made live: its frame stands for it.
      if (auto* o = dynamic_cast<TcdDXFOle2Frame*>(E)) {
        const TFPoint &a = o->Point, &b = o->Point2;
        const TFPoint c[4] = {a, {b.X, a.Y, a.Z}, b, {a.X, b.Y, b.Z}};
        Emit(p, c, 4, true, color);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void TcdDXFImage::StretchDraw(TGraphicCanvas& Canvas, const TRect& Rect) const {
  const TFRect& r = ClippingRect ? *ClippingRect : Extents;
  const double w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
  const double aw = AbsWidth(), ah = AbsHeight();
  if (!CurrentLayout || !(w > 0) || !(h > 0) || !(aw > 0) || !(ah > 0)) return;
  SetMatrix();
  // The middle of the extents goes to the middle of Rect, the extents
  // stretched over it.
  const TFPoint s = GetScale();
  const double sx = w / (aw * (s.X != 0 ? std::fabs(s.X) : 1));
  const double sy = h / (ah * (s.Y != 0 ? std::fabs(s.Y) : 1));
  const TFPoint c = PtXMat(Center, GetRealImageMatrix());
  const double flip = Converter->DeviceYDown ? -1 : 1;
  const TFPoint mid{((r.Left + r.Right) * 0.5 - c.X) * s.X, ((r.Top + r.Bottom) * 0.5 - c.Y) * s.Y * flip, 0};
  Params.Matrix = MatXMat(Params.Matrix, StdMat({sx, sy, 1}, {Rect.Left + w * 0.5 - mid.X * sx,
                                                              Rect.Top + h * 0.5 - mid.Y * sy, 0}));
  Params.Insert = nullptr;
  Params.Rotated = IsRotated(Params.Matrix) ? 1 : 0;
  PaintedParams = Params;

  TcdDXFConverter& conv = *Converter;
  const uint8_t expand = conv.ExpandInserts;
  const TcdDrawEvent onInsert = conv.OnInsert;
  TcdCADIterate* const record = conv.Params;
  OnScopeExit restore([&] {
    conv.ExpandInserts = expand;
    conv.OnInsert = onInsert;
    conv.Params = record;
  });
  conv.ExpandInserts = 1;
  conv.OnInsert = {[](void* Data, TcdDXFEntity* Sender) {
                     if (auto* insert = dynamic_cast<TcdDXFInsert*>(Sender))
                       static_cast<const TcdDXFImage*>(Data)->EnterInsert(*insert);
                   },
                   const_cast<TcdDXFImage*>(this)};
  TcdPainting painting{this, &Canvas, {}};
  conv.Iterate(&PaintEntity, &painting, Params);
}

}  // namespace jv::dwg
