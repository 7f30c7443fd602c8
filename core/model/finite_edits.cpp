#include "core/model/finite_edits.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace jv {
namespace {

bool Valid(const Drawing& d, int index) { return index >= 0 && static_cast<std::size_t>(index) < d.Elements.size(); }

void Erase(Drawing& d, int index, ElementPainter* painter) {
  if (painter) painter->DrawElement(d, index, kEraseColour);
  d.Elements[index].OnScreen = 0;
}

// A curve block or hatch list the edit made is named by nothing once the
// edit is taken back; its numbers go with it.
void EmptyBlockMadeSince(Drawing& d, const tgDrawBase& e, const StoreMark& mark) {
  const int32_t index = e.Int(0);  // the curve block and the hatch list lead the area alike
  const auto madeSince = [index](std::size_t size, std::size_t before) {
    return index >= 0 && static_cast<std::size_t>(index) >= before && static_cast<std::size_t>(index) < size;
  };
  if (e.Type == kCurve && madeSince(d.CurvePoints.size(), mark.curves)) d.CurvePoints[index].P.assign({});
  if (e.Type == kHatch && madeSince(d.Hatches.size(), mark.hatches)) tgP2Array().swap(d.Hatches[index]);
}

// A new element taken back stays a deleted slot (commands may still hold
// its index), holding nothing: no undo or redo step brings it back.
void Blank(Drawing& d, int index, const StoreMark& mark, ElementPainter* painter) {
  Erase(d, index, painter);
  tgDrawBase& e = d.Elements[index];
  EmptyBlockMadeSince(d, e, mark);
  e.Geometry = {};
  e.Text1 = e.Text2 = e.Text3 = -1;
  e.Deleted = 1;
  e.Trapped = e.WorkMark = 0;
}

bool Drawn(const Drawing& d, const tgDrawBase& e, const EditCheck& check) {
  return e.Deleted || !check.drawnFinite || check.drawnFinite(d, e);
}

// The first record since the mark of each element from before the edit:
// the element as it was.
std::vector<const tgUndo*> FirstRecords(const Drawing& d, const EditMark& mark) {
  std::vector<const tgUndo*> first;
  for (std::size_t k = mark.undoRecords; k < d.UndoList.size(); ++k) {
    const tgUndo& r = d.UndoList[k];
    if (Valid(d, r.ElementIndex) && static_cast<std::size_t>(r.ElementIndex) < mark.stores.elements)
      first.push_back(&r);
  }
  // Plain iterators: clang's ranges over this standard library do not take
  // a subrange here.
  const auto byIndex = [](const tgUndo* a, const tgUndo* b) { return a->ElementIndex < b->ElementIndex; };
  const auto sameIndex = [](const tgUndo* a, const tgUndo* b) { return a->ElementIndex == b->ElementIndex; };
  std::stable_sort(first.begin(), first.end(), byIndex);
  first.erase(std::unique(first.begin(), first.end(), sameIndex), first.end());
  return first;
}

tgDrawBase Before(const tgUndo& r) {
  tgDrawBase e = r.Image;
  // A deletion may be recorded after its flag was set; the element was
  // live before it.
  if (r.UndoKind == kUndoDeleted || r.UndoKind == kUndoManyDeleted) e.Deleted = 0;
  return e;
}

}  // namespace

EditMark MarkEdit(const Drawing& d) {
  return {d.Serial, MarkStores(d), d.UndoList.size(), d.UndoList.empty() ? tgUndo{} : d.UndoList.back(),
          d.UndoGroup, d.Modified};
}

std::size_t TakeBackNonFiniteEdit(Drawing& d, const EditMark& mark, const EditCheck& check) {
  const std::size_t made = mark.stores.elements;
  if (d.Serial != mark.drawing || d.Elements.size() < made) return 0;
  const int first = static_cast<int>(made), end = static_cast<int>(d.Elements.size());
  const bool historyGrew = d.UndoList.size() >= mark.undoRecords && d.UndoGroup >= mark.undoGroup &&
                           (mark.undoRecords == 0 || d.UndoList[mark.undoRecords - 1] == mark.lastRecord);
  const auto madeFinite = [&](int i) { return IsFiniteElement(d, d.Elements[i]) && Drawn(d, d.Elements[i], check); };

  if (!historyGrew) {
    std::vector<int> gone;
    for (int i = first; i < end; ++i)
      if (!IsFiniteElement(d, d.Elements[i])) gone.push_back(i);
    for (const int i : gone) Blank(d, i, mark.stores, check.painter);
    std::erase_if(d.UndoList, [&](const tgUndo& r) { return std::ranges::binary_search(gone, r.ElementIndex); });
    return gone.size();
  }

  std::size_t notFinite = 0;
  for (int i = first; i < end; ++i)
    if (!madeFinite(i)) ++notFinite;
  const std::vector<const tgUndo*> changed = FirstRecords(d, mark);
  for (const tgUndo* r : changed) {
    const tgDrawBase& e = d.Elements[r->ElementIndex];
    if (!IsFiniteElement(d, e) || (!Drawn(d, e, check) && Drawn(d, Before(*r), check))) ++notFinite;
  }
  // A value measured past the doubles belongs to an element made, which
  // may count already for its figures.
  notFinite = std::max(notFinite, check.valuesPastTheDoubles);
  if (notFinite == 0) return 0;

  std::vector<std::pair<int, tgDrawBase>> before;
  before.reserve(changed.size());
  for (const tgUndo* r : changed) before.emplace_back(r->ElementIndex, Before(*r));
  for (auto& [i, image] : before) {
    Erase(d, i, check.painter);
    EmptyBlockMadeSince(d, d.Elements[i], mark.stores);
    d.Elements[i] = image;
  }
  for (int i = first; i < end; ++i) Blank(d, i, mark.stores, check.painter);
  d.UndoList.resize(mark.undoRecords);
  d.UndoGroup = mark.undoGroup;
  d.Modified = mark.modified;
  if (check.painter) {
    for (const auto& [i, image] : before) {
      tgDrawBase& e = d.Elements[i];
      e.OnScreen = !e.Deleted && check.painter->DrawElement(d, i, e.Color) ? 1 : 0;
    }
  }
  return notFinite;
}

}  // namespace jv
