// The picture painted as lines: every entity of the current layout that
// has a drawn outline, inserts expanded, through the drawing matrix.
#include <cmath>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/readers/dxf_image.h"

namespace jv::dwg {

namespace {

struct TcdPainting {
  const TcdDXFImage* Image;
  TGraphicCanvas* Canvas;
  std::vector<TPoint> Points;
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

void PaintEntity(void* Data, TcdDXFEntity* E) {
  auto& p = *static_cast<TcdPainting*>(Data);
  if (!E || !E->GetOnDraw()) return;
  const uint32_t color = PenColor(*p.Image, E);
  if (auto* l = dynamic_cast<TcdDXFLine*>(E)) {
    const TFPoint ends[2] = {l->Point1, l->Point2};
    Emit(p, ends, 2, false, color);
  } else if (auto* f = dynamic_cast<TcdDXF3dFace*>(E)) {
    const TFPoint c[4] = {f->Point1, f->Point2, f->Point3, f->Point4};
    Emit(p, c, 4, true, color);
  } else if (auto* s = dynamic_cast<TcdDXFSolid*>(E)) {
    // A solid keeps its third and fourth corners crosswise.
    const TFPoint c[4] = {s->Point1, s->Point2, s->Point4, s->Point3};
    Emit(p, c, 4, true, color);
  } else if (auto* pl = dynamic_cast<TcdDXFPolyline*>(E)) {
    std::vector<TFPoint> scratch;
    if (const std::vector<TFPoint>& points = pl->CurvePoints(scratch); !points.empty()) {
      Emit(p, points.data(), points.size(), pl->GetClosed(), color);
    } else {
      std::vector<TFPoint> v;
      for (size_t k = 0; k < pl->Vertexes.size(); ++k) v.push_back(pl->GetVertex(static_cast<int>(k))->Point);
      Emit(p, v.data(), v.size(), pl->GetClosed(), color);
    }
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
