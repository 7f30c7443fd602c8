// Sampling of hatch boundary edges.
#include "import/dwg/model/hatch_boundaries.h"

#include <cmath>

#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

// Reduced by whole turns, the quotient taken to the nearest integer.
double ReduceTurns(double A) { return A - 360.0 * std::nearbyint(A / 360.0); }

}  // namespace

// A source of another curve type leaves this one unchanged. The sampled Points are not copied, so
// Loaded has to run on the copy.
void Tcd2DLine::Assign(const Tcd2DCurve& Source) {
  if (auto* s = dynamic_cast<const Tcd2DLine*>(&Source)) {
    EndPoint = s->EndPoint;
    StartPoint = s->StartPoint;
  }
}

void Tcd2DArc::Assign(const Tcd2DCurve& Source) {
  if (auto* s = dynamic_cast<const Tcd2DArc*>(&Source)) {
    Center = s->Center;
    EndAngle = s->EndAngle;
    ArcFlags = s->ArcFlags;
    Radius = s->Radius;
    StartAngle = s->StartAngle;
  }
}

// A circle has equal radii and no tilt; Tcd2DEllipse defines its own values for the same sampling
// formula.
void Tcd2DArc::Params(double& RX, double& RY, double& C, double& S) const {
  RX = RY = Radius;
  C = 1;
  S = 0;
}

void Tcd2DArc::Loaded() {
  Points = std::make_unique<std::vector<TF2DPoint>>();
  Points->reserve(kPointCount);
  double s = static_cast<float>(StartAngle), e = static_cast<float>(EndAngle);
  // A clockwise arc is stored with mirrored angles. Negating and swapping them gives the same arc
  // run counterclockwise: 30 to 90 becomes -90 to -30.
  if (!GetCounterClockWise()) {
    s = -static_cast<float>(EndAngle);
    e = -static_cast<float>(StartAngle);
  }
  s = ReduceTurns(s);
  e = ReduceTurns(e);
  double rx, ry, c, sn;
  Params(rx, ry, c, sn);
  s = GetParamByAngle(s);
  e = GetParamByAngle(e);
  // Keeps the sweep positive. A full circle from 0 to 360 is reduced to 0 and 0, and this step
  // makes it 0 to 360 again.
  if (e <= s) e += 360;
  for (int k = 0; k < kPointCount; ++k) {
    // Dividing by one less than the count puts the last sample on the end angle itself.
    const double t = Radian(s + (e - s) * k / (kPointCount - 1));
    Points->push_back({Center.X + rx * std::cos(t) * c - ry * std::sin(t) * sn,
                       Center.Y + rx * std::cos(t) * sn + ry * std::sin(t) * c});
  }
}

void Tcd2DEllipse::Assign(const Tcd2DCurve& Source) {
  Tcd2DArc::Assign(Source);
  if (auto* s = dynamic_cast<const Tcd2DEllipse*>(&Source)) MajorAxis = s->MajorAxis;
}

void Tcd2DEllipse::Params(double& RX, double& RY, double& C, double& S) const {
  RX = std::hypot(MajorAxis.X, MajorAxis.Y);
  RY = RX * Radius;
  const double a = std::atan2(MajorAxis.Y, MajorAxis.X);
  C = std::cos(a);
  S = std::sin(a);
}

// Turns a true angle into the ellipse parameter through tan(p) = tan(angle) / ratio. With ratio
// 0.5, 45 degrees becomes about 63.4.
double Tcd2DEllipse::GetParamByAngle(double Angle) const {
  const double c = std::cos(Radian(Angle));
  // Near 90 and 270 degrees the tangent has no usable value, but there angle and parameter
  // coincide.
  if (!GetIsAngleInParam() || std::fabs(c) < 1e-6 || Radius == 0) return Angle;
  double p = Degree(std::atan(std::tan(Radian(Angle)) / Radius));
  // The arctangent covers only the right half, so angles on the left get half a turn more: 135
  // degrees gives -63.4 + 180 = 116.6.
  if (c < 0) {
    p += 180;
    p = std::fmod(p, 360.0);
    if (p < 0) p += 360;
  }
  return p;
}

void Tcd2DPolyline::Assign(const Tcd2DCurve& Source) {
  if (auto* s = dynamic_cast<const Tcd2DPolyline*>(&Source)) {
    PolyFlags = s->PolyFlags;
    Bulges = s->Bulges ? std::make_unique<std::vector<float>>(*s->Bulges) : nullptr;
    Vertexes = s->Vertexes;
  }
}

// Sets the bulge of the vertex added last, so the vertex must come first. Earlier vertexes without
// one are filled with 0: after three vertexes the first bulge lands at index 2.
void Tcd2DPolyline::AddBulge(float B) {
  if (!Bulges) Bulges = std::make_unique<std::vector<float>>();
  const size_t at = Vertexes.empty() ? 0 : Vertexes.size() - 1;
  if (Bulges->size() < at) Bulges->resize(at, 0.0f);
  Bulges->push_back(B);
}

void Tcd2DPolyline::Loaded() {
  Points = std::make_unique<std::vector<TF2DPoint>>();
  TcdDXFPolyline arcs;  // its bulge routine, without a converter
  std::vector<TFPoint> arc;
  for (size_t i = 0; i < Vertexes.size(); ++i) {
    const TF2DPoint p = Vertexes[i];
    const float b = GetBulges(static_cast<int>(i));
    // A straight segment adds only its start; its end comes with the next vertex.
    if (b == 0) {
      Points->push_back(p);
      continue;
    }
    // The last vertex pairs with the first, so its bulge shapes the closing segment.
    const TF2DPoint q = Vertexes[i + 1 < Vertexes.size() ? i + 1 : 0];
    arcs.ApplyBulgeByPoint({p.X, p.Y, 0}, {q.X, q.Y, 0}, Tcd2DArc::kPointCount, arc, b);
    for (const TFPoint& a : arc) Points->push_back({a.X, a.Y});
  }
}

void Tcd2DSpline::Assign(const Tcd2DCurve& Source) {
  if (auto* s = dynamic_cast<const Tcd2DSpline*>(&Source)) {
    Controls = s->Controls;
    Knots = s->Knots;
    CurveDegree = s->CurveDegree;
  }
}

void Tcd2DSpline::Loaded() {
  Points = std::make_unique<std::vector<TF2DPoint>>();
  const size_t c = Controls.size();
  // Without controls, Points is left as an empty list, not null.
  if (c == 0) return;
  // Without knots, the clamped uniform curve, as a SPLINE without them.
  std::vector<float> uniform;
  if (Knots.empty()) uniform = ClampedUniformKnots(c, CurveDegree);
  // Coinciding fourth and fifth controls select the smaller step fraction. The count is tested
  // first, because index 4 exists only from five controls on.
  const double fraction =
      c > 4 && Controls[3].X == Controls[4].X && Controls[3].Y == Controls[4].Y ? 0.01 : 1.0 / 24;
  std::vector<TFPoint> controls, out;
  controls.reserve(c);
  for (const TF2DPoint& p : Controls) controls.push_back({p.X, p.Y, 0});
  AppendBSpline(controls, Knots.empty() ? uniform : Knots, fraction, out, CurveDegree);
  Points->reserve(out.size());
  for (const TFPoint& p : out) Points->push_back({p.X, p.Y});
}

}  // namespace jv::dwg
