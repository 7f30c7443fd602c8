#include "import/dwg/model/table_items.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "import/dwg/model/converter.h"

namespace jv::dwg {

std::string TcdDXFPenTableItem::EntName() const {
  return Name.empty() ? TcdDXFPenEntity::EntName() : Name;
}

void TcdDXFLineType::Loaded(TcdDXFConverter* Converter) {
  std::string upper = Name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "CONTINUOUS") Lines.Clear();
}

void TcdDXFLayer::Loaded(TcdDXFConverter* Converter) {
  if (Pen.Color < 0) {
    Pen.Color = Pen.Color == INT_MIN ? clByLayer : TcdDXFConverter::IntToColor(-Pen.Color);
    Visible = 0;
  }
  if (Handle == -1 && Converter && Converter->Sections[csLayers])
    Handle = Converter->Sections[csLayers]->GetCount();
}

void TcdDXFSortEntsTable::Loaded(TcdDXFConverter* Converter) {
  if (Converter && Converter->SortEntsTable.get() != this) Converter->SortEntsTable.reset(this);
  TcdDXFObjectEntity::Loaded(Converter);
}

bool TcdDXFSortEntsTable::ReplaceHandle(TcdDXFEntity* Entity) const {
  if (!Entity) return false;
  const auto it = std::find(EntityHandles.begin(), EntityHandles.end(), Entity->GetHandle());
  const size_t i = static_cast<size_t>(it - EntityHandles.begin());
  if (it == EntityHandles.end() || i >= SortHandles.size()) return false;
  Entity->SetHandle(SortHandles[i]);
  return true;
}

}  // namespace jv::dwg
