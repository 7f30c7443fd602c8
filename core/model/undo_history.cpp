#include "core/model/undo_history.h"

#include "core/model/store_growth.h"

namespace jv {
namespace {

bool Append(std::vector<tgUndo>& list, int32_t group, int kind, int index, const tgDrawBase& image) {
  if (list.size() == list.capacity()) list.reserve(GrownCapacity(list.capacity(), kUndoGrowth));
  if (index == -1) return false;
  list.push_back({group, static_cast<uint8_t>(kind), index, image});
  return true;
}

bool ValidIndex(const Drawing& d, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < d.Elements.size();
}

void Paint(ElementPainter* p, Drawing& d, int index, bool erase) {
  if (!p) return;
  tgDrawBase& e = d.Elements[index];
  e.OnScreen = p->DrawElement(d, index, erase ? kEraseColour : e.Color) ? 1 : 0;
}

int FindFirstOfGroup(const std::vector<tgUndo>& list, int32_t group) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Group == group) return static_cast<int>(i);
  return -1;
}

// Which way a history step runs: undo takes from the undo list and records
// on the redo list, redo the other way round.
struct Direction {
  std::vector<tgUndo>& from;
  int32_t& fromGroup;
  int32_t& toGroup;
  bool (*record)(Drawing&, int, int);
};

// Acts on one record: 0 deletes, 1 undeletes, 2 swaps in the saved image;
// records the opposite on the other list. Returns whether that record was made.
bool Apply(Drawing& d, const tgUndo& r, const Direction& dir, ElementPainter* painter, bool many) {
  const int index = r.ElementIndex;
  if (!ValidIndex(d, index)) return false;  // a record from before a shrink cannot be applied
  const int base = many ? r.UndoKind - 10 : r.UndoKind;
  bool recorded = false;
  switch (base) {
    case kUndoAdded:
      d.Elements[index].Deleted = 1;
      Paint(painter, d, index, true);
      recorded = dir.record(d, many ? kUndoManyDeleted : kUndoDeleted, index);
      break;
    case kUndoDeleted:
      d.Elements[index].Deleted = 0;
      Paint(painter, d, index, false);
      recorded = dir.record(d, many ? kUndoManyAdded : kUndoAdded, index);
      break;
    case kUndoChanged:
      recorded = dir.record(d, many ? kUndoManyChanged : kUndoChanged, index);
      Paint(painter, d, index, true);
      d.Elements[index] = r.Image;
      Paint(painter, d, index, false);
      break;
    default:
      break;
  }
  return recorded;
}

HistoryStep Step(Drawing& d, const Direction& dir, ElementPainter* painter) {
  if (dir.fromGroup <= 0) return HistoryStep::Beep;
  const int first = FindFirstOfGroup(dir.from, dir.fromGroup - 1);
  if (first < 0) return HistoryStep::NotFound;
  const int kind = dir.from[first].UndoKind;
  if (kind >= kUndoManyAdded && kind <= kUndoManyChanged) {
    // Every record from the one found to the end belongs to the last group;
    // they are handled in order and the list is cut back to the first.
    const std::vector<tgUndo> records(dir.from.begin() + first, dir.from.end());
    dir.from.resize(first);
    bool any = false;
    for (const tgUndo& r : records) any = Apply(d, r, dir, painter, true) || any;
    --dir.fromGroup;
    if (any) ++dir.toGroup;
  } else {
    const tgUndo r = dir.from[first];
    dir.from.pop_back();
    --dir.fromGroup;
    if (Apply(d, r, dir, painter, false)) ++dir.toGroup;
  }
  d.Modified = true;
  return HistoryStep::Done;
}

}  // namespace

bool RecordUndo(Drawing& d, int kind, int index) {
  if (index != -1 && !ValidIndex(d, index)) return false;
  return Append(d.UndoList, d.UndoGroup, kind, index, index == -1 ? tgDrawBase{} : d.Elements[index]);
}

bool RecordUndoData(Drawing& d, int kind, int index, const tgDrawBase& image) {
  if (index != -1 && !ValidIndex(d, index)) return false;
  return Append(d.UndoList, d.UndoGroup, kind, index, image);
}

bool RecordRedo(Drawing& d, int kind, int index) {
  if (index != -1 && !ValidIndex(d, index)) return false;
  return Append(d.RedoList, d.RedoGroup, kind, index, index == -1 ? tgDrawBase{} : d.Elements[index]);
}

void CommitUndoGroup(Drawing& d) {
  ++d.UndoGroup;
  d.Modified = true;
}

void ClearUndoHistory(Drawing& d) {
  d.UndoList = {};
  d.RedoList = {};
  d.UndoGroup = 0;
  d.RedoGroup = 0;
}

HistoryStep UndoEdit(Drawing& d, ElementPainter* painter) {
  return Step(d, Direction{d.UndoList, d.UndoGroup, d.RedoGroup, &RecordRedo}, painter);
}

HistoryStep RedoEdit(Drawing& d, ElementPainter* painter) {
  return Step(d, Direction{d.RedoList, d.RedoGroup, d.UndoGroup, &RecordUndo}, painter);
}

}  // namespace jv
