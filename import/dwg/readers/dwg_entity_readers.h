#pragma once
// Readers of the graphical DWG entities, one class per entity type; each
// makes its model entity and reads the type's own fields after the common
// entity data.

#include <cstdint>
#include <memory>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/readers/dwg_object.h"
#include "import/dwg/readers/dwg_polyline.h"

namespace jv::dwg {

class TdwgLine : public TdwgEntity {
 public:
  explicit TdwgLine(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFLine>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgPoint : public TdwgEntity {
 public:
  explicit TdwgPoint(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFPoint>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgCircle : public TdwgEntity {
 public:
  explicit TdwgCircle(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFCircle>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgArc : public TdwgCircle {
 public:
  explicit TdwgArc(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFArc>()) : TdwgCircle(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgEllipse : public TdwgEntity {
 public:
  explicit TdwgEllipse(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFEllipse>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgSolid : public TdwgEntity {
 public:
  explicit TdwgSolid(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFSolid>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class Tdwg3DFace : public TdwgEntity {
 public:
  explicit Tdwg3DFace(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXF3dFace>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgText : public TdwgEntity {
 public:
  explicit TdwgText(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFText>()) : TdwgEntity(std::move(E)) {}
  void ReadData(TdwgBits& Bits) override;
  void ReadEntData(TdwgBits& Bits) override;
  void References(TdwgObjectSource& Reader) override;

  std::int32_t styleHandle = 0;
};

class TdwgAttrib : public TdwgText {
 public:
  explicit TdwgAttrib(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFAttrib>()) : TdwgText(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgAttdef : public TdwgText {
 public:
  explicit TdwgAttdef(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFAttdef>()) : TdwgText(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgInsert : public TdwgEntity {
 public:
  explicit TdwgInsert(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFInsert>()) : TdwgEntity(std::move(E)) {}
  void ReadData(TdwgBits& Bits) override;
  void ReadEntData(TdwgBits& Bits) override;
  void References(TdwgObjectSource& Reader) override;

  bool hasAttribs = false;
  std::int32_t blockHandle = 0;
};

class TdwgMInsert : public TdwgInsert {
 public:
  using TdwgInsert::TdwgInsert;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgDimension : public TdwgInsert {
 public:
  explicit TdwgDimension(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFDimension>())
      : TdwgInsert(std::move(E)) {}
  void ReadData(TdwgBits& Bits) override;
  void ReadEntData(TdwgBits& Bits) override;
  // A dimension whose block is missing waits for the extents, which build
  // one from its points.
  void References(TdwgObjectSource& Reader) override;
};

class TdwgDimOrdinate : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgDimLinear : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgDimAligned : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgDimAngular3P : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgDimAngular2L : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgDimRadius : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgVertex : public TdwgEntity {
 public:
  explicit TdwgVertex(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFVertex>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgVertex2D : public TdwgVertex {
 public:
  using TdwgVertex::TdwgVertex;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgVertexFace : public TdwgVertex {
 public:
  using TdwgVertex::TdwgVertex;
  void ReadEntData(TdwgBits& Bits) override;
};

// Every polyline kind lists its vertices as owned objects.
class TdwgPolyline : public TdwgEntity {
 public:
  explicit TdwgPolyline(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDWGPolyline>())
      : TdwgEntity(std::move(E)) {}
  void ReadData(TdwgBits& Bits) override;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgPolyline3D : public TdwgPolyline {
 public:
  using TdwgPolyline::TdwgPolyline;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgMesh : public TdwgPolyline {
 public:
  using TdwgPolyline::TdwgPolyline;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgPFace : public TdwgPolyline {
 public:
  using TdwgPolyline::TdwgPolyline;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgMText : public TdwgEntity {
 public:
  explicit TdwgMText(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFMText>()) : TdwgEntity(std::move(E)) {}
  void ReadData(TdwgBits& Bits) override;
  void ReadEntData(TdwgBits& Bits) override;
  void References(TdwgObjectSource& Reader) override;

  std::int32_t styleHandle = 0;
};

class TdwgLWPline : public TdwgEntity {
 public:
  explicit TdwgLWPline(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDWGPolyline>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgSpline : public TdwgEntity {
 public:
  explicit TdwgSpline(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFSpline>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgLeader : public TdwgEntity {
 public:
  explicit TdwgLeader(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFLeader>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
  void ReadXData(TdwgBits& Bits, std::uint64_t Start, std::uint64_t End) override;
  void References(TdwgObjectSource& Reader) override;

  std::int32_t annotationHandle = 0;
};

// A solid fill makes the entity a curve polygon in place of the hatch.
class TdwgHatch : public TdwgEntity {
 public:
  explicit TdwgHatch(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdCADHatch>()) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;

 private:
  // False when the reading ends with the gradient fields.
  bool ReadGradient(TdwgBits& Bits);
  // True when a path asked for the pixel size.
  bool ReadPaths(TdwgBits& Bits);
  void ReadPatternLines(TdwgBits& Bits);
};

class TdwgViewport : public TdwgEntity {
 public:
  explicit TdwgViewport(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFViewport>())
      : TdwgEntity(std::move(E)) {}
  void ReadData(TdwgBits& Bits) override;
  void ReadEntData(TdwgBits& Bits) override;
  void ReadXData(TdwgBits& Bits, std::uint64_t Start, std::uint64_t End) override;
  void References(TdwgObjectSource& Reader) override;

  int targets = 0;  // points met in the extended data
  int reals = 0;    // reals met in the extended data
  std::int32_t frozenCount = 0;
  std::int32_t headerHandle = 0;
};

class TdwgImageEnt : public TdwgEntity {
 public:
  explicit TdwgImageEnt(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFImageEnt>())
      : TdwgEntity(std::move(E)) {}
  void ReadData(TdwgBits& Bits) override;
  void ReadEntData(TdwgBits& Bits) override;
};

class TdwgOLE2Frame : public TdwgEntity {
 public:
  explicit TdwgOLE2Frame(std::unique_ptr<TcdDXFEntity> E = std::make_unique<TcdDXFOle2Frame>())
      : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
};

// 3DSOLID and BODY: the ACIS data becomes the body's SAT text. The layer
// and line-type handles after it are used only when the reader found
// where they start; otherwise the body keeps the drawing's defaults.
class TdwgACISEntity : public TdwgEntity {
 public:
  explicit TdwgACISEntity(std::unique_ptr<TcdDXFEntity> E) : TdwgEntity(std::move(E)) {}
  void ReadEntData(TdwgBits& Bits) override;
  void References(TdwgObjectSource& Reader) override;

  bool handlesFound = false;    // where the handles start is known: by the size or the mark
  bool handlesTrusted = false;  // the layer and line type are used
};

class Tdwg3dSolid : public TdwgACISEntity {
 public:
  Tdwg3dSolid() : TdwgACISEntity(std::make_unique<TcdDXF3dSolid>()) {}
};

class TdwgBody : public TdwgACISEntity {
 public:
  TdwgBody() : TdwgACISEntity(std::make_unique<TcdDXFBody>()) {}
};

// A REGION whose handles were found takes its layer and line type.
class TdwgRegion : public TdwgACISEntity {
 public:
  TdwgRegion() : TdwgACISEntity(std::make_unique<TcdDXFRegion>()) {}
  void ReadEntData(TdwgBits& Bits) override;
};

}  // namespace jv::dwg
