#include "import/dwg/model/line_patterns.h"

#include <climits>
#include <cmath>

namespace jv::dwg {

namespace {

constexpr double kEndEpsilon = 1e-6;

TFPoint Lerp(const TFPoint& a, const TFPoint& b, double t) {
  return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t};
}

bool SamePoint(const TFPoint& a, const TFPoint& b) {
  return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

void DropOddPoint(std::vector<TFPoint>& out) {
  if (out.size() % 2 != 0) out.pop_back();
}

// Walk state of one cut: positions where dash ends fall, each with the
// kind of tick whose step ends there (even positions are dashes).
struct Stop {
  double at;
  bool dash_step;
};

}  // namespace

void TcdLines::SetScale(double Value) {
  Scale = std::fabs(Value);
  if (Scale < 1e-6) Scale = 1.0;
}

void TcdLines::Assign(const TcdLines& Source) {
  Scale = Source.Scale;
  Index = Source.Index;
  PatternLength = Source.PatternLength;
  Ticks = Source.Ticks;
}

void TcdLines::Check() {
  for (float t : Ticks)
    if (t != 0) return;
  Ticks.clear();
}

// Values beyond the integer range (and NaN) are held at its ends, so that
// damaged lengths never turn into undefined conversions.
int TcdLines::CDFloor(double X) {
  const double f = std::floor(X);
  if (!(f >= INT_MIN)) return f != f ? 0 : INT_MIN;
  if (f > INT_MAX) return INT_MAX;
  return static_cast<int>(f);
}

void TcdLines::DrawPolyPolyLine(TcdPolylineProc Proc, void* Data, const std::vector<TPoint>& Points) {
  const TPoint* last_dot = nullptr;
  for (size_t i = 0; i + 1 < Points.size(); i += 2) {
    TPoint piece[2] = {Points[i], Points[i + 1]};
    if (piece[0].X == piece[1].X && piece[0].Y == piece[1].Y) {
      if (last_dot && last_dot->X == piece[0].X && last_dot->Y == piece[0].Y) continue;
      last_dot = &Points[i];
      ++piece[1].Y;  // a line of two equal points would draw nothing
    } else {
      last_dot = nullptr;
    }
    Proc(Data, piece, 2);
  }
}

void TcdLines::DrawPolyLine(TcdPolylineProc Proc, void* Data, const std::vector<TPoint>& Points) {
  std::vector<TPoint> line;
  for (const TPoint& p : Points)
    if (line.empty() || line.back().X != p.X || line.back().Y != p.Y) line.push_back(p);
  if (!line.empty()) Proc(Data, line.data(), static_cast<int>(line.size()));
}

float TcdLines::SumOfTicks() const {
  float s = 0;
  for (float t : Ticks) s += std::fabs(t);
  return s;
}

// A pattern is laid only up to the repeat limit; a pattern of no length (or
// of damaged ticks) repeats without limit and is drawn solid as well.
bool TcdLines::Repeatable(double Length) const {
  return std::isfinite(PatternLength) && PatternLength > 0 && Length / PatternLength <= kMaxRepeats;
}

bool TcdLines::StartsWithDot() const {
  return !Ticks.empty() && Ticks[0] == 0 && (Ticks.size() == 1 || Ticks[1] < 0);
}

namespace {

// The centred walk over a length d: the remainder that no whole pattern
// fills is split between a longer first and a longer last dash.
std::vector<Stop> CentredWalk(const std::vector<float>& ticks, double pattern, bool no_centering,
                              double d, int& index) {
  const int count = static_cast<int>(ticks.size());
  const int n = TcdLines::CDFloor(d / pattern);
  double e = no_centering ? ticks[0] : (ticks[0] + (d - n * pattern)) / 2;
  if (n == 0) e = d;
  std::vector<Stop> stops;
  int counter = 0;
  index = -1;
  auto emit = [&](double at, bool dash) {
    stops.push_back({at, dash});
    if (++index >= count) {
      index = 0;
      ++counter;
    }
  };
  double p = 0;
  emit(0, false);
  // Every step but a zero one moves on; this bound only stops a pattern
  // whose end dash is 0 long from circling at the end.
  const long max_steps = static_cast<long>(n + 2) * (count + 1) + 4;
  for (long step = 0; d - p > kEndEpsilon; ++step) {
    const bool dash = index % 2 == 0;
    double add = (step == 0 || counter == n) ? e : std::fabs(ticks[index]);
    if (step >= max_steps || (counter == n && add <= 0)) add = d - p;
    p = std::min(p + add, d);
    emit(p, dash);
  }
  return stops;
}

// A pattern that starts with a dot begins and ends with a dot.
void DotEnds(std::vector<Stop>& stops, int n, double d) {
  if (n < 1 || stops.size() < 4) return;
  stops[1].at = 0;
  stops[stops.size() - 2].at = d;
}

}  // namespace

void TcdLines::AddLine(const TFPoint& P1, const TFPoint& P2, std::vector<TFPoint>& Out) {
  const double d = DistanceF(P1, P2) / Scale;
  PatternLength = SumOfTicks();
  if (d == 0) {
    Out.push_back(P1);
    Out.push_back(P1);
    return;
  }
  if (!Repeatable(d)) {
    Out.push_back(P1);
    Out.push_back(P2);
    return;
  }
  std::vector<Stop> stops = CentredWalk(Ticks, PatternLength, NoCentering, d, Index);
  if (stops.size() % 2 != 0) stops.pop_back();
  if (StartsWithDot()) DotEnds(stops, CDFloor(d / PatternLength), d);
  for (const Stop& s : stops) Out.push_back(Lerp(P1, P2, s.at / d));
}

void TcdLines::AddPoly(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed) {
  if (Points.empty()) return;
  if (Closed) Points.push_back(Points.front());
  for (size_t i = 0; i + 1 < Points.size(); ++i)
    if (i == 0 || !SamePoint(Points[i], Points[i + 1])) AddLine(Points[i], Points[i + 1], Out);
}

void TcdLines::AddCurve(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed) {
  if (Points.empty()) return;
  if (Closed) Points.push_back(Points.front());
  for (size_t i = Points.size() - 1; i > 0; --i)
    if (SamePoint(Points[i], Points[i - 1])) Points.erase(Points.begin() + i);
  if (Points.size() == 1) {
    Out.push_back(Points[0]);
    Out.push_back(Points[0]);
    return;
  }
  PatternLength = SumOfTicks();
  std::vector<double> ends;  // length along the polyline at each vertex
  ends.push_back(0);
  bool too_long = false;
  for (size_t i = 0; i + 1 < Points.size(); ++i) {
    const double l = DistanceF(Points[i], Points[i + 1]) / Scale;
    if (!Repeatable(l)) too_long = true;
    ends.push_back(ends.back() + l);
  }
  if (too_long) {
    for (size_t i = 0; i + 1 < Points.size(); ++i) {
      Out.push_back(Points[i]);
      Out.push_back(Points[i + 1]);
    }
    return;
  }
  const double total = ends.back();
  std::vector<Stop> stops = CentredWalk(Ticks, PatternLength, NoCentering, total, Index);
  if (stops.size() % 2 != 0) stops.pop_back();
  if (StartsWithDot()) DotEnds(stops, CDFloor(total / PatternLength), total);
  size_t seg = 0;
  const size_t last = Points.size() - 2;
  for (const Stop& s : stops) {
    // A dash that runs over a vertex bends there: the vertex ends one piece
    // and starts the next.
    while (seg < last && s.at > ends[seg + 1]) {
      if (s.dash_step) {
        Out.push_back(Points[seg + 1]);
        Out.push_back(Points[seg + 1]);
      }
      ++seg;
    }
    const double len = ends[seg + 1] - ends[seg];
    const double t = len > 0 ? std::min(1.0, std::max(0.0, (s.at - ends[seg]) / len)) : 0;
    Out.push_back(Lerp(Points[seg], Points[seg + 1], t));
  }
  DropOddPoint(Out);
}

void TcdLines::AddHatchLine(TFPoint P1, TFPoint P2, const TFPoint& Base,
                            std::vector<TFPoint>& Out) {
  PatternLength = SumOfTicks();
  const double len2d = std::hypot(P2.X - P1.X, P2.Y - P1.Y);
  const double c = len2d / Scale;
  if (c < 1e-4 || !Repeatable(c)) {
    Out.push_back(P1);
    Out.push_back(c == 0 ? P1 : P2);
    return;
  }
  // The pattern runs towards increasing Y, or increasing X on a level line,
  // so that every segment of one hatch line shares the phase set by Base.
  const bool level = std::fabs(P2.Y - P1.Y) <= 1e-6;
  if (level ? P1.X > P2.X : P1.Y > P2.Y) std::swap(P1, P2);
  const double ux = (P2.X - P1.X) / len2d, uy = (P2.Y - P1.Y) / len2d;
  double s = ((P1.X - Base.X) * ux + (P1.Y - Base.Y) * uy) / Scale;
  if (!std::isfinite(s)) s = 0;  // a damaged base point: the phase starts at P1
  const double pl = PatternLength;
  const int k = s >= 0 ? CDFloor(s / pl) : -(CDFloor(-s / pl) + 1);
  const double q = s - k * pl;  // from the moved base to P1, within one pattern

  const int count = static_cast<int>(Ticks.size());
  int i = 0;
  double sum = std::fabs(Ticks[0]);
  while (!(sum > q || (Ticks[i] == 0 && sum >= q)) && i + 1 < count) {
    ++i;
    sum += std::fabs(Ticks[i]);
  }
  auto at = [&](double dist) {
    const double t = dist / c;
    return TFPoint{P1.X + (P2.X - P1.X) * t, P1.Y + (P2.Y - P1.Y) * t, 0};
  };
  if (Ticks[i] >= 0) Out.push_back(P1);
  double pos = sum - q;
  if (pos >= c - kEndEpsilon) {
    if (Ticks[i] >= 0) Out.push_back(P2);
    return;
  }
  // Each round passes one tick; the pattern fits at most kMaxRepeats + 2
  // times over the segment.
  const long max_rounds = static_cast<long>((kMaxRepeats + 2) * count);
  for (long round = 0;; ++round) {
    if (round > max_rounds) {
      DropOddPoint(Out);
      return;
    }
    const int j = (i + 1) % count;
    const bool change = Ticks[i] == 0 || Ticks[j] == 0 || (Ticks[i] > 0) != (Ticks[j] > 0);
    if (change) Out.push_back(at(pos));
    i = j;
    pos += std::fabs(Ticks[i]);
    if (pos >= c - kEndEpsilon) {
      if (Ticks[i] >= 0) Out.push_back(P2);
      return;
    }
  }
}

void TcdLines::Line(const TFPoint& P1, const TFPoint& P2, std::vector<TFPoint>& Out) {
  if (Ticks.size() <= 1) throw ELineTypeError("TcdLines.Line: FTicks.Count <= 1");
  if (!Out.empty()) throw ELineTypeError("TcdLines.Line: DottedSingPts.Count > 0");
  Reset();
  AddLine(P1, P2, Out);
}

void TcdLines::Poly(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed) {
  if (Ticks.size() <= 1) throw ELineTypeError("TcdLines.Poly: FTicks.Count <= 1");
  if (!Out.empty()) throw ELineTypeError("TcdLines.Poly: DottedSingPts.Count > 0");
  Reset();
  AddPoly(Points, Out, Closed);
}

void TcdLines::Curve(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed) {
  if (Ticks.size() <= 1) throw ELineTypeError("TcdLines.Curve: FTicks.Count <= 1");
  if (!Out.empty()) throw ELineTypeError("TcdLines.Curve: DottedSingPts.Count > 0");
  Reset();
  AddCurve(Points, Out, Closed);
}

void TcdLines::HatchLine(const TFPoint& P1, const TFPoint& P2, const TFPoint& Base,
                         std::vector<TFPoint>& Out) {
  if (Ticks.size() <= 1) throw ELineTypeError("TcdLines.Line: FTicks.Count <= 1");
  if (!Out.empty()) throw ELineTypeError("TcdLines.Line: DottedSingPts.Count > 0");
  Reset();
  AddHatchLine(P1, P2, Base, Out);
}

}  // namespace jv::dwg
