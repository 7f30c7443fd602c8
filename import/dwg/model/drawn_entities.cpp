/*
 * Decides which children polylines and inserts take in, and hands out an insert's attributes by
 * index, null when out of range; a child of another class is refused and stays in the caller's
 * pointer.
 */
#include "import/dwg/model/drawn_entities.h"

#include "import/dwg/model/table_items.h"

namespace jv::dwg {

bool TcdDXFPolyline::AddEntity(std::unique_ptr<TcdDXFEntity>& Child) {
  if (!IsExactly<TcdDXFVertex>(Child.get())) return false;
  Vertexes.push_back(std::move(Child));
  return true;
}

TcdDXFLeader::TcdDXFLeader() : ArrowInsert(std::make_unique<TcdDXFInsert>()) {}
TcdDXFLeader::~TcdDXFLeader() = default;

TcdDXFEntity* TcdDXFInsert::GetEntity(int Index) const {
  if (Index < 0 || Index >= GetCount()) return nullptr;
  return Attribs[Index].get();
}

bool TcdDXFInsert::AddEntity(std::unique_ptr<TcdDXFEntity>& Child) {
  if (!IsExactly<TcdDXFAttrib>(Child.get())) return false;
  Attribs.push_back(std::move(Child));
  return true;
}

}  // namespace jv::dwg
