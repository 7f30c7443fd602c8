/*
 * Keeps a drawing's pages and layers and the elements that refer to them in step. Elements name
 * their page and layer by position, so deleting or moving a layer also renumbers elements. The
 * layer operations work on CurrentPage, and delete, move and copy finish with CheckPageLayerRange,
 * which flags elements whose page or layer is out of range. Refusals and repairs are reported as
 * notes in the drawing, and file name helpers supply the drawing's name.
 */
#include "core/model/pages_layers.h"

#include "platform/text/cp932.h"
#include "core/model/element_store.h"
#include "core/model/page.h"
#include "core/model/stored_names.h"
#include "core/model/undo_history.h"

namespace jv {
namespace {

// The checked at() throws when CurrentPage names no page, so callers need a valid current page.
tgPage& Current(Drawing& d) { return d.Pages.at(d.CurrentPage); }

void Stop(Drawing& d, int number, const char* text) {
  d.Notes.push_back({NoteKind::StopBox, std::to_string(number) + text});
}

}  // namespace

namespace {

// The name up to its extension's dot, or all of it. `step` gives the bytes
// of the character at i; a separator forgets an earlier dot.
template <class Step>
std::string WithExtension(const std::string& name, const std::string& ext, bool backslashSeparates, Step step) {
  // The last dot of the last path part wins: with ".jv1", "a.b/c" becomes "a.b/c.jv1" because the
  // slash clears the dot, and "a.b.dwg" becomes "a.b.jv1".
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < name.size(); i += step(i)) {
    const char c = name[i];
    if (c == '/' || (backslashSeparates && c == '\\')) {
      dot = std::string::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

}  // namespace

std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  // UTF-8: every byte of a multi-byte character is 0x80 or above, so a
  // byte walk never mistakes part of one for a dot or a slash.
  return WithExtension(name, ext, false, [](std::size_t) { return 1; });
}

std::string ChangeStoredNameExt(const std::string& name, const std::string& ext) {
  // CP932: a backslash or other ASCII byte can be the second byte of a
  // double-byte character and then separates nothing.
  return WithExtension(name, ext, true, [&name](std::size_t i) {
    // A lead byte at the very end steps past the size, which simply ends the loop.
    return IsCp932LeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
  });
}

std::string DrawingNameFor(const std::string& fileName) { return ChangeFileExt(fileName, ".jv1"); }

void NewDrawing(Drawing& d, const std::string& fileName, const ModelSettings& s) {
  // A new serial tells this drawing from the one before it in the same object; an EditMark taken
  // earlier no longer matches and is not applied.
  d.Serial = NextDrawingSerial();
  d.FileName = DrawingNameFor(fileName);
  d.Elements = {};
  d.CurvePoints = {};
  d.Hatches = {};
  d.Strings = {};
  d.Modified = false;
  d.DamagedSource.clear();
  d.StoredFile.clear();
  ClearUndoHistory(d);
  d.Pages.clear();
  // NewPage sets the current layer but not the current page, so the page is set here. The list was
  // emptied first, which makes the new page number 0 and its name "Page0".
  d.CurrentPage = 0;
  NewPage(d, "", s);
}

bool SelectImportLayer(Drawing& d, std::unordered_map<std::string, int>* index, const std::string& given,
                       bool* shortened) {
  // Names past what a drawing file keeps are cut here, so that the layer
  // is the one the drawing has once saved and read again.
  const std::string name = StoredName(given);
  if (shortened && name.size() != given.size()) *shortened = true;
  std::vector<tgLayer>& layers = d.Pages[d.CurrentPage].Layers;
  // The map is trusted in place of a search, so it must already hold the page's existing layers; a
  // name missing from it is added as a new layer. Without a map the first layer of that name is
  // taken.
  if (index) {
    const auto found = index->find(name);
    if (found != index->end()) {
      d.CurrentLayer = static_cast<int16_t>(found->second);
      return true;
    }
  } else {
    for (size_t i = 0; i < layers.size(); ++i) {
      if (layers[i].LayerName == name) {
        d.CurrentLayer = static_cast<int16_t>(i);
        return true;
      }
    }
  }
  // Layer numbers are 16-bit: a page cannot hold more.
  if (layers.size() >= static_cast<size_t>(kMaxLayersPerPage)) return false;
  layers.push_back({name, 1});
  // The limit above keeps the highest number at 32767, the largest an int16_t holds.
  const int added = static_cast<int>(layers.size() - 1);
  if (index) index->emplace(name, added);
  d.CurrentLayer = static_cast<int16_t>(added);
  return true;
}

int NewPage(Drawing& d, const std::string& name, const ModelSettings& s) {
  // The size before the append is the new page's number, so an unnamed page added to two others is
  // "Page2".
  const int n = static_cast<int>(d.Pages.size());
  tgPage p;
  p.PageName = name.empty() ? "Page" + std::to_string(n) : name;
  p.PaperCode = static_cast<uint8_t>(s.PaperSize);
  p.Orientation = s.PaperDirection ? 1 : 0;
  p.Layers.push_back({"Layer0", 1});
  p.Shown = 1;
  d.Pages.push_back(std::move(p));
  d.CurrentLayer = 0;
  return n;
}

int AddLayer(Drawing& d, const std::string& name) {
  auto& layers = Current(d).Layers;
  const int n = static_cast<int>(layers.size());
  layers.push_back({name.empty() ? "Layer" + std::to_string(n) : StoredName(name), 1});
  d.Modified = true;
  return n;
}

int DeleteLayer(Drawing& d, int number) {
  auto& layers = Current(d).Layers;
  const int count = static_cast<int>(layers.size());
  if (number < 0 || number >= count) {
    Stop(d, number, "：削除番号が不正です。");
    return 0;
  }
  // A page keeps at least one layer; this refusal leaves no note.
  if (count < 2) return 0;
  const int16_t page = d.CurrentPage, current = d.CurrentLayer;
  // When the last layer is current, no element has a higher number to shift, but the current
  // number must step back: with three layers it goes from 2 to 1.
  if (current == count - 1) {
    for (auto& e : d.Elements)
      if (e.Page == page && e.Layer == current) e.Deleted = 1;
    layers.pop_back();
    d.CurrentLayer = static_cast<int16_t>(count - 2);
  } else {
    layers.erase(layers.begin() + number);
    for (auto& e : d.Elements) {
      if (e.Page != page) continue;
      if (e.Layer == current) {
        e.Deleted = 1;
      } else if (e.Layer > current) {
        --e.Layer;  // deleted elements too, so that an undelete lands right
      }
    }
  }
  // The layer that has now become current is made visible, even if it was hidden.
  layers.at(d.CurrentLayer).LayerVisible = 1;
  CheckPageLayerRange(d);
  d.Modified = true;
  return 1;
}

bool MoveLayer(Drawing& d, int from, int to) {
  auto& layers = Current(d).Layers;
  const int count = static_cast<int>(layers.size());
  if (from < 0 || from >= count) {
    Stop(d, from, "：移動元の番号が不正です。");
    return false;
  }
  if (to < 0 || to >= count) {
    Stop(d, to, "：移動先の番号が不正です。");
    return false;
  }
  if (from == to) {
    Stop(d, from, "：移動元と移動先の番号が同じです。");
    return false;
  }
  // The name is copied because the shifting below overwrites the entry at from.
  const std::string name = layers[from].LayerName;
  const int16_t page = d.CurrentPage;
  // The moved elements are marked before any renumbering, since afterwards a neighbour's elements
  // carry the number from and could not be told apart. Moving 1 to 3 turns 2 into 1 and 3 into 2,
  // and then the marked elements become 3.
  for (auto& e : d.Elements) e.WorkMark = (e.Page == page && e.Layer == from) ? 1 : 0;
  if (from < to) {
    for (int k = from; k < to; ++k) layers[k] = layers[k + 1];
    for (auto& e : d.Elements)
      if (e.Page == page && !e.Deleted && !e.WorkMark && e.Layer > from && e.Layer <= to) --e.Layer;
  } else {
    for (int k = from; k > to; --k) layers[k] = layers[k - 1];
    for (auto& e : d.Elements)
      if (e.Page == page && !e.Deleted && !e.WorkMark && e.Layer >= to && e.Layer < from) ++e.Layer;
  }
  // The moved layer is written back as visible, whatever it was before.
  layers[to] = {name, 1};
  for (auto& e : d.Elements) {
    if (e.WorkMark && !e.Deleted) e.Layer = static_cast<int16_t>(to);
    e.WorkMark = 0;  // the mark means nothing outside one operation
  }
  d.CurrentLayer = static_cast<int16_t>(to);
  CheckPageLayerRange(d);
  d.Modified = true;
  // Layer numbers changed outside the history: an undo would bring back
  // images with the old numbers.
  ClearUndoHistory(d);
  return true;
}

bool CopyLayer(Drawing& d) {
  const int16_t page = d.CurrentPage, source = d.CurrentLayer;
  // Building the name makes a copy, which stays valid when AddLayer grows the layer list.
  const std::string name = Current(d).Layers.at(source).LayerName + "1";
  // Asked of the full name, because AddLayer stores it already cut.
  const bool shortened = !FitsStoredName(name);
  const int16_t target = static_cast<int16_t>(AddLayer(d, name));
  d.CurrentLayer = target;
  // The count is fixed before copying, so that the loop does not visit the copies it appends.
  const std::size_t before = d.Elements.size();
  for (std::size_t k = 0; k < before; ++k) {
    // Taken by value: AllocateElement grows the element list, which can move its storage and leave
    // a reference dangling.
    const tgDrawBase src = d.Elements[k];
    if (src.Deleted || src.Page != page || src.Layer != source) continue;
    const int i = AllocateElement(d);
    // When the store cannot grow, copying stops; the new layer and the elements copied so far
    // remain.
    if (i < 0) break;
    tgDrawBase copy = src;
    if (copy.Type == kCurve) {
      const int32_t block = copy.Int(kCurveBlockOffset);
      // The copy gets its own block, so that changing its points leaves the source curve alone. A
      // source index outside the store gives a default block instead.
      tgP100 points;
      if (block >= 0 && static_cast<std::size_t>(block) < d.CurvePoints.size()) points = d.CurvePoints[block];
      d.CurvePoints.push_back(points);
      copy.SetInt(kCurveBlockOffset, static_cast<int32_t>(d.CurvePoints.size() - 1));
    } else if (copy.Type == kHatch) {
      const int32_t list = copy.Int(kHatchListOffset);
      tgP2Array segments;
      if (list >= 0 && static_cast<std::size_t>(list) < d.Hatches.size()) segments = d.Hatches[list];
      d.Hatches.push_back(std::move(segments));
      copy.SetInt(kHatchListOffset, static_cast<int32_t>(d.Hatches.size() - 1));
    }
    // Texts get their own slots too, as UpperElementString changes a stored text in place. A
    // missing text reads as empty, and AddString turns that into -1 again.
    copy.Text1 = AddString(d, GetElementString(d, src.Text1));
    copy.Text2 = AddString(d, GetElementString(d, src.Text2));
    copy.Text3 = AddString(d, GetElementString(d, src.Text3));
    copy.Page = page;
    copy.Layer = target;
    copy.Trapped = copy.Deleted = copy.WorkMark = 0;
    d.Elements[i] = copy;
  }
  CheckPageLayerRange(d);
  d.Modified = true;
  return shortened;
}

void SetLayerVisible(Drawing& d, int layer, bool visible) {
  auto& layers = Current(d).Layers;
  // A layer number out of range is ignored without a note.
  if (layer >= 0 && layer < static_cast<int>(layers.size())) layers[layer].LayerVisible = visible ? 1 : 0;
}

int LayerCount(const Drawing& d) {
  // With no valid current page the count is 0, where Current would throw.
  if (d.CurrentPage < 0 || static_cast<std::size_t>(d.CurrentPage) >= d.Pages.size()) return 0;
  return static_cast<int>(d.Pages[d.CurrentPage].Layers.size());
}

int CheckPageLayerRange(Drawing& d) {
  int deleted = 0;
  bool lastWasLayer = false;
  const int pages = static_cast<int>(d.Pages.size());
  for (auto& e : d.Elements) {
    if (e.Deleted) continue;
    // The page is tested first because the layer test indexes Pages with it. Elements are only
    // flagged as deleted, so the indices of the others do not move.
    if (e.Page < 0 || e.Page >= pages) {
      e.Deleted = 1;
      ++deleted;
      lastWasLayer = false;
    } else if (e.Layer < 0 || e.Layer >= static_cast<int>(d.Pages[e.Page].Layers.size())) {
      e.Deleted = 1;
      ++deleted;
      lastWasLayer = true;
    }
  }
  // However many elements were flagged, one note is left, and its wording follows the last of
  // them: a bad layer and then a bad page give the page message.
  if (deleted > 0) {
    d.Notes.push_back({NoteKind::ExclamationBox, lastWasLayer ? "レイヤオーバー要素を発見しましたが削除しました。"
                                                              : "ページオーバー要素を発見しましたが削除しました。"});
  }
  return deleted;
}

}  // namespace jv
