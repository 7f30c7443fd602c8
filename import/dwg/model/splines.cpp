// Splines: a cubic B-spline of control points and knots, or a cubic
// through the fit points with clamped end tangents.
#include <algorithm>
#include <cmath>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

double& Coord(TFPoint& p, int axis) { return axis == 0 ? p.X : (axis == 1 ? p.Y : p.Z); }

// The point at t of span q (knot[q] <= t <= knot[q+1]) by de Boor's
// scheme in homogeneous coordinates; a zero knot difference counts 0.
TFPoint SpanPoint(const std::vector<TFPoint>& Controls, const std::vector<double>& Weights,
                  const std::vector<double>& knot, int p, size_t q, double t) {
  struct H { double x, y, z, w; };
  std::vector<H> d(static_cast<size_t>(p) + 1);
  for (int j = 0; j <= p; ++j) {
    const size_t i = q - p + j;
    const double w = i < Weights.size() && Weights[i] > 0 ? Weights[i] : 1.0;
    d[j] = {Controls[i].X * w, Controls[i].Y * w, Controls[i].Z * w, w};
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const size_t i = q - p + j;
      const double den = knot[i + p - r + 1] - knot[i];
      const double a = den != 0 ? (t - knot[i]) / den : 0.0;
      d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
              (1 - a) * d[j - 1].z + a * d[j].z, (1 - a) * d[j - 1].w + a * d[j].w};
    }
  const H& h = d[p];
  if (h.w == 0) return {h.x, h.y, h.z};
  return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// The first p + 1 knots (or the last) are equal: the curve ends on its
// end control point.
bool ClampedAt(const std::vector<double>& knot, size_t from, int p) {
  for (int j = 1; j <= p; ++j)
    if (knot[from + j] != knot[from]) return false;
  return true;
}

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
  CurveDegree = src->CurveDegree;
  Weights = src->Weights;
  ThroughControls = src->ThroughControls;
}

void TcdDXFSpline::Loaded(TcdDXFConverter* Converter) {
  PolyPoints.clear();
  Extrusion = {0, 0, 1};
  const int n = Converter && Converter->NumberOfPartsInSpline > 0
                    ? Converter->NumberOfPartsInSpline
                    : TcdDXFConverter::kDefaultPartsInSpline;
  if (ThroughControls && Controls.size() > 2) {
    // The chords at the ends give the end directions.
    Fits = Controls;
    const auto unit = [](const TFPoint& a, const TFPoint& b) {
      const double d = DistanceF(a, b);
      return d > 0 ? TFPoint{(b.X - a.X) / d, (b.Y - a.Y) / d, (b.Z - a.Z) / d} : TFPoint{};
    };
    BeginTangent = unit(Controls[0], Controls[1]);
    EndTangent = unit(Controls[Controls.size() - 2], Controls.back());
    BuildSplineByAngles(n);
    Fits.clear();
  } else if (GetIsByAngles()) {
    BuildSplineByAngles(n);
  } else {
    GetSpline(n);
  }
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
  double fraction = 1.0 / N;
  if (Fits.size() <= 1 && c > 4 && Controls[3].X == Controls[4].X && Controls[3].Y == Controls[4].Y)
    fraction = 0.01;
  if (Knots.empty() && As<TcdDXFLeader>(this)) {
    // A leader's legs are straight.
    PolyPoints = Controls;
    DoExtrusions();
    return;
  }
  if (Knots.empty()) {
    // A spline that gives its control points without knots is the clamped
    // uniform one, as other readers of the format draw it.
    std::vector<float> knots = ClampedUniformKnots(c, CurveDegree);
    AppendBSpline(Controls, knots, fraction, PolyPoints, CurveDegree, Weights);
    return;
  }
  AppendBSpline(Controls, Knots, fraction, PolyPoints, CurveDegree, Weights);
}

std::vector<float> ClampedUniformKnots(size_t Controls, int Degree) {
  if (Controls == 0) return {};
  // The degree the control points can carry, as AppendBSpline takes it.
  const size_t p = std::min<size_t>(Degree >= 1 ? static_cast<size_t>(Degree) : 3, Controls > 1 ? Controls - 1 : 1);
  std::vector<float> knots(p + 1, 0.0f);
  const size_t inner = Controls > p + 1 ? Controls - p - 1 : 0;
  for (size_t k = 1; k <= inner; ++k) knots.push_back(static_cast<float>(static_cast<double>(k) / double(inner + 1)));
  knots.insert(knots.end(), p + 1, 1.0f);
  return knots;
}

void AppendBSpline(const std::vector<TFPoint>& Controls, std::vector<float>& Knots, double Fraction,
                   std::vector<TFPoint>& Out, int Degree, const std::vector<double>& Weights) {
  const size_t c = Controls.size();
  if (c == 0 || Knots.empty()) return;
  // A degree the control points cannot carry is lowered to what they can.
  const int p = static_cast<int>(std::min<size_t>(Degree >= 1 ? static_cast<size_t>(Degree) : 3, c > 1 ? c - 1 : 1));
  while (Knots.size() < c + p + 1) Knots.push_back(Knots.back());
  const std::vector<double> knot(Knots.begin(), Knots.end());
  if (c < 2) {
    Out.push_back(Controls[0]);
    return;
  }
  // The curve runs from knot[p] to knot[c]: an open knot vector starts and
  // ends on the end control points; a periodic or unclamped one does not.
  const bool clampedStart = ClampedAt(knot, 0, p);
  const bool clampedEnd = ClampedAt(knot, c, p);
  size_t lastSpan = 0;
  for (size_t q = static_cast<size_t>(p); q < c; ++q)
    if (knot[q] < knot[q + 1]) lastSpan = q;
  if (lastSpan == 0) {
    Out.push_back(Controls[0]);
    Out.push_back(Controls[c - 1]);
    return;
  }
  size_t firstSpan = static_cast<size_t>(p);
  while (!(knot[firstSpan] < knot[firstSpan + 1])) ++firstSpan;
  if (clampedStart)
    Out.push_back(Controls[0]);
  else
    Out.push_back(SpanPoint(Controls, Weights, knot, p, firstSpan, knot[firstSpan]));
  // Samples are counted, not summed: the span ends after 1 / fraction of
  // them whatever the knot values, and rounding cannot add one more.
  const int samples = static_cast<int>(std::lround(1.0 / Fraction));
  for (size_t q = static_cast<size_t>(p); q < c; ++q) {
    const double t0 = knot[q], t1 = knot[q + 1];
    const double dt = std::fabs(t1 - t0) * Fraction;
    for (int j = 0; j < samples; ++j) {
      const double t = t0 + j * dt;
      if (!(t < t1)) break;
      Out.push_back(SpanPoint(Controls, Weights, knot, p, q, t));
    }
  }
  if (clampedEnd)
    Out.push_back(Controls[c - 1]);
  else
    Out.push_back(SpanPoint(Controls, Weights, knot, p, lastSpan, knot[lastSpan + 1]));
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
  std::vector<double> t(n), h(n - 1), d(n);
  t[0] = 0;
  for (size_t r = 1; r + 1 < n; ++r) t[r] = t[r - 1] + DistanceF(Fits[r], Fits[r - 1]) / FitLength;
  t[n - 1] = 1;
  for (size_t r = 0; r + 1 < n; ++r) h[r] = t[r + 1] - t[r];
  // An end tangent the file gives fixes the derivative there; one it does
  // not give (zero) leaves the curve unbent at that end.
  const auto direction = [](const TFPoint& v) {
    const double l = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return l > 0 && std::isfinite(l) ? TFPoint{v.X / l, v.Y / l, v.Z / l} : TFPoint{};
  };
  TFPoint begin = direction(BeginTangent), end = direction(EndTangent);
  const bool startGiven = IsNonZero(begin), endGiven = IsNonZero(end);
  // The derivatives D (by the parameter) solve a D(r-1) + 2 D(r) + b D(r+1)
  // = g(r) inside (continuous second derivatives), by elimination from the
  // start.
  std::vector<double> diag(n), upper(n), rhs(n);
  PolyPoints.assign((n - 1) * N, TFPoint{});
  for (int axis = 0; axis < 3; ++axis) {
    auto f = [&](size_t r) { return Coord(Fits[r], axis); };
    if (startGiven) {
      diag[0] = 1, upper[0] = 0, rhs[0] = Coord(begin, axis) * FitLength;
    } else {
      diag[0] = 2, upper[0] = 1, rhs[0] = 3 * (f(1) - f(0)) / h[0];
    }
    for (size_t r = 1; r < n; ++r) {
      double lower, g;  // lower multiplies D(r-1)
      if (r + 1 < n) {
        const double span = t[r + 1] - t[r - 1];
        const double a = h[r] / span, b = h[r - 1] / span;
        g = 3 * ((f(r + 1) - f(r)) * b / h[r] + (f(r) - f(r - 1)) * a / h[r - 1]);
        lower = a;
        diag[r] = 2;
        upper[r] = b;
      } else if (endGiven) {
        lower = 0, diag[r] = 1, upper[r] = 0;
        g = Coord(end, axis) * FitLength;
      } else {
        lower = 1, diag[r] = 2, upper[r] = 0;
        g = 3 * (f(r) - f(r - 1)) / h[r - 1];
      }
      const double w = lower / diag[r - 1];
      diag[r] -= w * upper[r - 1];
      rhs[r] = g - w * rhs[r - 1];
    }
    d[n - 1] = rhs[n - 1] / diag[n - 1];
    for (size_t r = n - 1; r-- > 0;) d[r] = (rhs[r] - upper[r] * d[r + 1]) / diag[r];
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
