/*
 * Turns a DWG type number into a fresh reader object through a constant table of maker functions,
 * and into an entity kind's name through a switch. NewObject goes through MakeObject, which checks
 * the number, looks up the maker and runs it; only after that does the converter hear of the
 * entity. The table is built at compile time and never changes, so look-ups share no mutable
 * state. The table and the switch are separate lists: an entity type added to the table also needs
 * its name in the switch, or it is reported as "?".
 */
#include "import/dwg/readers/dwg_class_table.h"

#include <array>

#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dwg_entity_readers.h"
#include "import/dwg/readers/dwg_table_readers.h"

namespace jv::dwg {

namespace {

using Maker = std::unique_ptr<TdwgObject> (*)();

template <class R> std::unique_ptr<TdwgObject> Make() { return std::make_unique<R>(); }

// Slots not assigned here stay null, which is how MakeObject tells that a type is not read; type 4
// is one. The array has one slot more than the last type number, so the number itself is the
// index.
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
  // The range test has to come before the look-up: -1 or 83 would index outside the table.
  if (Type < 0 || Type > kDwgLastType || !kReaders[Type]) return nullptr;
  if (!FromClassMap && (Type == 54 || Type == 55)) return nullptr;
  return kReaders[Type]();
}

const char* DwgEntityKind(int Type) {
  switch (Type) {
    case 1: return "TEXT";
    case 2: return "ATTRIB";
    case 3: return "ATTDEF";
    case 7: case 8: return "INSERT";  // an insert array is an INSERT with rows and columns
    case 10: case 11: case 12: case 13: case 14: return "VERTEX";
    case 15: case 16: case 29: case 30: return "POLYLINE";
    case 17: return "ARC";
    case 18: return "CIRCLE";
    case 19: return "LINE";
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: return "DIMENSION";
    case 27: return "POINT";
    case 28: return "3DFACE";
    case 31: return "SOLID";
    // Types 31 and 32 share a reader class but not a name.
    case 32: return "TRACE";
    case 34: return "VIEWPORT";
    case 35: return "ELLIPSE";
    case 36: return "SPLINE";
    case 37: return "REGION";
    case 38: return "3DSOLID";
    case 39: return "BODY";
    case 44: return "MTEXT";
    case 45: return "LEADER";
    case 54: return "IMAGE";
    case 74: return "OLE2FRAME";
    case 77: return "LWPOLYLINE";
    case 78: return "HATCH";
    default: return "?";
  }
}

std::unique_ptr<TdwgObject> NewObject(int Type, bool FromClassMap, TcdDXFConverter& Converter) {
  std::unique_ptr<TdwgObject> object = MakeObject(Type, FromClassMap);
  // The handler gets a bare pointer; the entity stays with the object returned. A type that is not
  // read fires nothing.
  if (object && Converter.OnCreate) Converter.OnCreate.Code(Converter.OnCreate.Data, object->entity.get());
  return object;
}

}  // namespace jv::dwg
