// Circles, arcs and ellipses: sampled into points, then loaded as
// polylines.
#include <algorithm>
#include <cmath>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

TcdCurveParams TcdDXFCircle::Params() const { return {Radius, Radius, 1, 0, 0, 360}; }

void TcdDXFCircle::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFPolyline::AssignEntity(Source);
  if (auto* src = As<TcdDXFCircle>(Source); src && src != this) Radius = src->Radius;
}

namespace {

// N + 1 points from the curve's start to its end. Each point is the last
// one turned by the fixed step; the angle is taken afresh every few points
// and at the end, so rounding cannot pile up and an arc ends where it ends.
template <class Sink> void SampleCurve(const TcdCurveParams& P, const TFPoint& Centre, int N, Sink&& Put) {
  constexpr int kFresh = 16;
  if (N < 0) return;
  const double start = Radian(P.Start), end = Radian(P.End);
  const double step = (end - start) / N;
  const double cs = std::cos(step), sn = std::sin(step);
  // Copies, which the sink cannot be thought to change.
  const double rx = P.RX, ry = P.RY, pc = P.C, ps = P.S;
  const TFPoint centre = Centre;
  const auto put = [&](double c, double s) {
    const double x = rx * c, y = ry * s;
    Put(TFPoint{centre.X + x * pc - y * ps, centre.Y + x * ps + y * pc, centre.Z});
  };
  for (int k = 0;;) {
    const double t = k == N ? end : start + k * step;
    // A circle starts at angle 0, whose cosine and sine need no call.
    double c = t == 0 ? 1.0 : std::cos(t), s = t == 0 ? t : std::sin(t);
    put(c, s);
    if (k >= N) break;
    for (const int fresh = std::min(k + kFresh, N); ++k < fresh;) {
      const double turned = c * cs - s * sn;
      s = s * cs + c * sn;
      c = turned;
      put(c, s);
    }
  }
}

}  // namespace

void TcdDXFCircle::Sample(int N, std::vector<TFPoint>& Out) const {
  Out.reserve(Out.size() + static_cast<size_t>(N) + 1);
  SampleCurve(Params(), Point1, N, [&Out](const TFPoint& p) { Out.push_back(p); });
}

// An import walks circles and arcs by centre and radius: a plain one (solid,
// without thickness) keeps only the box of its samples, taken as they are
// made (a million arcs held 1.2 KB each); CurvePoints makes them again for
// the few who ask.
void TcdDXFCircle::Loaded(TcdDXFConverter* Converter) {
  const bool import = Converter && Converter->ImportMode == TcdImportMode::imImport;
  dropped_parts_ = 0;
  PolyPoints.clear();
  if (!As<TcdDXFArc>(this)) SetClosed(true);
  const int n = Converter && Converter->NumberOfPartsInCircle > 0
                    ? Converter->NumberOfPartsInCircle
                    : TcdDXFConverter::kDefaultPartsInCircle;
  if (import && ZThick == 0 && !WideOutline) {
    if (!Layer) Layer = Converter->LayerByName("0");
    SetLines();
    if (Lines->IsSolid()) {
      std::vector<TFPoint>().swap(PolyPoints);
      TcdDXFPolyline::Loaded(Converter);
      TFRect box = BadRect();
      if (IsExtruded(Extrusion)) {
        SampleCurve(Params(), Point1, n, [&](TFPoint p) {
          DoExtrusion(p, Extrusion);
          ExpandFRect(box, p);
        });
      } else {
        // In the drawing's plane every sample has the centre's Z: the box
        // takes only X and Y from them, as ExpandFRect would.
        SampleCurve(Params(), Point1, n, [&box](const TFPoint& p) { ExpandFRectXY(box, p); });
        box.Z1 = std::min(box.Z1, Point1.Z);
        box.Z2 = std::max(box.Z2, Point1.Z);
      }
      // Its corners stand for the samples: the box and its widening by
      // the pen come out as the samples' would.
      PolyPoints = {{box.Left, box.Top, box.Z1}, {box.Right, box.Bottom, box.Z2}};
      ApplyBox();
      std::vector<TFPoint>().swap(PolyPoints);
      dropped_parts_ = n;
      return;
    }
  }
  Sample(n, PolyPoints);
  TcdDXFPolyline::Loaded(Converter);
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
