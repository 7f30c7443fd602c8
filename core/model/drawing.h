// The whole drawing as plain data: element, string, curve point and hatch
// stores, pages, the undo history and the file's carried header block.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/draw_base.h"
#include "core/model/page.h"
#include "core/model/undo_record.h"
#include "core/model/user_note.h"
#include "platform/memory/large_blocks.h"

namespace jv {

inline constexpr int kHeaderBlockBytes = 1248;

// The element store lives in large-block memory: a big drawing's store is
// filled in one go when it is read or imported.
using ElementStore = std::vector<tgDrawBase, jv::LargeBlockAllocator<tgDrawBase>>;

// A number no other drawing of this run has.
inline std::uint64_t NextDrawingSerial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Elements are addressed by their index in `Elements` and never removed,
// only flagged deleted; nothing holds a pointer to a record.
struct Drawing {
  // Tells this drawing from one that takes its place (a new drawing, a
  // file read): an edit is judged in the drawing it began in.
  std::uint64_t Serial = NextDrawingSerial();
  ElementStore Elements;              // element store; size() is the element count
  std::vector<std::string> Strings;   // string store (CP932 bytes)
  std::vector<tgP100> CurvePoints;    // one block per curve element
  std::vector<tgP2Array> Hatches;     // one list per hatching element
  std::vector<tgPage> Pages;
  int16_t CurrentPage = 0;
  int16_t CurrentLayer = 0;

  std::vector<tgUndo> UndoList;
  std::vector<tgUndo> RedoList;
  int32_t UndoGroup = 0;
  int32_t RedoGroup = 0;

  bool Modified = false;
  // The drawing's name: the path it was opened from or saved as (file-system
  // encoding, UTF-8) with the extension ".jv1"; backups are named after it.
  std::string FileName;
  // Carried from the last file read and written back unchanged (its first
  // word is always written as 7); zeros for a drawing never read.
  std::array<uint8_t, kHeaderBlockBytes> HeaderBlock{};
  // The file this drawing was read from when the reading had to leave part
  // of it out: saving over that file loses the rest, so the window asks
  // first. Empty after a whole read and after a save over it.
  std::string DamagedSource;
  // The native file the user last opened this drawing from whole or saved
  // it to; empty for a new or imported drawing. A save to its name over any
  // other existing file asks first.
  std::string StoredFile;

  // Messages waiting for the window; it shows and clears them.
  UserNotes Notes;
  // Elements an edit left out, or left as they were, because their numbers
  // would pass the doubles; the window says them once per input and clears
  // the count.
  std::size_t NotFiniteUnsaid = 0;
};

}  // namespace jv
