// Compact containers that batch many polylines, or the loops of many
// filled polygons, as 32-bit floats for painting.
#pragma once

#include <vector>

#include "import/dwg/model/entity.h"

namespace jv::dwg {

class TcdDXFPolyline;
class TcdCADPolyPolygon;

class TcdFlatEntity : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdFlatEntity)
 public:
  TFRect GetBox() override { return Box; }
  int32_t GetColor() const override { return Color; }
  int PCount() const { return static_cast<int>(Points.size() / 2); }
  TFPoint GetXY(int I) const { return {Points[2 * I], Points[2 * I + 1], 0}; }
  void SetXY(int I, const TFPoint& P) {
    Points[2 * I] = static_cast<float>(P.X);
    Points[2 * I + 1] = static_cast<float>(P.Y);
  }

  TFRect Box = BadRect();
  std::vector<float> Points;  // X, Y, X, Y ...
  std::vector<int32_t> Counts;
  int32_t Color = 0;

 protected:
  void Append(double X, double Y) {
    Points.push_back(static_cast<float>(X));
    Points.push_back(static_cast<float>(Y));
  }
};

// Counts holds the number of points each polyline gave.
class TcdFlatPoly : public TcdFlatEntity {
  JV_CAD_CLASS(TcdFlatPoly)
 public:
  static constexpr int kMaxPoints = 0x4000;

  bool Accepts(const TcdDXFPolyline& Polyline) const;
  void Add(const TcdDXFPolyline& Polyline);
  double GetThickness() const override { return Thickness; }

  float Thickness = 0;
};

// Counts holds, per polygon, its non-empty loop count, each such loop's
// point count, then the polygon's point total.
class TcdFlatHatch : public TcdFlatEntity {
  JV_CAD_CLASS(TcdFlatHatch)
 public:
  static constexpr int kMaxCounts = 4097;

  bool Accepts(const TcdCADPolyPolygon& Polygon) const;
  void Add(const TcdCADPolyPolygon& Polygon);
};

}  // namespace jv::dwg
