/*
 * Settles table records after their fields are read and gives entities their draw-order handles.
 * Loaded adjusts each record in place; for the sort table it also hands the object to the
 * converter, and ReplaceHandle then looks entities up in its two lists.
 */
#include "import/dwg/model/table_items.h"

#include <algorithm>
#include <climits>

#include "import/dwg/model/converter.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

std::string TcdDXFPenTableItem::EntName() const {
  return Name.empty() ? TcdDXFPenEntity::EntName() : Name;
}

void TcdDXFLineType::Loaded(TcdDXFConverter* Converter) {
  if (jv::AsciiEqualNoCase(Name, "CONTINUOUS")) Lines.Clear();
}

void TcdDXFLayer::Loaded(TcdDXFConverter* Converter) {
  if (Pen.Color < 0) {
    // INT_MIN cannot be negated in an int, so it falls back to clByLayer; -3 gives the colour of
    // 3.
    Pen.Color = Pen.Color == INT_MIN ? clByLayer : TcdDXFConverter::IntToColor(-Pen.Color);
    Visible = 0;
  }
  if (Handle == -1 && Converter && Converter->Sections[csLayers])
    Handle = Converter->Sections[csLayers]->GetCount();
}

void TcdDXFSortEntsTable::Loaded(TcdDXFConverter* Converter) {
  // Resetting the owner to the pointer it already holds would delete this table while it loads.
  if (Converter && Converter->SortEntsTable.get() != this) Converter->SortEntsTable.reset(this);
  TcdDXFObjectEntity::Loaded(Converter);
}

bool TcdDXFSortEntsTable::ReplaceHandle(TcdDXFEntity* Entity) const {
  if (!Entity) return false;
  const auto it = std::find(EntityHandles.begin(), EntityHandles.end(), Entity->GetHandle());
  const size_t i = static_cast<size_t>(it - EntityHandles.begin());
  // The lists pair by position; an entry past the end of SortHandles counts as unlisted and leaves
  // the entity unchanged.
  if (it == EntityHandles.end() || i >= SortHandles.size()) return false;
  Entity->SetHandle(SortHandles[i]);
  return true;
}

}  // namespace jv::dwg
