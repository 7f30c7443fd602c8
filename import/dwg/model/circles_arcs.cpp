// Circles, arcs and ellipses: sampled into points, then loaded as
// polylines.
#include <algorithm>
#include <cmath>

#include "geometry/base/file_angles.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

TcdCurveParams TcdDXFCircle::Params() const { return {Radius, Radius, 1, 0, 0, 360}; }

void TcdDXFCircle::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFPolyline::AssignEntity(Source);
  if (auto* src = As<TcdDXFCircle>(Source); src && src != this) Radius = src->Radius;
}

namespace {

// The cosines and sines of N + 1 angles from Start to End (radians), in
// order. Each is the last one turned by the fixed step; the angle is taken
// afresh every few points and at the end, so rounding cannot pile up and
// an arc ends where it ends.
template <class Sink> void WalkTurn(double Start, double End, int N, Sink&& Put) {
  constexpr int kFresh = 16;
  if (N < 0) return;
  const double step = (End - Start) / N;
  const double cs = std::cos(step), sn = std::sin(step);
  for (int k = 0;;) {
    const double t = k == N ? End : Start + k * step;
    // A circle starts at angle 0, whose cosine and sine need no call.
    double c = t == 0 ? 1.0 : std::cos(t), s = t == 0 ? t : std::sin(t);
    Put(c, s);
    if (k >= N) break;
    for (const int fresh = std::min(k + kFresh, N); ++k < fresh;) {
      const double turned = c * cs - s * sn;
      s = s * cs + c * sn;
      c = turned;
      Put(c, s);
    }
  }
}

inline TFPoint CurvePoint(const TcdCurveParams& P, const TFPoint& Centre, double c, double s) {
  const double x = P.RX * c, y = P.RY * s;
  return {Centre.X + x * P.C - y * P.S, Centre.Y + x * P.S + y * P.C, Centre.Z};
}

// N + 1 points from the curve's start to its end.
template <class Sink> void SampleCurve(const TcdCurveParams& P, const TFPoint& Centre, int N, Sink&& Put) {
  // Copies, which the sink cannot be thought to change.
  const TcdCurveParams params = P;
  const TFPoint centre = Centre;
  WalkTurn(Radian(params.Start), Radian(params.End), N,
           [&](double c, double s) { Put(CurvePoint(params, centre, c, s)); });
}

using TurnExtremes = TcdDXFConverter::TurnExtremes;

void FindExtremes(TurnExtremes& E) {
  // Only the four extremes stay in registers; the other coordinate of each
  // is stored when it changes.
  double least_c = HUGE_VAL, most_c = -HUGE_VAL, least_s = HUGE_VAL, most_s = -HUGE_VAL;
  const auto take = [&E](int i, double c, double s) {
    E.Cos[i] = c;
    E.Sin[i] = s;
  };
  WalkTurn(Radian(E.Start), Radian(E.End), E.Parts, [&](double c, double s) {
    if (c < least_c) take(0, least_c = c, s);
    if (c > most_c) take(1, most_c = c, s);
    if (s < least_s) take(2, c, least_s = s);
    if (s > most_s) take(3, c, most_s = s);
  });
  E.Known = true;
}

// The box of the samples of a round curve in the drawing's plane, from the
// four samples that reach furthest. Its X grows with the cosine and its Y
// with the sine, rounding included (a radius above 0, a turn of the axes
// of exactly 1 and 0), so the first sample of least cosine has the least X
// of all. Samples of one X and another bit pattern are 0 and -0: a box
// touching 0 is left to the full walk, as are numbers out of bounds.
bool RoundCurveBox(TcdDXFConverter& Converter, const TcdCurveParams& P, const TFPoint& Centre, int N,
                   TFRect& Box) {
  constexpr double kFar = 1e300, kAngles = 1e9;
  const bool round = P.C == 1 && P.S == 0 && P.RY == P.RX && P.RX > 0 && P.RX <= kFar;
  if (!round || !(std::fabs(Centre.X) <= kFar && std::fabs(Centre.Y) <= kFar) ||
      !(std::fabs(P.Start) <= kAngles && std::fabs(P.End) <= kAngles) || N <= 0)
    return false;
  TurnExtremes& e = Converter.TurnExtremesMemo[P.Start == 0 && P.End == 360 ? 0 : 1];
  if (!e.Known || e.Start != P.Start || e.End != P.End || e.Parts != N) {
    e.Start = P.Start;
    e.End = P.End;
    e.Parts = N;
    FindExtremes(e);
  }
  for (int i = 0; i < 4; ++i) ExpandFRectXY(Box, CurvePoint(P, Centre, e.Cos[i], e.Sin[i]));
  return Box.Left != 0 && Box.Right != 0 && Box.Top != 0 && Box.Bottom != 0;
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
      const TcdCurveParams params = Params();
      if (IsExtruded(Extrusion)) {
        SampleCurve(params, Point1, n, [&](TFPoint p) {
          DoExtrusion(p, Extrusion);
          ExpandFRect(box, p);
        });
      } else {
        // In the drawing's plane every sample has the centre's Z: the box
        // takes only X and Y from them, as ExpandFRect would.
        if (!RoundCurveBox(*Converter, params, Point1, n, box)) {
          box = BadRect();
          SampleCurve(params, Point1, n, [&box](const TFPoint& p) { ExpandFRectXY(box, p); });
        }
        box.Z1 = std::min(box.Z1, Point1.Z);
        box.Z2 = std::max(box.Z2, Point1.Z);
      }
      // Its corners stand for the samples: the box and its widening by
      // the pen come out as the samples' would.
      const TFPoint corners[2] = {{box.Left, box.Top, box.Z1}, {box.Right, box.Bottom, box.Z2}};
      ApplyBox(corners, 2);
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
  // Angles many turns apart run from where each lies in the turn, as every
  // reader takes them.
  const ArcAngles turn = ArcInOneTurn(StartAngle, EndAngle, 360);
  return {Radius, Radius, 1, 0, turn.start, turn.end};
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
