#pragma once
// The object types the DWG reader turns into model entities (the published
// type numbers 0-82, with the class-map types 54, 55, 58, 74, 77, 78 and 82
// among them).

#include <memory>

#include "import/dwg/readers/dwg_object.h"

namespace jv::dwg {

class TcdDXFConverter;

inline constexpr int kDwgLastType = 82;
// The types read as a layout, an image definition and a draw-order table
// (class-map types).
inline constexpr int kDwgLayoutType = 82;
inline constexpr int kDwgImageDefType = 55;
inline constexpr int kDwgSortEntsType = 58;

// The reader object with its new model entity for an object of the type,
// or nil for a type that is not read. Types 54 and 55 stand for IMAGE and
// IMAGEDEF only when they come from the class map. The converter's OnCreate
// event is fired with the new entity.
std::unique_ptr<TdwgObject> NewObject(int Type, bool FromClassMap, TcdDXFConverter& Converter);
// NewObject without the event, for any thread.
std::unique_ptr<TdwgObject> MakeObject(int Type, bool FromClassMap);
// The name a DXF file gives an entity of a type read here (class-map types
// by the type they stand for), by which a user knows what was left out;
// "?" for any other type.
const char* DwgEntityKind(int Type);

}  // namespace jv::dwg
