// Filled and hatched areas: point loops, loops of boundary edges in an
// object coordinate system, and hatches that fill them with pattern lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/model/entity.h"
#include "import/dwg/model/hatch_boundaries.h"
#include "import/dwg/model/line_patterns.h"
#include "platform/memory/copy_budget.h"

namespace jv::dwg {

class TcdCADPolyPolygon : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdCADPolyPolygon)
 public:
  using Loop = std::vector<TF2DPoint>;

  TFRect GetBox() override { return Box; }
  int32_t GetColor() const override { return Color; }
  void SetColor(int32_t Value) override { Color = Value; }
  void AssignEntity(TcdDXFEntity* Source) override;
  // Makes the loops, the box and the fill.
  void Loaded(TcdDXFConverter* Converter) override;

  virtual void CalcFMatrix() {}
  virtual void ClearBoundaryData() {}
  // A loop of two distinct points is closed back to its first.
  virtual void CloseBoundary();
  virtual void FBoxTransformation(TcdDXFConverter* Converter) {}
  virtual void MakeBorderPolylines(TcdDXFConverter* Converter) {}
  virtual void ParseLines() {}

  TFRect Box = BadRect();
  std::vector<Loop> Boundaries;
  int32_t Color = clByLayer;
};

class TcdCADGradientPolygon : public TcdCADPolyPolygon {
  JV_CAD_CLASS(TcdCADGradientPolygon)
 public:
  void AssignEntity(TcdDXFEntity* Source) override;

  int32_t FillValue = 0;
  std::string GradientName;
};

class TcdCADCurvePolygon : public TcdCADGradientPolygon {
  JV_CAD_CLASS(TcdCADCurvePolygon)
 public:
  TcdCADCurvePolygon() { FillValue = -1; }
  void AssignEntity(TcdDXFEntity* Source) override;
  void CalcFMatrix() override;
  void ClearBoundaryData() override { BoundaryData.reset(); }
  void FBoxTransformation(TcdDXFConverter* Converter) override;
  // Chains each boundary's edges into loops of points.
  void MakeBorderPolylines(TcdDXFConverter* Converter) override;
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;
  bool IsInvoke(TcdDXFConverter* Converter) override;
  bool GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) override;
  bool HasOwnPlane() const { return IsExtruded(Extrusion) || IsNonZero(Offset); }

  std::unique_ptr<std::vector<std::unique_ptr<Tcd2DBoundaryList>>> BoundaryData;
  TFPoint Offset;
  TFPoint Extrusion{0, 0, 1};
  TFMatrix4x3 OCSMatrix = IdentityMat();
  std::unique_ptr<TFMatrix4x3> SavedMatrix;

 private:
  // Runs Step with the walk matrix replaced by SavedMatrix.
  template <class Step> auto WithSavedMatrix(TcdDXFConverter* Converter, Step step);
};

struct TcdPatternLine {
  double Angle = 0;  // degrees
  TFPoint BasePoint;
  TFPoint Offset;
  std::unique_ptr<TcdLines> Lines;  // the dashes; nil or solid draws lines whole
  uint8_t IsDash = 0;
};

class TcdCADHatch : public TcdCADCurvePolygon {
  JV_CAD_CLASS(TcdCADHatch)
 public:
  // One read fills its hatches with at most this many segments, the
  // elements its copies of blocks may make: a file's tiny pattern spacing
  // over a large area would otherwise exhaust memory or never end. A hatch
  // past it gets the segments that fit, and the read says so.
  static constexpr size_t kMaxFillSegments = static_cast<size_t>(jv::CopyBudget::kBound.elements);
  // Lines tried that give nothing count too, so that a spacing below the
  // precision of the coordinates ends as well.
  static constexpr size_t kMaxPatternLines = 10 * kMaxFillSegments;

  TcdCADHatch() = default;
  void AssignEntity(TcdDXFEntity* Source) override;
  void ParseLines() override;
  void SetFLines(const TcdLines& Source);

  std::string PatternName;
  std::vector<std::unique_ptr<TcdPatternLine>> PatternLines;
  uint8_t SweepCode = 0;  // 2 level, 3 upright, 4 rising, 5 falling lines
  std::unique_ptr<TcdLines> FLines;
  std::vector<TFPoint> FillSegments;  // pairs of segment ends
  int32_t Index = -1;
  TFPoint PointValue1;
  int32_t CountValue = 0;
  int32_t PatternLineCount = 0;
  TFPoint PointValue2;

 private:
  // What the fill may still add: segments in all, and lines to try.
  struct Room {
    size_t segments = 0, lines = 0;
  };
  // Adds the inside parts of the family of one pattern line; false when
  // the room ran out before the family did.
  bool ParsePatternLine(const TcdPatternLine& Line, Room& Left);

  // The segments and lines this hatch's fill took from its read, given
  // back when it is filled again.
  int64_t taken_segments_ = 0, taken_tried_ = 0;
};

class TcdDXFGradient : public TcdCADCurvePolygon {
  JV_CAD_CLASS(TcdDXFGradient)
 public:
  std::vector<int32_t> Colors;
  std::vector<double> Values;
  double Shift = -1;
};

struct TcdHatchEdge {
  TF2DPoint A, B;
};

// The crossings of the line through Base along the unit Direction with the
// edges, as distances along the line in increasing order: 1-2, 3-4 and so
// on bound the inside parts (even-odd). A vertex on the line counts once
// when its two edges lie on opposite sides, not at all otherwise.
void ParseLinesHatch(const std::vector<TcdHatchEdge>& Edges, const TF2DPoint& Base,
                     const TF2DPoint& Direction, std::vector<double>& Out);

}  // namespace jv::dwg
