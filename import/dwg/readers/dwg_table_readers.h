#pragma once
// Readers of the non-graphical DWG objects the model keeps: block headers,
// layers, line types, text styles, viewport table entries, layouts, image
// definitions and the draw-order table.

#include <cstdint>
#include <memory>
#include <string>

#include "import/dwg/model/groups.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dwg_object.h"

namespace jv::dwg {

// The name and flags every table entry starts with.
struct TdwgTableEntry {
  std::string name;
  std::uint8_t flags = 0;  // 64 referenced, 16 externally dependent
};
TdwgTableEntry ReadTableCommon(TdwgObject& Object, TdwgBits& Bits);

class TdwgBlock : public TdwgObject {
 public:
  explicit TdwgBlock(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFBlock>()) : TdwgObject(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource& Reader) override;
  void ReadData(TdwgBits& Bits) override;
};

class TdwgLayer : public TdwgObject {
 public:
  explicit TdwgLayer(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFLayer>()) : TdwgObject(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource& Reader) override;
  void ReadData(TdwgBits& Bits) override;
  void References(TdwgObjectSource& Reader) override;

  std::int32_t lineTypeHandle = 0;
  std::int32_t color = 0;
};

class TdwgStyle : public TdwgEntity {
 public:
  explicit TdwgStyle(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFStyle>()) : TdwgEntity(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource& Reader) override;
  void ReadData(TdwgBits& Bits) override;
  // The first string of the extended data is the TrueType face name.
  void ReadXData(TdwgBits& Bits, std::uint64_t Start, std::uint64_t End) override;
};

class TdwgLType : public TdwgObject {
 public:
  explicit TdwgLType(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFLineType>()) : TdwgObject(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource& Reader) override;
  void ReadData(TdwgBits& Bits) override;
};

// Only the active entry is read; its view goes to the converter and the
// entry itself is dropped.
class TdwgVPort : public TdwgObject {
 public:
  explicit TdwgVPort(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFVport>()) : TdwgObject(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource& Reader) override;
  void ReadData(TdwgBits& Bits) override;

  std::string name;
  float twistAngle = 0;  // degrees
  int circleZoom = 0;
  TFPoint viewDirection{0, 0, 1};
};

// Layouts, image definitions and the draw-order table have no owner: the
// file reader has the converter load them.
class TdwgLayout : public TdwgEntity {
 public:
  explicit TdwgLayout(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFLayout>()) : TdwgEntity(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource&) override { return nullptr; }
  void ReadData(TdwgBits& Bits) override;
  void References(TdwgObjectSource& Reader) override;

  int paperUnits = 0;
  std::int32_t blockHandle = 0;
};

class TdwgImageDef : public TdwgEntity {
 public:
  explicit TdwgImageDef(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFImageDef>()) : TdwgEntity(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource&) override { return nullptr; }
  void ReadData(TdwgBits& Bits) override;
};

class TdwgSortEntsTable : public TdwgObject {
 public:
  explicit TdwgSortEntsTable(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFSortEntsTable>())
      : TdwgObject(std::move(E)) {}
  TcdDXFEntity* GetOwner(TdwgObjectSource&) override { return nullptr; }
  void ReadData(TdwgBits& Bits) override;
};

}  // namespace jv::dwg
