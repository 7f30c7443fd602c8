// Extents of the layouts, the draw order of the entities section and the
// reload of curves when their sampling changes.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/scope_exit.h"

namespace jv::dwg {

namespace {

bool LayerShows(const TcdDXFLayer* L) { return L->GetVisible() && !L->GetFrozen(); }

// An insert on a layer that is only switched off still counts when its
// block holds something on a shown layer.
bool BlockShowsSomething(const TcdDXFInsert* Insert) {
  if (!Insert->Block) return false;
  for (const auto& e : Insert->Block->Entities) {
    const TcdDXFLayer* l = e->GetLayer();
    if (l && l->GetVisible() && !l->ViewFrozen && !l->GetFrozen()) return true;
  }
  return false;
}

// The section's children as plain pointers for sorting; Restore puts them
// back in the new order.
std::vector<TcdDXFEntity*> TakeAll(TcdDXFTable* Section) {
  std::vector<TcdDXFEntity*> out;
  out.reserve(Section->Entities.size());
  for (auto& e : Section->Entities) out.push_back(e.release());
  Section->Entities.clear();
  return out;
}

void Restore(TcdDXFTable* Section, const std::vector<TcdDXFEntity*>& Order) {
  Section->Entities.reserve(Order.size());
  for (TcdDXFEntity* e : Order) Section->Entities.emplace_back(e);
}

int CompareHandles(TcdDXFEntity* const& A, TcdDXFEntity* const& B) {
  const int32_t a = A->GetHandle(), b = B->GetHandle();
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

bool TcdDXFConverter::CountsForExtents(TcdDXFEntity* Entity) const {
  if (!Entity->GetOnDraw() || As<TcdDXFPoint>(Entity) || !Entity->GetVisibility()) return false;
  const TcdDXFLayer* layer = Entity->GetLayer();
  if (As<TcdDXFViewport>(Entity) || !layer || LayerShows(layer)) return true;
  auto* insert = As<TcdDXFInsert>(Entity);
  return insert && !layer->GetFrozen() && BlockShowsSomething(insert);
}

void TcdDXFConverter::DoExtents() {
  GetViewTwistMatrix(ViewDirection, ViewTwistMatrix, ViewTwist);
  InExtents = 1;
  OnScopeExit done([this] { InExtents = 0; });
  for (auto& e : Sections[csEntities]->Entities) {
    const int32_t space = e->GetPaperSpace();
    if (space < 0 || space >= GetLayoutsCount()) continue;
    if (!CountsForExtents(e.get())) {
      // A dimension whose block is missing gets its block here all the
      // same: an import takes the entities of layers switched off.
      if (As<TcdDXFDimension>(e.get())) e->GetBox();
      continue;
    }
    UnionFRect(Layouts[space]->Box, e->GetBox());
  }
  for (auto& layout : Layouts) layout->DoClip();
  if (Layouts.size() > 1) CleaningLayouts(IsBadRect(Layouts[1]->GetBox()));
}

void TcdDXFConverter::SortEntities() {
  TcdDXFTable* section = Sections[csEntities];
  if (!SortEntsTable || section->Entities.size() <= 1) {
    SortEntitiesInZDepth();
    return;
  }
  int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
  auto take = [&](int64_t h) {
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  };
  for (int32_t h : SortEntsTable->EntityHandles) take(h);
  for (int32_t h : SortEntsTable->SortHandles) take(h);
  for (auto& e : section->Entities) take(e->GetHandle());
  const int64_t range = hi - lo + 1;
  if (range >= 1 && range < kMaxSortSlots)
    SortBySlots(lo);
  else
    SortByRewrittenHandles();
}

// Each entity sits in the slot of its handle; a pair moves the entity of
// its entity handle to the slot of its sort handle, behind what is there.
// The order is that of the slots, and inside a slot that of arrival. This
// is the fallback's order without touching a handle; entities that share
// a handle all stay in the list.
void TcdDXFConverter::SortBySlots(int64_t Smallest) {
  TcdDXFTable* section = Sections[csEntities];
  struct Key {
    int64_t slot;
    size_t arrival;  // 0 for the slot's first occupants
  };
  std::vector<TcdDXFEntity*> order = TakeAll(section);
  std::unordered_map<TcdDXFEntity*, Key> keys;
  std::unordered_map<int64_t, TcdDXFEntity*> by_handle;
  keys.reserve(order.size());
  by_handle.reserve(order.size());
  for (TcdDXFEntity* e : order) {
    keys[e] = {e->GetHandle() - Smallest, 0};
    by_handle[e->GetHandle()] = e;
  }
  const auto& ents = SortEntsTable->EntityHandles;
  const auto& sorts = SortEntsTable->SortHandles;
  for (size_t i = 0; i < ents.size() && i < sorts.size(); ++i) {
    if (ents[i] == 0) continue;
    const auto it = by_handle.find(ents[i]);
    if (it == by_handle.end()) continue;
    keys[it->second] = {sorts[i] - Smallest, i + 1};
  }
  std::stable_sort(order.begin(), order.end(), [&](TcdDXFEntity* a, TcdDXFEntity* b) {
    const Key& ka = keys[a];
    const Key& kb = keys[b];
    return ka.slot != kb.slot ? ka.slot < kb.slot : ka.arrival < kb.arrival;
  });
  Restore(section, order);
}

void TcdDXFConverter::SortByRewrittenHandles() {
  TcdDXFTable* section = Sections[csEntities];
  std::vector<TcdDXFEntity*> order = TakeAll(section);
  OnScopeExit back([&] { Restore(section, order); });
  const int last = static_cast<int>(order.size()) - 1;
  SortList(order, CompareHandles, 0, last);
  // The look-up runs over the handles as they were sorted, not as the
  // rewriting leaves them.
  std::vector<int32_t> sorted;
  sorted.reserve(order.size());
  for (TcdDXFEntity* e : order) sorted.push_back(e->GetHandle());
  const auto& ents = SortEntsTable->EntityHandles;
  const auto& sorts = SortEntsTable->SortHandles;
  for (size_t i = 0; i < ents.size() && i < sorts.size(); ++i) {
    int index = 0;
    auto cmp = [](const int32_t& a, const int32_t& b) { return a < b ? -1 : (a > b ? 1 : 0); };
    if (BinSearch(sorted, cmp, index, ents[i])) order[index]->SetHandle(sorts[i]);
  }
  SortList(order, CompareHandles, 0, last);
}

void TcdDXFConverter::SortEntitiesInZDepth() {
  TcdDXFTable* section = Sections[csEntities];
  if (section->Entities.size() < 2) return;
  struct Depth {
    double z;  // Z1 + Z2
    TcdDXFEntity* e;
  };
  std::vector<Depth> items;
  items.reserve(section->Entities.size());
  for (auto& e : section->Entities) {
    const TFRect b = e->GetBox();
    items.push_back({b.Z1 + b.Z2, e.get()});
  }
  if (std::all_of(items.begin(), items.end(), [&](const Depth& d) { return d.z == items[0].z; }))
    return;
  SortList(
      items,
      [](const Depth& a, const Depth& b) {
        const double d = a.z - b.z;
        return d > 1e-6 ? 1 : (d < -1e-6 ? -1 : 0);
      },
      0, static_cast<int>(items.size()) - 1);
  for (size_t i = 0; i < items.size(); ++i) section->Entities[i].release();
  for (size_t i = 0; i < items.size(); ++i) section->Entities[i].reset(items[i].e);
}

void TcdDXFConverter::SetNumberOfPartsInCircle(int N) {
  if (N == NumberOfPartsInCircle) return;
  NumberOfPartsInCircle = N <= 1 ? kDefaultPartsInCircle : N;
  ReloadAll(true);
}

void TcdDXFConverter::SetNumberOfPartsInSpline(int N) {
  if (N == NumberOfPartsInSpline) return;
  NumberOfPartsInSpline = N <= 1 ? kDefaultPartsInSpline : N;
  ReloadAll(false);
}

void TcdDXFConverter::ReloadAll(bool Circles) {
  auto reload = [&](TcdDXFEntity* e) {
    if (Circles ? As<TcdDXFPolyline>(e) != nullptr : As<TcdDXFSpline>(e) != nullptr) e->Loaded(this);
  };
  for (auto& e : Sections[csEntities]->Entities) reload(e.get());
  for (auto& b : Sections[csBlocks]->Entities)
    if (auto* block = As<TcdDXFBlock>(b.get()))
      for (auto& e : block->Entities) reload(e.get());
}

}  // namespace jv::dwg
