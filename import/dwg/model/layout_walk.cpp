/*
 * Works out how an entity appears at the current point of a walk through nested inserts: where its
 * box lies against a clip, which colour, layer and line style it takes, and what the walk matrix
 * makes of its scale and arcs. DoScale2D fills the scales and angle in the walk parameters while
 * both scales are zero, so code that changes the matrix must zero them first; EntArc calls it on a
 * copy. Its thread-local last answer is the one state kept between calls.
 */
#include "import/dwg/model/layout_walk.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/table_items.h"

namespace jv::dwg {

namespace {

bool IsLayerZero(const TcdDXFLayer* L) { return L && L->Name == "0"; }
bool Unresolved(int32_t C) { return C == clByLayer || C == clByBlock; }
int32_t PenColor(const TcdDXFLayer* L) { return L ? L->GetColor() : clByLayer; }

// The angle of P about C in [0, 2*pi).
double AngleAbout(const TFPoint& P, const TFPoint& C) {
  double a = std::atan2(P.Y - C.Y, P.X - C.X);
  // Below C both tests hold and together add a full turn: straight down, -pi/2 becomes 3*pi/2.
  if (a < 0) a += std::numbers::pi;
  if (P.Y < C.Y) a += std::numbers::pi;
  return a;
}

}  // namespace

// Gives -1 for outside or a bad box, 1 for wholly inside and 0 for overlap. With an identity
// matrix and a clip from 0 to 10 both ways, a square from 2 to 5 gives 1 and one from 8 to 12
// gives 0.
int FRectClipState(const TFRect& Box, const TFRect& Clip, const TFMatrix4x3& M) {
  if (IsBadRect(Box) || IsBadRect(Clip)) return -1;
  const TFPoint a = PtXMat(Box.TopLeft(), M), b = PtXMat(Box.BottomRight(), M);
  TFRect r{a.X, a.Y, a.Z, b.X, b.Y, b.Z};
  NormalizeFRect(r);
  if (Clip.Left > r.Right || Clip.Right < r.Left || Clip.Bottom > r.Top || Clip.Top < r.Bottom)
    return -1;
  if (Clip.Left <= r.Left && r.Right <= Clip.Right && Clip.Bottom <= r.Bottom && r.Top <= Clip.Top)
    return 1;
  return 0;
}

int32_t EntColor(TcdDXFEntity* Entity, TcdDXFInsert* Insert) {
  int32_t col = Entity->GetColor();
  if (col < 0) col = clNone;
  const TcdDXFLayer* layer = Entity->GetLayer();
  if (!layer) return col;
  // Layer 0 is left out, so that its by-layer entities can take their colour from the inserts.
  if (col == clByLayer && !IsLayerZero(layer)) col = PenColor(layer);
  if (Unresolved(col)) {
    if (!Insert || (col == clByLayer && !IsLayerZero(layer))) {
      if (col == clByLayer) col = PenColor(layer);
    } else {
      // Outward through the inserts: by block from the nearest insert with
      // a colour of its own, by layer from the outermost insert's layer.
      for (const TcdDXFInsert* i = Insert; i; i = i->OwnerInsert) {
        if (col == clByBlock) {
          col = i->GetColor();
          // A by-block entity in a by-layer insert takes the colour of the insert's layer; if that
          // is layer 0, the search goes on outward as by layer.
          if (col == clByLayer && i->Layer && !IsLayerZero(i->Layer)) col = PenColor(i->Layer);
          if (!Unresolved(col)) break;
        }
        if (!i->OwnerInsert && col == clByLayer) col = PenColor(i->Layer);
      }
    }
  }
  return Unresolved(col) ? clNone : col;
}

TcdDXFLayer* EntLayer(TcdDXFEntity* Entity, TcdDXFInsert* Insert) {
  TcdDXFLayer* l = Entity->GetLayer();
  // A dimension passes its layer to its contents whatever layer they are on.
  if (Insert && (!l || IsLayerZero(l) || As<TcdDXFDimension>(Insert))) l = Insert->RealLayer();
  return l;
}

uint8_t EntStyle(TcdDXFEntity* Entity) {
  const auto* pen = As<TcdDXFPenLine>(Entity);
  if (!pen || !pen->Lines || pen->Lines->IsSolid()) return 0;
  const TcdLines& lines = *pen->Lines;
  const float t0 = lines.GetTick(0), t1 = lines.GetTick(1);
  // The zero test comes first to keep the division defined. Ticks 1, -0.25, 0.1 stay within both
  // limits and give 3.
  if (t0 == 0 || std::fabs(t1 / t0) > 0.25f) return 2;
  if (lines.Count() >= 3 && std::fabs(lines.GetTick(2) / t0) <= 0.125f) return 3;
  return 1;
}

void DoScale2D(TcdCADIterate& Params) {
  if (Params.XScale != 0 || Params.YScale != 0) return;
  const double* a = Params.Matrix.M[0];
  const double* b = Params.Matrix.M[1];
  // A walk asks once per entity, nearly always with the same matrix: each
  // thread keeps the last answer, for the same four numbers to the bit.
  struct Last {
    std::array<uint64_t, 4> bits{};
    float xScale = 0, yScale = 0, angle = 0;
    bool known = false;
  };
  thread_local Last last;
  const std::array<uint64_t, 4> bits = {std::bit_cast<uint64_t>(a[0]), std::bit_cast<uint64_t>(a[1]),
                                        std::bit_cast<uint64_t>(b[0]), std::bit_cast<uint64_t>(b[1])};
  if (!last.known || last.bits != bits) {
    float x = static_cast<float>(std::sqrt(a[0] * a[0] + a[1] * a[1]));
    const float y = static_cast<float>(std::sqrt(b[0] * b[0] + b[1] * b[1]));
    if (std::fabs(x) < 1e-10) x = 0;
    // A negative determinant means mirroring, recorded as a negative X scale: rows (-1,0) and
    // (0,1) give scales -1 and 1, with angle 180.
    if (a[1] * b[0] > a[0] * b[1]) x = -x;
    last = {bits, x, y, static_cast<float>(Degree(std::atan2(a[1], a[0]))), true};
  }
  Params.XScale = last.xScale;
  Params.YScale = last.yScale;
  Params.Angle = last.angle;
}

void TextParms(TcdCADIterate& Params) { DoScale2D(Params); }

TcdArcParams EntArc(TcdDXFArc* Arc, const TcdCADIterate& Params) {
  TcdArcParams r;
  const TFPoint& n = Arc->Extrusion;
  if (n.X != 0 || n.Y != 0 || n.Z != 1) return r;
  const TFPoint q = Arc->Point1;
  TFPoint u{Arc->Radius, 0, 0}, v{0, Arc->Radius, 0};
  if (const auto* e = As<TcdDXFEllipse>(Arc)) {
    u = e->MajorAxis;
    if (u.X != 0 && u.Y != 0) return r;
    // One component of u is zero, so the swap gives the other half axis: (4,0) with ratio 0.5
    // gives (0,2). Its sign does not matter, as both directions are added to the box.
    v = {u.Y * e->Ratio, u.X * e->Ratio, 0};
  }
  for (const TFPoint& d : {u, v}) {
    ExpandFRect(r.Box, PtXMat({q.X + d.X, q.Y + d.Y, q.Z}, Params.Matrix));
    ExpandFRect(r.Box, PtXMat({q.X - d.X, q.Y - d.Y, q.Z}, Params.Matrix));
  }
  std::vector<TFPoint> scratch;
  if (const std::vector<TFPoint>& points = Arc->CurvePoints(scratch); !points.empty()) {
    r.EndPoint = PtXMat(points.back(), Params.Matrix);
    r.StartPoint = PtXMat(points.front(), Params.Matrix);
  }
  TcdCADIterate copy = Params;
  DoScale2D(copy);
  if (copy.XScale == 0) return r;
  // Mirroring reverses the arc's sense, so the ends change places before the angles are taken.
  if ((copy.XScale < 0) != (n.Z < 0)) std::swap(r.StartPoint, r.EndPoint);
  r.Center = PtXMat(q, Params.Matrix);
  r.HalfWidth = std::fabs(r.Box.Right - r.Box.Left) / 2;
  r.HalfHeight = std::fabs(r.Box.Bottom - r.Box.Top) / 2;
  r.StartAngle = AngleAbout(r.StartPoint, r.Center);
  r.EndAngle = AngleAbout(r.EndPoint, r.Center);
  r.Valid = 1;
  return r;
}

}  // namespace jv::dwg
