// Splines: a cubic B-spline of control points and knots, or a cubic
// through the fit points with clamped end tangents.
#include <cmath>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

// Basis function N(i, k, t) of the knots (Cox-de Boor); a term with a
// zero denominator counts 0.
double Basis(const std::vector<double>& knot, int i, int k, double t) {
  if (k == 0) return knot[i] <= t && t < knot[i + 1] ? 1.0 : 0.0;
  double r = 0;
  const double d1 = knot[i + k] - knot[i];
  if (d1 != 0) r += (t - knot[i]) * Basis(knot, i, k - 1, t) / d1;
  const double d2 = knot[i + k + 1] - knot[i + 1];
  if (d2 != 0) r += (knot[i + k + 1] - t) * Basis(knot, i + 1, k - 1, t) / d2;
  return r;
}

double& Coord(TFPoint& p, int axis) { return axis == 0 ? p.X : (axis == 1 ? p.Y : p.Z); }

}  // namespace

TFPoint TcdDXFSpline::GetFitPoint(int Index) const {
  if (Index == FitCount() && GetClosed() && !Fits.empty()) return Fits[0];
  return Fits[Index];
}

void TcdDXFSpline::GetPoints(TcdCADPointProc Proc, void* Data) const {
  if (Fits.size() > 1 || !Proc) return;
  for (const TFPoint& c : Controls)
    Proc(Data, {static_cast<float>(c.X), static_cast<float>(c.Y), static_cast<float>(c.Z)});
}

void TcdDXFSpline::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFLWPolyline::AssignEntity(Source);
  auto* src = As<TcdDXFSpline>(Source);
  if (!src || src == this) return;
  BeginTangent = src->BeginTangent;
  EndTangent = src->EndTangent;
  Controls = src->Controls;
  Fits = src->Fits;
  Knots = src->Knots;
}

void TcdDXFSpline::Loaded(TcdDXFConverter* Converter) {
  PolyPoints.clear();
  Extrusion = {0, 0, 1};
  const int n = Converter && Converter->NumberOfPartsInSpline > 0
                    ? Converter->NumberOfPartsInSpline
                    : TcdDXFConverter::kDefaultPartsInSpline;
  if (GetIsByAngles())
    BuildSplineByAngles(n);
  else
    GetSpline(n);
  TcdDXFLWPolyline::Loaded(Converter);
}

void TcdDXFSpline::ReloadPolyPoints() {
  if (Fits.size() <= Controls.size() || !PolyPoints.empty()) return;
  for (const TFPoint& f : Fits) PolyPoints.push_back({f.X, f.Y, 0});
  DoExtrusions();
}

void TcdDXFSpline::CreateDottedList() {
  TcdDXFLWPolyline::CreateDottedList();
  if (Lines->IsSolid()) return;
  std::vector<TFPoint>& dotted = OwnDotted();
  Lines->Curve(PolyPoints, dotted, GetClosed());
}

void TcdDXFSpline::GetSpline(int N) {
  const size_t c = Controls.size();
  if (c < Fits.size() || c == 0) return;
  if (Knots.empty()) {
    PolyPoints = Controls;
    DoExtrusions();
    return;
  }
  double fraction = 1.0 / N;
  if (Fits.size() <= 1 && c > 4 && Controls[3].X == Controls[4].X && Controls[3].Y == Controls[4].Y)
    fraction = 0.01;
  AppendBSpline(Controls, Knots, fraction, PolyPoints);
}

void AppendBSpline(const std::vector<TFPoint>& Controls, std::vector<float>& Knots, double Fraction,
                   std::vector<TFPoint>& Out) {
  const size_t c = Controls.size();
  if (c == 0 || Knots.empty()) return;
  while (Knots.size() < c + 4) Knots.push_back(Knots.back());
  const std::vector<double> knot(Knots.begin(), Knots.end());
  // Samples are counted, not summed: the span ends after 1 / fraction of
  // them whatever the knot values, and rounding cannot add one more.
  const int samples = static_cast<int>(std::lround(1.0 / Fraction));
  Out.push_back(Controls[0]);
  for (size_t q = 3; q < c; ++q) {
    const double t0 = knot[q], t1 = knot[q + 1];
    const double dt = std::fabs(t1 - t0) * Fraction;
    for (int j = 0; j < samples; ++j) {
      const double t = t0 + j * dt;
      if (!(t < t1)) break;
      TFPoint p;
      for (size_t i = q - 3; i <= q; ++i) {
        const double b = Basis(knot, static_cast<int>(i), 3, t);
        p.X += Controls[i].X * b;
        p.Y += Controls[i].Y * b;
        p.Z += Controls[i].Z * b;
      }
      Out.push_back(p);
    }
  }
  Out.push_back(Controls[c - 1]);
}

void TcdDXFSpline::BuildSplineByAngles(int N) {
  if (Fits.empty()) return;
  FitLength = 0;
  std::vector<TFPoint> kept{Fits[0]};
  for (size_t r = 1; r < Fits.size(); ++r) {
    const double d = DistanceF(Fits[r], kept.back());
    if (d == 0) continue;
    FitLength += d;
    kept.push_back(Fits[r]);
  }
  Fits = std::move(kept);
  const size_t n = Fits.size();
  // A single point left is the whole curve.
  if (n == 1) {
    PolyPoints = {Fits[0]};
    return;
  }
  std::vector<double> t(n), h(n - 1), d(n), u(n + 1), v(n + 1);
  t[0] = 0;
  for (size_t r = 1; r + 1 < n; ++r) t[r] = t[r - 1] + DistanceF(Fits[r], Fits[r - 1]) / FitLength;
  t[n - 1] = 1;
  for (size_t r = 0; r + 1 < n; ++r) h[r] = t[r + 1] - t[r];
  PolyPoints.assign((n - 1) * N, TFPoint{});
  for (int axis = 0; axis < 3; ++axis) {
    auto f = [&](size_t r) { return Coord(Fits[r], axis); };
    d[0] = Coord(BeginTangent, axis) * FitLength;
    d[n - 1] = Coord(EndTangent, axis) * FitLength;
    u[1] = 0;
    v[1] = d[0];
    for (size_t r = 1; r + 1 < n; ++r) {
      const double span = t[r + 1] - t[r - 1];
      const double a = h[r] / span, b = h[r - 1] / span;
      const double g = 3 * ((f(r + 1) - f(r)) * b / h[r] + (f(r) - f(r - 1)) * a / h[r - 1]);
      const double den = -2 - u[r] * a;
      u[r + 1] = b / den;
      v[r + 1] = (v[r] * a - g) / den;
    }
    for (size_t r = n - 2; r >= 1; --r) d[r] = u[r + 1] * d[r + 1] + v[r + 1];
    for (size_t r = 0; r + 1 < n; ++r)
      for (int j = 0; j < N; ++j) {
        const double s = static_cast<double>(j) / N, m = 1 - s;
        Coord(PolyPoints[r * N + j], axis) = f(r) * m * m * (1 + 2 * s) + f(r + 1) * s * s * (3 - 2 * s) +
                                             h[r] * d[r] * s * m * m - h[r] * d[r + 1] * s * s * m;
      }
  }
  PolyPoints.back() = Fits[n - 1];
}

}  // namespace jv::dwg
