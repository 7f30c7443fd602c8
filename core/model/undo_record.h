// One record of the undo or redo history.
#pragma once

#include <cstdint>

#include "core/model/draw_base.h"

namespace jv {

// What an operation did to an element; 10-12 are the same for one element of
// an operation on many.
enum UndoKind : uint8_t {
  kUndoAdded = 0, kUndoDeleted = 1, kUndoChanged = 2,
  kUndoManyAdded = 10, kUndoManyDeleted = 11, kUndoManyChanged = 12,
};

struct tgUndo {
  int32_t Group = 0;
  uint8_t UndoKind = 0;
  int32_t ElementIndex = -1;
  tgDrawBase Image;
  bool operator==(const tgUndo&) const = default;
};

}  // namespace jv
