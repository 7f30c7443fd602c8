// The picture's views: the turn of the current layout, and the matrix that
// takes the drawing to the pixels it is painted at.
#include <cmath>
#include <limits>
#include <numbers>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/readers/dxf_image.h"

namespace jv::dwg {

namespace {

// The turn about X that shows the three axes at the same length.
constexpr double kIsometricTilt = -54.735610317245346;

// One turn, with its angle in degrees; Rotate converts it to radians.
struct TcdViewTurn {
  TcdAxes Axis;
  double Angle;
};
struct TcdViewTurns {
  int Count;
  TcdViewTurn Turns[2];
};

// A view is given as at most two turns from the plan view, made in the order listed, since
// swapping them would give another view. vdFront, for example, turns -90 about X: cosine 0 and
// sine -1 take a point (x, y, z) to (x, z, -y), so height runs up the page.
TcdViewTurns TurnsOf(TcdDXFViewDirection Direction) {
  using A = TcdAxes;
  switch (Direction) {
    case TcdDXFViewDirection::vdTop: return {0, {}};
    case TcdDXFViewDirection::vdBottom: return {1, {{A::axisY, 180}}};
    case TcdDXFViewDirection::vdLeft: return {2, {{A::axisY, 90}, {A::axisZ, 90}}};
    case TcdDXFViewDirection::vdRight: return {2, {{A::axisY, -90}, {A::axisZ, -90}}};
    case TcdDXFViewDirection::vdFront: return {1, {{A::axisX, -90}}};
    case TcdDXFViewDirection::vdBack: return {2, {{A::axisX, 90}, {A::axisZ, 180}}};
    case TcdDXFViewDirection::vdSWIsometric: return {2, {{A::axisZ, 45}, {A::axisX, kIsometricTilt}}};
    case TcdDXFViewDirection::vdSEIsometric: return {2, {{A::axisZ, -45}, {A::axisX, kIsometricTilt}}};
    case TcdDXFViewDirection::vdNWIsometric: return {2, {{A::axisZ, 135}, {A::axisX, kIsometricTilt}}};
    case TcdDXFViewDirection::vdNEIsometric: return {2, {{A::axisZ, -135}, {A::axisX, kIsometricTilt}}};
  }
  // A value outside the enumeration gives no turns, the same as the top view.
  return {0, {}};
}

// Looks at the three turning rows and leaves the shift out: a moved drawing does not differ, a
// scaled or mirrored one does.
bool DiffersFromIdentity(const TFMatrix4x3& M) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(M.M[i][j] - (i == j ? 1.0 : 0.0)) > 1e-6) return true;
  return false;
}

// Far coordinates stay at the edge of the integer range, on their side.
int PixelOf(double V) {
  constexpr double kEdge = 2147483647.0;
  // NaN fails both comparisons below and would reach lround, so it is taken out first. The range
  // test must also come before lround, whose result is unspecified for a value that does not fit.
  if (std::isnan(V)) return 2147483647;
  if (std::fabs(V) >= kEdge) return V < 0 ? -2147483647 : 2147483647;
  return static_cast<int>(std::lround(V));
}

}  // namespace

// The twist counts for model space shown by a layout without a Block; in every other case the
// angle is 0.
double TcdDXFImage::LayoutViewAngle() const {
  if (CurrentLayout && Converter->CurrentPaperSpace == 0 && !CurrentLayout->Block) return Converter->ViewTwist;
  return 0;
}

void TcdDXFImage::RotDefault() {
  if (CurrentLayout) CurrentLayout->RotMatrix = IdentityMat();
  const TFPoint& d = DefaultViewDirection;
  if (d.X == 0 && d.Y == 0 && d.Z == 0) DefaultViewDirection = {0, 0, 1};
  Converter->ViewDirection = DefaultViewDirection;
  // Must be set before LayoutViewAngle reads it: a default twist of 30 in model space gives a
  // ViewAngle of -30.
  Converter->ViewTwist = DefaultViewTwist;
  ViewAngle = -LayoutViewAngle();
  Converter->DoExtents();
}

void TcdDXFImage::RotToView(TcdDXFViewDirection Direction) {
  Converter->ViewDirection = {0, 0, 1};
  Converter->ViewTwist = 0;
  Converter->DoExtents();
  // Cleared so that the turns below start from the plan view instead of adding to earlier ones.
  if (CurrentLayout) CurrentLayout->RotMatrix = IdentityMat();
  if (Direction == TcdDXFViewDirection::vdTop) ViewAngle = -LayoutViewAngle();
  const TcdViewTurns turns = TurnsOf(Direction);
  for (int i = 0; i < turns.Count; ++i) Rotate(turns.Turns[i].Axis, turns.Turns[i].Angle);
}

void TcdDXFImage::Rotate(TcdAxes Axis, double Angle) {
  // The negated test turns NaN away as well as huge angles, and keeps llround below within its
  // range.
  if (!(std::fabs(Angle) <= 2147483647.0)) return;
  if (!Converter->DeviceYDown && Axis != TcdAxes::axisX) Angle = -Angle;
  // Images stay shown for quarter turns about Z, judged on the rounded angle: 89.7 counts as 90,
  // while 45 hides them. Nothing in this method shows them again.
  if (Angle != 0 &&
      (Axis != TcdAxes::axisZ || std::llround(std::fabs(Angle)) % 90 != 0))
    ShowImages = false;
  const double a = Angle * std::numbers::pi / 180;
  // Quarter turns give exact zeros: a flat drawing seen edge-on keeps a
  // box of no height rather than one of rounding noise.
  const auto exact = [](double v) { return std::fabs(v) < 1e-15 ? 0.0 : v; };
  const double c = exact(std::cos(a));
  const double s = exact(Axis == TcdAxes::axisY ? -std::sin(a) : std::sin(a));
  // The two coordinates that change: Y and Z for a turn about X, X and Z about Y, X and Y about Z.
  const int i = Axis == TcdAxes::axisX ? 1 : 0;
  const int j = Axis == TcdAxes::axisZ ? 1 : 2;
  TFMatrix4x3 r = IdentityMat();
  r.M[i][i] = r.M[j][j] = c;
  r.M[i][j] = s;
  r.M[j][i] = -s;
  if (Axis == TcdAxes::axisZ) ViewAngle += Angle;
  // The new turn is applied after those already made, so it goes about the axes of the present
  // view, not those of the drawing.
  if (CurrentLayout) CurrentLayout->RotMatrix = MatXMat(CurrentLayout->RotMatrix, r);
  Changed();
}

bool TcdDXFImage::GetIsDrawingRotated() const {
  return (CurrentLayout && DiffersFromIdentity(CurrentLayout->RotMatrix)) || DiffersFromIdentity(GetRealImageMatrix());
}

void TcdDXFImage::RotPict(TGraphic& Graphic, double Angle) {
  auto* picture = dynamic_cast<TcdDXFImage*>(&Graphic);
  if (!picture) return;
  picture->Rotate(TcdAxes::axisZ, Angle);
  picture->RefreshCurrentLayout();
}

// Brings the turned Center to the origin before scaling and mirroring, so that both work about it.
// With the turned Center at (10, 5), scale 2 and Y down, (13, 6) becomes (3, 1), then (6, 2), then
// (6, -2). GetPoint maps through the matrix left here, so this must run first.
void TcdDXFImage::SetMatrix() const {
  const TFMatrix4x3 view = GetRealImageMatrix();
  const TFPoint c = PtXMat(Center, view);
  TFMatrix4x3 m = MatXMat(view, StdMat({1, 1, 1}, {-c.X, -c.Y, -c.Z}));
  const TFPoint s = GetScale();
  m = MatXMat(m, StdMat(s, {}));
  m = MatXMat(m, StdMat({1, Converter->DeviceYDown ? -1.0 : 1.0, 1}, {}));
  Params.Matrix = m;
}

TPoint TcdDXFImage::GetPoint(const TFPoint& P) const {
  const TFPoint q = PtXMat(P, Params.Matrix);
  return {PixelOf(q.X), PixelOf(q.Y)};
}

TRect TcdDXFImage::GetRect(const TFRect& Box) const {
  TRect r;
  bool first = true;
  // Once the view is turned, any corner of the box may be the outermost, so all eight are mapped.
  // The first one starts the rectangle; otherwise the zero point would be drawn into it.
  for (double x : {Box.Left, Box.Right})
    for (double y : {Box.Top, Box.Bottom})
      for (double z : {Box.Z1, Box.Z2}) {
        const TPoint p = GetPoint({x, y, z});
        if (first) {
          r = {p.X, p.Y, p.X, p.Y};
          first = false;
        } else {
          ExpandRect(r, p);
        }
      }
  return r;
}

// Called through the OnInsert event that StretchDraw sets, so Rotated follows the matrix in force
// at that insert.
void TcdDXFImage::EnterInsert(TcdDXFInsert& Insert) const {
  if (Insert.Invoking) Params.Rotated = IsRotated(Params.Matrix) ? 1 : 0;
}

// Goes back to the parameters StretchDraw saved just before its walk, dropping what the walk has
// changed since.
void TcdDXFImage::EnterViewport() const { Params = PaintedParams; }

}  // namespace jv::dwg
