// Dash patterns of line types and hatch pattern lines, and the cutting of
// lines, polylines and hatch lines into dashes. Output points come in pairs:
// points 2k and 2k + 1 are the ends of one dash; a dot is two equal points.
#pragma once

#include <stdexcept>
#include <vector>

#include "import/dwg/model/geometry.h"

namespace jv::dwg {

// Receives one polyline in device pixels (Y down).
using TcdPolylineProc = void (*)(void* Data, const TPoint* Points, int Count);

class ELineTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TcdLines {
 public:
  // Beyond this many repeats a line is drawn solid: it bounds the points of
  // one line to a few thousand.
  static constexpr double kMaxRepeats = 1000;

  void AddTick(float Value) { Ticks.push_back(Value); }
  void Clear() { Ticks.clear(); }
  int Count() const { return static_cast<int>(Ticks.size()); }
  float GetTick(int I) const { return Ticks[I]; }
  bool IsSolid() const { return Ticks.size() < 2; }
  void Reset() { Index = 0; }
  void SetScale(double Value);
  double GetScale() const { return Scale; }
  void Assign(const TcdLines& Source);
  void Check();
  void SetPatternLength(float Value) { PatternLength = Value; }
  float GetPatternLength() const { return PatternLength; }

  // Callers test IsSolid first; these throw on a solid pattern or a
  // non-empty output list.
  void Line(const TFPoint& P1, const TFPoint& P2, std::vector<TFPoint>& Out);
  void Poly(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed);
  void Curve(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed);
  void HatchLine(const TFPoint& P1, const TFPoint& P2, const TFPoint& Base,
                 std::vector<TFPoint>& Out);

  static int CDFloor(double X);
  // Draws dash pairs as separate two-point polylines: a dot becomes one
  // pixel long downwards, and a dot on the previous dot is drawn once.
  static void DrawPolyPolyLine(TcdPolylineProc Proc, void* Data, const std::vector<TPoint>& Points);
  // One polyline through the points, consecutive duplicates dropped.
  static void DrawPolyLine(TcdPolylineProc Proc, void* Data, const std::vector<TPoint>& Points);

  std::vector<float> Ticks;
  bool NoCentering = false;

 private:
  void AddLine(const TFPoint& P1, const TFPoint& P2, std::vector<TFPoint>& Out);
  void AddPoly(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed);
  void AddCurve(std::vector<TFPoint>& Points, std::vector<TFPoint>& Out, bool Closed);
  void AddHatchLine(TFPoint P1, TFPoint P2, const TFPoint& Base, std::vector<TFPoint>& Out);
  float SumOfTicks() const;
  bool StartsWithDot() const;
  bool Repeatable(double Length) const;

  double Scale = 1.0;
  int Index = 0;
  float PatternLength = 0;
};

}  // namespace jv::dwg
