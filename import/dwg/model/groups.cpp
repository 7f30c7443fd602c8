/*
 * Keeps the child entities of groups, tables, sections and blocks, numbers their viewports and
 * walks them with a callback. AddEntity moves a child out of the caller's pointer only when it
 * stores it; otherwise the caller still owns it, whatever the result. Boxes are gathered in
 * Loaded, so a nested group must be loaded before its parent reads its box.
 */
#include "import/dwg/model/groups.h"

#include <utility>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/model/table_items.h"

namespace jv::dwg {

// The pointer is borrowed; the group keeps ownership.
TcdDXFEntity* TcdDXFGroup::GetEntity(int Index) const {
  if (Index < 0 || Index >= GetCount()) return nullptr;
  return Entities[Index].get();
}

void TcdDXFGroup::Loaded(TcdDXFConverter* Converter) {
  // Starting from the empty box makes a repeated call recompute it; without visible children it
  // stays bad.
  Box = BadRect();
  for (const auto& child : Entities)
    if (child->GetVisibility()) UnionFRect(Box, child->GetBox());
}

// Children are walked in the group's space and keep their own afterwards.
void TcdDXFGroup::Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  const int32_t current = Converter ? Converter->CurrentPaperSpace : 0;
  if (PaperSpace != current) return;
  for (const auto& child : Entities) {
    TcdDXFEntity* e = child.get();
    // The child's own space is captured here, before the next line overwrites it.
    OnScopeExit restore([e, own = e->GetPaperSpace()] { e->SetPaperSpace(own); });
    e->SetPaperSpace(PaperSpace);
    e->Invoke(Converter, Proc, Data);
  }
}

// Handles 30, 10, 20 in that order end with IDs 1, 0, 2: the second viewport swaps its new ID with
// the first, and the third keeps its own.
void TcdDXFGroup::NumberViewport(TcdDXFViewport* Viewport) {
  Viewport->ID = ++ViewportCounter;
  if (!MainViewport) {
    MainViewport = Viewport;
  } else if (Viewport->GetHandle() < MainViewport->GetHandle()) {
    std::swap(Viewport->ID, MainViewport->ID);
    MainViewport = Viewport;
  }
}

std::string TcdDXFTable::EntName() const { return Name.empty() ? TcdDXFGroup::EntName() : Name; }

bool TcdDXFTable::AddEntity(std::unique_ptr<TcdDXFEntity>& Child) {
  if (!Child || As<TcdDXFSeqend>(Child.get())) return false;
  if (auto* vp = As<TcdDXFViewport>(Child.get())) NumberViewport(vp);
  Entities.push_back(std::move(Child));
  return true;
}

bool TcdDXFSection::AddEntity(std::unique_ptr<TcdDXFEntity>& Child) {
  if (As<TcdDXFLayout>(Child.get()) || As<TcdDXFSortEntsTable>(Child.get())) return true;
  return TcdDXFTable::AddEntity(Child);
}

// Unlike a group, a section walks only the children of the current space
// and leaves their space as it is.
void TcdDXFSection::Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  const int32_t current = Converter ? Converter->CurrentPaperSpace : 0;
  // Entities added during the walk are not visited.
  const size_t count = Entities.size();
  // Indexes are used because the callback may grow the vector and invalidate iterators; the second
  // bound covers a list that shrank.
  for (size_t i = 0; i < count && i < Entities.size(); ++i)
    if (Entities[i]->GetPaperSpace() == current) Entities[i]->Invoke(Converter, Proc, Data);
}

void TcdDXFSection::Loaded(TcdDXFConverter* Converter) {
  TcdDXFTable::Loaded(Converter);
  if (Converter && Name == "HEADER") Converter->HeaderEnd = SrcEnd;
}

std::string TcdDXFBlock::EntName() const { return Name.empty() ? TcdDXFGroup::EntName() : Name; }

bool TcdDXFBlock::AddEntity(std::unique_ptr<TcdDXFEntity>& Child) {
  ++AddCount;
  if (!Child) return false;
  if (auto* vp = As<TcdDXFViewport>(Child.get())) {
    NumberViewport(vp);
    vp->Owner = this;
  }
  // Once loaded, the block takes no more children.
  if (IsLoaded || As<TcdDXFSeqend>(Child.get())) return false;
  Entities.push_back(std::move(Child));
  return true;
}

}  // namespace jv::dwg
