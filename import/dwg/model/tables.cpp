// Table entities draw through an insert of the block that holds their cells.
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

TcdDXFAcadTable::TcdDXFAcadTable() = default;
TcdDXFAcadTable::~TcdDXFAcadTable() = default;

// The first block whose name equals BlockName wins and the scan ends there. When none matches,
// TableInsert stays as it was, and without one GetBox falls back to the base entity's box.
void TcdDXFAcadTable::DoInsert(TcdDXFConverter* Converter) {
  if (!Converter) return;
  TcdDXFTable* blocks = Converter->GetSection(csBlocks);
  for (int i = 0; i < blocks->GetCount(); ++i) {
    auto* block = As<TcdDXFBlock>(blocks->GetEntity(i));
    if (!block || block->Name != BlockName) continue;
    TableInsert = std::make_unique<TcdDXFInsert>();
    TableInsert->Block = block;
    TableInsert->Point = InsertPoint;
    // The callback gets the insert with its block and point already set, but before Loads has run
    // on it.
    if (Converter->OnCreate) Converter->OnCreate.Code(Converter->OnCreate.Data, TableInsert.get());
    Converter->Loads(TableInsert.get());
    return;
  }
}

void TcdDXFAcadTable::Loaded(TcdDXFConverter* Converter) {
  DoInsert(Converter);
  TcdDXFObjectEntity::Loaded(Converter);
}

TFRect TcdDXFAcadTable::GetBox() {
  return TableInsert ? TableInsert->GetBox() : TcdDXFObjectEntity::GetBox();
}

void TcdDXFAcadTable::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  TcdDXFObjectEntity::Invoke(Converter, Proc, Data);
  // The base call comes first, then the expansion of the insert; with a null Converter only the
  // base call is made.
  if (TableInsert && Converter) InvokeExpanded(*TableInsert, Converter, Proc, Data);
}

}  // namespace jv::dwg
