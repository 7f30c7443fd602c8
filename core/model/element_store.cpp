/*
 * Appends to the element and string stores, reads strings back by index and picks pen colours.
 * Both adders ask GrowIfFull for room first; on failure they leave a message in d.Notes and return
 * -1. Slots are added at the end, so earlier indices stay good.
 */
#include "core/model/element_store.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"
#include "core/model/store_growth.h"

namespace jv {
namespace {

// Reserves before the append, so a failed reallocation ends here as false with the store
// unchanged.
template <class Store> bool GrowIfFull(Store& v) {
  if (v.size() >= StoreSlotLimit) return false;
  if (v.size() < v.capacity()) return true;
  try {
    v.reserve(std::min(GrownCapacity(v.capacity(), kStoreGrowth), StoreSlotLimit));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

}  // namespace

int AllocateElement(Drawing& d) {
  if (!GrowIfFull(d.Elements)) {
    d.Notes.push_back({NoteKind::PlainMessage, "ＤＢ用メモリーの獲得に失敗しました。"});
    return -1;
  }
  d.Elements.emplace_back();
  return static_cast<int>(d.Elements.size()) - 1;
}

int AddString(Drawing& d, const std::string& text) {
  if (text.empty()) return -1;
  if (!GrowIfFull(d.Strings)) {
    d.Notes.push_back({NoteKind::PlainMessage, "文字列用メモリーの獲得に失敗しました。"});
    return -1;
  }
  try {
    // The slot is reserved, but copying the text may still run out of memory.
    d.Strings.push_back(text);
  } catch (const std::bad_alloc&) {
    d.Notes.push_back({NoteKind::PlainMessage, "文字列用メモリーの獲得に失敗しました。"});
    return -1;
  }
  return static_cast<int>(d.Strings.size()) - 1;
}

std::string GetElementString(const Drawing& d, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= d.Strings.size()) return {};
  return d.Strings[index];
}

// Rewrites the stored string itself, so the change shows wherever this index is used.
std::string UpperElementString(Drawing& d, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= d.Strings.size()) return {};
  d.Strings[index] = Cp932AsciiUpper(d.Strings[index]);
  return d.Strings[index];
}

std::string ElementCountText(const Drawing& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "L%10d", static_cast<int>(d.Elements.size()));
  return buf;
}

// A PenColor of -1 selects the automatic pen for the kind of element; other values override all
// three.
int GetLineColor(const ModelSettings& s) { return s.PenColor != -1 ? s.PenColor : s.AutoPenLine; }
int GetDimensionColor(const ModelSettings& s) { return s.PenColor != -1 ? s.PenColor : s.AutoPenDim; }
int GetTextColor(const ModelSettings& s) { return s.PenColor != -1 ? s.PenColor : s.AutoPenText; }

}  // namespace jv
