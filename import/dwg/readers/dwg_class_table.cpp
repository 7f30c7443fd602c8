#include "import/dwg/readers/dwg_class_table.h"

#include <array>

#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dwg_entity_readers.h"
#include "import/dwg/readers/dwg_table_readers.h"

namespace jv::dwg {

namespace {

using Maker = std::unique_ptr<TdwgObject> (*)();

template <class R> std::unique_ptr<TdwgObject> Make() { return std::make_unique<R>(); }

constexpr std::array<Maker, kDwgLastType + 1> BuildTable() {
  std::array<Maker, kDwgLastType + 1> t{};
  t[1] = Make<TdwgText>;
  t[2] = Make<TdwgAttrib>;
  t[3] = Make<TdwgAttdef>;
  t[7] = Make<TdwgInsert>;
  t[8] = Make<TdwgMInsert>;
  t[10] = Make<TdwgVertex2D>;
  t[11] = t[12] = t[13] = Make<TdwgVertex>;
  t[14] = Make<TdwgVertexFace>;
  t[15] = Make<TdwgPolyline>;
  t[16] = Make<TdwgPolyline3D>;
  t[17] = Make<TdwgArc>;
  t[18] = Make<TdwgCircle>;
  t[19] = Make<TdwgLine>;
  t[20] = Make<TdwgDimOrdinate>;
  t[21] = Make<TdwgDimLinear>;
  t[22] = Make<TdwgDimAligned>;
  t[23] = Make<TdwgDimAngular3P>;
  t[24] = Make<TdwgDimAngular2L>;
  t[25] = t[26] = Make<TdwgDimRadius>;
  t[27] = Make<TdwgPoint>;
  t[28] = Make<Tdwg3DFace>;
  t[29] = Make<TdwgPFace>;
  t[30] = Make<TdwgMesh>;
  t[31] = t[32] = Make<TdwgSolid>;
  t[34] = Make<TdwgViewport>;
  t[35] = Make<TdwgEllipse>;
  t[36] = Make<TdwgSpline>;
  t[37] = Make<TdwgRegion>;
  t[38] = Make<Tdwg3dSolid>;
  t[39] = Make<TdwgBody>;
  t[44] = Make<TdwgMText>;
  t[45] = Make<TdwgLeader>;
  t[49] = Make<TdwgBlock>;
  t[51] = Make<TdwgLayer>;
  t[53] = Make<TdwgStyle>;
  t[54] = Make<TdwgImageEnt>;
  t[55] = Make<TdwgImageDef>;
  t[57] = Make<TdwgLType>;
  t[58] = Make<TdwgSortEntsTable>;
  t[65] = Make<TdwgVPort>;
  t[74] = Make<TdwgOLE2Frame>;
  t[77] = Make<TdwgLWPline>;
  t[78] = Make<TdwgHatch>;
  t[kDwgLayoutType] = Make<TdwgLayout>;
  return t;
}

constexpr std::array<Maker, kDwgLastType + 1> kReaders = BuildTable();

}  // namespace

std::unique_ptr<TdwgObject> MakeObject(int Type, bool FromClassMap) {
  if (Type < 0 || Type > kDwgLastType || !kReaders[Type]) return nullptr;
  if (!FromClassMap && (Type == 54 || Type == 55)) return nullptr;
  return kReaders[Type]();
}

std::unique_ptr<TdwgObject> NewObject(int Type, bool FromClassMap, TcdDXFConverter& Converter) {
  std::unique_ptr<TdwgObject> object = MakeObject(Type, FromClassMap);
  if (object && Converter.OnCreate) Converter.OnCreate.Code(Converter.OnCreate.Data, object->entity.get());
  return object;
}

}  // namespace jv::dwg
