// The edges of a hatch boundary: lines, circular and elliptic arcs,
// polylines and splines in the hatch's plane, each sampled into 2-D points
// by Loaded, and the boundary paths that list them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "import/dwg/model/geometry.h"

namespace jv::dwg {

// The defaults describe an edge without points: a count of 0 and code 255, which is none of the
// codes listed here. Loaded fills the points, GetCount and GetPoints read them, and ClearPoints
// drops them. Create is the one pure virtual and pairs with Assign, so that an edge can be copied
// through a base reference.
class Tcd2DCurve {
 public:
  // The hatch edge codes of the files.
  static constexpr uint8_t kPolyline = 0, kLine = 1, kArc = 2, kEllipse = 3, kSpline = 4;

  virtual ~Tcd2DCurve() = default;
  virtual int GetCount() const { return 0; }
  virtual TF2DPoint GetEndPoint() const { return {}; }
  virtual uint8_t GetEdgeType() const { return 255; }
  virtual TF2DPoint GetPoints(int Index) const { return {}; }
  virtual TF2DPoint GetStartPoint() const { return {}; }
  virtual void Assign(const Tcd2DCurve& Source) {}
  virtual void ClearPoints() {}
  virtual void Loaded() {}
  // Gives an empty edge of the same concrete class, owned by the caller; Assign then fills it, as
  // CopyOf in hatches.cpp does.
  virtual std::unique_ptr<Tcd2DCurve> Create() const = 0;
};

class Tcd2DLine : public Tcd2DCurve {
 public:
  // A line needs no sampling: its two ends are its points, so the base's empty Loaded and
  // ClearPoints serve it and the count holds at any time.
  int GetCount() const override { return 2; }
  TF2DPoint GetEndPoint() const override { return EndPoint; }
  uint8_t GetEdgeType() const override { return kLine; }
  TF2DPoint GetPoints(int Index) const override { return Index == 0 ? StartPoint : EndPoint; }
  TF2DPoint GetStartPoint() const override { return StartPoint; }
  void SetStartPoint(const TF2DPoint& P) { StartPoint = P; }
  void SetEndPoint(const TF2DPoint& P) { EndPoint = P; }
  void Assign(const Tcd2DCurve& Source) override;
  std::unique_ptr<Tcd2DCurve> Create() const override { return std::make_unique<Tcd2DLine>(); }

  TF2DPoint EndPoint;
  TF2DPoint StartPoint;
};

class Tcd2DArc : public Tcd2DCurve {
 public:
  static constexpr int kPointCount = 47;
  static constexpr uint8_t kCounterClockWise = 1;
  static constexpr uint8_t kAngleInParam = 2;

  // The count is 47 even while Points is null; PointAt then answers default points, so Loaded has
  // to run before the samples mean anything.
  int GetCount() const override { return kPointCount; }
  // Both ends are read from the samples, here index 46, so an arc can be chained by its ends only
  // between Loaded and ClearPoints.
  TF2DPoint GetEndPoint() const override { return PointAt(kPointCount - 1); }
  uint8_t GetEdgeType() const override { return kArc; }
  TF2DPoint GetPoints(int Index) const override { return PointAt(Index); }
  TF2DPoint GetStartPoint() const override { return PointAt(0); }
  void Assign(const Tcd2DCurve& Source) override;
  void ClearPoints() override { Points.reset(); }
  // 47 points from the start angle to the end angle, counter-clockwise.
  void Loaded() override;
  std::unique_ptr<Tcd2DCurve> Create() const override { return std::make_unique<Tcd2DArc>(); }
  bool GetCounterClockWise() const { return (ArcFlags & kCounterClockWise) != 0; }
  void SetCounterClockWise(bool V) {
    // The bit is cleared first and then set again if wanted, which leaves the other flag alone:
    // flags 3 with V false become 2.
    ArcFlags = static_cast<uint8_t>((ArcFlags & ~kCounterClockWise) | (V ? kCounterClockWise : 0));
  }
  virtual double GetParamByAngle(double Angle) const { return Angle; }
  virtual void Params(double& RX, double& RY, double& C, double& S) const;

  TF2DPoint Center;
  double EndAngle = 0;  // degrees
  uint8_t ArcFlags = 0;
  std::unique_ptr<std::vector<TF2DPoint>> Points;
  double Radius = 0;  // for an ellipse the minor-to-major ratio
  double StartAngle = 0;

 private:
  TF2DPoint PointAt(int Index) const {
    return Points && Index >= 0 && Index < static_cast<int>(Points->size()) ? (*Points)[Index] : TF2DPoint{};
  }
};

class Tcd2DEllipse : public Tcd2DArc {
 public:
  // Replaces the base's zero flags, so a new ellipse starts with kAngleInParam set and
  // kCounterClockWise clear.
  Tcd2DEllipse() { ArcFlags = kAngleInParam; }
  uint8_t GetEdgeType() const override { return kEllipse; }
  void Assign(const Tcd2DCurve& Source) override;
  std::unique_ptr<Tcd2DCurve> Create() const override { return std::make_unique<Tcd2DEllipse>(); }
  bool GetIsAngleInParam() const { return (ArcFlags & kAngleInParam) != 0; }
  void SetIsAngleInParam(bool V) {
    ArcFlags = static_cast<uint8_t>((ArcFlags & ~kAngleInParam) | (V ? kAngleInParam : 0));
  }
  // A true angle becomes the ellipse parameter that points at it.
  double GetParamByAngle(double Angle) const override;
  void Params(double& RX, double& RY, double& C, double& S) const override;

  TF2DPoint MajorAxis;
};

class Tcd2DPolyline : public Tcd2DCurve {
 public:
  static constexpr uint8_t kClosed = 1, kHasBulge = 2;

  // Counts sampled points, not vertices: 0 until Loaded, and more than Vertexes holds once a bulge
  // adds arc points.
  int GetCount() const override { return Points ? static_cast<int>(Points->size()) : 0; }
  // The ends come from Vertexes, so unlike an arc's they are known without sampling and survive
  // ClearPoints.
  TF2DPoint GetEndPoint() const override { return Vertexes.empty() ? TF2DPoint{} : Vertexes.back(); }
  uint8_t GetEdgeType() const override { return kPolyline; }
  TF2DPoint GetPoints(int Index) const override {
    return Index >= 0 && Index < GetCount() ? (*Points)[Index] : TF2DPoint{};
  }
  TF2DPoint GetStartPoint() const override { return Vertexes.empty() ? TF2DPoint{} : Vertexes.front(); }
  void Assign(const Tcd2DCurve& Source) override;
  void ClearPoints() override { Points.reset(); }
  // The vertices, with 47 arc points after each vertex that has a bulge.
  void Loaded() override;
  std::unique_ptr<Tcd2DCurve> Create() const override { return std::make_unique<Tcd2DPolyline>(); }
  void AddVertex(const TF2DPoint& P) { Vertexes.push_back(P); }
  // The bulge of the vertex added last.
  void AddBulge(float B);
  float GetBulges(int Index) const {
    // Without a bulge list, or past its end, a vertex reads as bulge 0, a straight segment.
    return Bulges && Index >= 0 && Index < static_cast<int>(Bulges->size()) ? (*Bulges)[Index] : 0.0f;
  }
  void SetBulges(int Index, float B) {
    // Changes an existing entry; a missing list or an index outside it drops the value, and the
    // list does not grow.
    if (Bulges && Index >= 0 && Index < static_cast<int>(Bulges->size())) (*Bulges)[Index] = B;
  }
  bool GetClosed() const { return (PolyFlags & kClosed) != 0; }
  void SetClosed(bool V) { PolyFlags = static_cast<uint8_t>((PolyFlags & ~kClosed) | (V ? kClosed : 0)); }
  bool GetHasBulge() const { return (PolyFlags & kHasBulge) != 0; }
  void SetHasBulge(bool V) { PolyFlags = static_cast<uint8_t>((PolyFlags & ~kHasBulge) | (V ? kHasBulge : 0)); }
  // The pointer leads into Vertexes, so the next AddVertex may leave it dangling; null when there
  // is no vertex.
  const TF2DPoint* GetLastVertex() const { return Vertexes.empty() ? nullptr : &Vertexes.back(); }

  std::unique_ptr<std::vector<float>> Bulges;
  std::unique_ptr<std::vector<TF2DPoint>> Points;
  uint8_t PolyFlags = 0;
  std::vector<TF2DPoint> Vertexes;
};

class Tcd2DSpline : public Tcd2DCurve {
 public:
  int GetCount() const override { return Points ? static_cast<int>(Points->size()) : 0; }
  // The ends are sampled points, not controls, so before Loaded both are default points.
  TF2DPoint GetEndPoint() const override { return GetCount() ? Points->back() : TF2DPoint{}; }
  uint8_t GetEdgeType() const override { return kSpline; }
  TF2DPoint GetPoints(int Index) const override {
    return Index >= 0 && Index < GetCount() ? (*Points)[Index] : TF2DPoint{};
  }
  TF2DPoint GetStartPoint() const override { return GetCount() ? Points->front() : TF2DPoint{}; }
  void Assign(const Tcd2DCurve& Source) override;
  void ClearPoints() override { Points.reset(); }
  // The B-spline of its degree; without knots, on clamped uniform ones.
  void Loaded() override;
  std::unique_ptr<Tcd2DCurve> Create() const override { return std::make_unique<Tcd2DSpline>(); }
  void AddControl(const TF2DPoint& P) { Controls.push_back(P); }
  void AddKnot(float V) { Knots.push_back(V); }
  float GetKnots(int Index) const {
    return Index >= 0 && Index < static_cast<int>(Knots.size()) ? Knots[Index] : 0.0f;
  }
  // The last control point, which need not lie where the sampled curve ends. Another AddControl
  // may invalidate the pointer.
  const TF2DPoint* GetLastVertex() const { return Controls.empty() ? nullptr : &Controls.back(); }

  std::vector<TF2DPoint> Controls;
  std::vector<float> Knots;
  int CurveDegree = 3;
  std::unique_ptr<std::vector<TF2DPoint>> Points;
};

// One boundary path: its edges and the path-type flags of the file.
class Tcd2DBoundaryList {
 public:
  // MakeBorderPolylines skips a path with this bit, so it gives no loop.
  static constexpr uint8_t kTextBox = 8;

  bool GetIsTextBox() const { return (PathFlags & kTextBox) != 0; }

  // Entries may be null. MakeBorderPolylines drops those, reorders the rest into a chain and may
  // move part of them to a new path, so the file's order may be lost after loading.
  std::vector<std::unique_ptr<Tcd2DCurve>> Edges;
  uint8_t PathFlags = 0;
};

}  // namespace jv::dwg
