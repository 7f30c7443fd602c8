// Containers of the CAD model: groups, tables, sections and blocks. Each
// owns its children in the order they were added.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import/dwg/model/entity.h"

namespace jv::dwg {

class TcdDXFViewport;
class TcdDXFXref;

class TcdDXFGroup : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFGroup)
 public:
  TFRect GetBox() override { return Box; }
  int GetCount() const override { return static_cast<int>(Entities.size()); }
  TcdDXFEntity* GetEntity(int Index) const override;
  // Box := union of the boxes of the children whose own visibility is set.
  void Loaded(TcdDXFConverter* Converter) override;
  virtual void Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data);

  TFRect Box = BadRect();
  std::vector<std::unique_ptr<TcdDXFEntity>> Entities;
  int32_t ViewportCounter = -1;
  TcdDXFViewport* MainViewport = nullptr;

 protected:
  // ID 0 always goes to the viewport with the lowest handle.
  void NumberViewport(TcdDXFViewport* Viewport);
};

class TcdDXFTable : public TcdDXFGroup {
  JV_CAD_CLASS(TcdDXFTable)
 public:
  std::string EntName() const override;
  bool GetComplex() const override { return true; }
  bool AddEntity(std::unique_ptr<TcdDXFEntity>& Child) override;

  std::string Name;
};

class TcdDXFSection : public TcdDXFTable {
  JV_CAD_CLASS(TcdDXFSection)
 public:
  // Layouts and sort tables are accepted but not listed: the converter
  // keeps those itself.
  bool AddEntity(std::unique_ptr<TcdDXFEntity>& Child) override;
  void Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;
  void Loaded(TcdDXFConverter* Converter) override;
};

class TcdDXFBlock : public TcdDXFGroup {
  JV_CAD_CLASS(TcdDXFBlock)
 public:
  static constexpr uint8_t kExternalReference = 4;
  static constexpr uint8_t kResolvedReference = 32;

  std::string EntName() const override;
  bool GetComplex() const override { return true; }
  bool AddEntity(std::unique_ptr<TcdDXFEntity>& Child) override;
  // Takes the child out; the caller owns it unless FreeIt.
  bool DeleteEntity(TcdDXFEntity* Entity, bool FreeIt);
  // Attaches a referenced drawing, then computes the box; the block stays
  // unloaded while a child insert waits for its own block.
  void Loaded(TcdDXFConverter* Converter) override;
  void ApplyBox();
  // True while Loaded runs: an insert of the block met on the way is
  // cyclic and left unloaded.
  bool BeingLoaded() const { return loading_; }

  // Set by a reader while it reads the block's entities. As a DXF block,
  // which no insert finds before it is read whole, the block loads only
  // then: an insert of it met meanwhile (blocks that insert each other)
  // waits for it, and entities read after that insert are still taken.
  bool BeingRead = false;

  uint8_t Flags = 0;
  int32_t PendingIndex = -1;
  int32_t AddCount = 0;  // refused children count as well
  uint8_t IsLoaded = 0;
  std::string Name;
  TFPoint BasePoint;
  std::string OwnerID;
  uint8_t IsPaperSpace = 0;
  TcdDXFXref* Xref = nullptr;  // owned through Entities
  std::string XrefPath;

 private:
  bool loading_ = false;
};

class TcdDXFPenLine;
class TcdLines;

// A solid model carried as ACIS SAT text; Loaded builds the wireframe of
// its edges as children (lines, ellipses, splines), which the walk visits
// in place of the body.
class TcdDXFACISEntity : public TcdDXFGroup {
  JV_CAD_CLASS(TcdDXFACISEntity)
 public:
  TcdDXFACISEntity();
  ~TcdDXFACISEntity() override;

  int32_t GetColor() const override;
  void SetColor(int32_t Value) override;
  TFPoint GetExtrusion() const;
  TcdLines* GetLines() const;
  double GetLineTypeScale() const override;
  void SetLineTypeScale(double Value) override;
  void SetLType(TcdDXFLineType* Value) override;
  // The pen line holds the layer: the body takes it from there when loaded.
  void SetLayer(TcdDXFLayer* Value) override;
  void AssignEntity(TcdDXFEntity* Source) override;
  // A text that cannot be parsed leaves the body without children.
  void Loaded(TcdDXFConverter* Converter) override;
  // A body without edges (its text unreadable) is handed on itself, so that
  // the walk can tell it gave nothing.
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override {
    if (Entities.empty())
      TcdDXFEntity::Invoke(Converter, Proc, Data);
    else
      Iterate(Converter, Proc, Data);
  }

  uint8_t WeightsFlag = 1;
  // Pen, line type, scale, layer, handle, space and extrusion as read.
  std::unique_ptr<TcdDXFPenLine> PenLine;
  // Every byte XOR 0x5F gives the SAT text.
  std::string SATText;
  bool TextSource = false;  // the text came as SAT, not converted from SAB
};

class TcdDXFRegion : public TcdDXFACISEntity {
  JV_CAD_CLASS(TcdDXFRegion)
};

class TcdDXF3dSolid : public TcdDXFACISEntity {
  JV_CAD_CLASS(TcdDXF3dSolid)
};

class TcdDXFBody : public TcdDXFACISEntity {
  JV_CAD_CLASS(TcdDXFBody)
};

}  // namespace jv::dwg
