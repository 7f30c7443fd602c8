// Named table items of the CAD model: line types, layers, block records,
// dimension and text styles, and the draw-order table.
#pragma once

#include <string>
#include <vector>

#include "import/dwg/model/entity.h"
#include "import/dwg/model/line_patterns.h"

namespace jv::dwg {

class TcdDXFPenTableItem : public TcdDXFPenEntity {
  JV_CAD_CLASS(TcdDXFPenTableItem)
 public:
  std::string EntName() const override;

  std::string Name;
};

class TcdDXFLineType : public TcdDXFPenTableItem {
  JV_CAD_CLASS(TcdDXFLineType)
 public:
  // "CONTINUOUS" is solid whatever ticks a file gave it.
  void Loaded(TcdDXFConverter* Converter) override;

  TcdLines Lines;
};

class TcdDXFLayer : public TcdDXFPenTableItem {
  JV_CAD_CLASS(TcdDXFLayer)
 public:
  static constexpr uint8_t kFrozen = 1;

  TcdDXFLayer() { Pen.Color = clByLayer; }
  bool GetVisible() const override { return Visible != 0; }
  void SetVisible(bool Value) override { Visible = Value ? 1 : 0; }
  bool GetFrozen() const { return (Flags & kFrozen) != 0; }
  void SetFrozen(bool Value) { Flags = static_cast<uint8_t>((Value ? 1 : 0) | (Flags & ~kFrozen)); }
  // A layer that is off comes with its colour index negated: it gets the
  // colour of the positive index and is switched off.
  void Loaded(TcdDXFConverter* Converter) override;

  uint8_t Flags = 0;
  uint8_t ViewFrozen = 0;
  TcdLines* Lines = nullptr;  // a line type's pattern, not owned
  uint8_t Plottable = 1;
  uint8_t Used = 0;
  uint8_t Visible = 1;
};

class TcdDXFBlockRecord : public TcdDXFPenTableItem {
  JV_CAD_CLASS(TcdDXFBlockRecord)
};

class TcdDXFDimensionStyle : public TcdDXFPenTableItem {
  JV_CAD_CLASS(TcdDXFDimensionStyle)
 public:
  TcdDXFDimensionStyle() { Name = "STANDARD"; }
  // Name and sizes from Source; false for nil.
  bool Assign(const TcdDXFDimensionStyle* Source);

  double ArrowSize = 0.18;
  double ExtLineExt = 0.18;
  double ExtLineOffset = 0.0625;
  double TextGap = 0.0625;
  double TextHeight = 0.18;
  double Spare = 0.18;  // carried along, read by nothing
};

class TcdDXFStyle : public TcdDXFPenTableItem {
  JV_CAD_CLASS(TcdDXFStyle)
 public:
  TcdDXFStyle() { Name = "STANDARD"; }
  // Registers the style with the SHX fonts and derives the face name.
  void Loaded(TcdDXFConverter* Converter) override;
  bool GetBackward() const { return (Generation & 2) != 0; }
  bool GetUpsideDown() const { return (Generation & 4) != 0; }

  std::string BigFont;
  uint8_t Flags = 0;  // 4: vertical text
  std::string FontName;
  float LastHeight = 2.5f;
  float Oblique = 0;
  std::string PrimaryFont = "txt";
  uint8_t Generation = 0;
  float WidthFactor = 1;
};

class TcdDXFSortEntsTable : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFSortEntsTable)
 public:
  // The converter keeps one sort table and owns it from here on: the table
  // must have been released by whoever created it. An earlier table is
  // freed.
  void Loaded(TcdDXFConverter* Converter) override;
  // Gives the entity the sort handle that stands for it; false when the
  // table does not list it.
  bool ReplaceHandle(TcdDXFEntity* Entity) const;

  std::vector<int32_t> SortHandles;
  std::vector<int32_t> EntityHandles;
};

}  // namespace jv::dwg
