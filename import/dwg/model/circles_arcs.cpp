// Circles, arcs and ellipses: sampled into points, then loaded as
// polylines.
#include <cmath>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

TcdCurveParams TcdDXFCircle::Params() const { return {Radius, Radius, 1, 0, 0, 360}; }

void TcdDXFCircle::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFPolyline::AssignEntity(Source);
  if (auto* src = As<TcdDXFCircle>(Source); src && src != this) Radius = src->Radius;
}

void TcdDXFCircle::Sample(int N, std::vector<TFPoint>& Out) const {
  const TcdCurveParams p = Params();
  const double start = Radian(p.Start), end = Radian(p.End);
  const double step = (end - start) / N;
  double t = start;
  Out.reserve(Out.size() + static_cast<size_t>(N) + 1);
  for (int k = 0; k <= N; ++k) {
    const double x = p.RX * std::cos(t), y = p.RY * std::sin(t);
    Out.push_back({Point1.X + x * p.C - y * p.S, Point1.Y + x * p.S + y * p.C, Point1.Z});
    t += step;
  }
}

// An import walks circles and arcs by centre and radius: the samples of a
// plain one give its box and are then let go (a million arcs held 1.2 KB
// each); CurvePoints makes them again for the few who ask.
void TcdDXFCircle::Loaded(TcdDXFConverter* Converter) {
  thread_local std::vector<TFPoint> spare;
  const bool import = Converter && Converter->ImportMode == TcdImportMode::imImport;
  dropped_parts_ = 0;
  PolyPoints.clear();
  if (import) PolyPoints.swap(spare);
  if (!As<TcdDXFArc>(this)) SetClosed(true);
  const int n = Converter && Converter->NumberOfPartsInCircle > 0
                    ? Converter->NumberOfPartsInCircle
                    : TcdDXFConverter::kDefaultPartsInCircle;
  Sample(n, PolyPoints);
  TcdDXFPolyline::Loaded(Converter);
  if (import && DottedList == &PolyPoints && ZThick == 0 && !WideOutline) {
    dropped_parts_ = n;
    PolyPoints.clear();
    PolyPoints.swap(spare);
    std::vector<TFPoint>().swap(PolyPoints);
  }
}

const std::vector<TFPoint>& TcdDXFCircle::CurvePoints(std::vector<TFPoint>& Scratch) const {
  if (dropped_parts_ == 0) return PolyPoints;
  Scratch.clear();
  Sample(dropped_parts_, Scratch);
  if (IsExtruded(Extrusion))
    for (TFPoint& p : Scratch) DoExtrusion(p, Extrusion);
  return Scratch;
}

void TcdDXFCircle::CreateDottedList() {
  TcdDXFPolyline::CreateDottedList();
  if (Lines->IsSolid()) return;
  std::vector<TFPoint>& dotted = OwnDotted();
  Lines->Curve(PolyPoints, dotted, GetClosed());
}

TcdCurveParams TcdDXFArc::Params() const {
  TcdCurveParams p{Radius, Radius, 1, 0, StartAngle, EndAngle};
  if (p.Start > p.End) p.Start -= 360 * std::nearbyint(p.Start / 360);
  if (p.End < p.Start) p.End += 360;
  return p;
}

void TcdDXFArc::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFCircle::AssignEntity(Source);
  if (auto* src = As<TcdDXFArc>(Source); src && src != this) {
    EndAngle = src->EndAngle;
    StartAngle = src->StartAngle;
  }
}

void TcdDXFArc::Loaded(TcdDXFConverter* Converter) {
  SetClosed(false);
  TcdDXFCircle::Loaded(Converter);
}

TFPoint TcdDXFArc::RotPt(double Angle) const {
  const double a = Radian(Angle);
  return {Point1.X + Radius * std::cos(a), Point1.Y + Radius * std::sin(a), Point1.Z};
}

TcdCurveParams TcdDXFEllipse::Params() const {
  TcdCurveParams p = TcdDXFArc::Params();
  if (EndAngle > StartAngle && EndAngle >= 360) {
    p.Start = StartAngle;
    p.End = EndAngle;
    if (p.End > p.Start + 360) p.End = p.Start + 360;
  }
  p.RY = Radius * Ratio;
  if (Radius <= 1e-10) {
    p.C = 0;
    p.S = 1;
  } else {
    p.C = MajorAxis.X / Radius;
    p.S = MajorAxis.Y / Radius;
  }
  return p;
}

void TcdDXFEllipse::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFArc::AssignEntity(Source);
  if (auto* src = As<TcdDXFEllipse>(Source); src && src != this) {
    AxisAngle = src->AxisAngle;
    PreExtrude = src->PreExtrude;
    MajorAxis = src->MajorAxis;
    Ratio = src->Ratio;
  }
}

void TcdDXFEllipse::Loaded(TcdDXFConverter* Converter) {
  if (PreExtrude && IsExtruded(Extrusion)) {
    PreExtrude = 0;
    DoPreExtrusion(Point1, Extrusion);
    DoPreExtrusion(MajorAxis, Extrusion);
  }
  Radius = std::hypot(MajorAxis.X, MajorAxis.Y);
  AxisAngle = std::atan2(MajorAxis.Y, MajorAxis.X);
  TcdDXFArc::Loaded(Converter);
}

}  // namespace jv::dwg
