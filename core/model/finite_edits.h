// The one rule every command meets: an edit (what one input to a command
// did to the drawing) that made or changed an element holding NaN or an
// infinity is taken back whole. Numbers typed far out (1e160, 1e308) are
// finite, but the arithmetic of a command can pass the doubles; checking
// where the input returns, rather than in each command, catches every
// command alike, new ones too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/model/drawing.h"
#include "core/model/element_painter.h"
#include "core/model/finite_elements.h"

namespace jv {

// What the drawing held before an edit: enough to find what the edit made
// and changed, and to take it back.
struct EditMark {
  std::uint64_t drawing = 0;  // its serial
  StoreMark stores;
  std::size_t undoRecords = 0;
  tgUndo lastRecord;  // an undo during the edit would take it away
  int32_t undoGroup = 0;
  bool modified = false;
};
EditMark MarkEdit(const Drawing& d);

// What the edit is judged by besides the numbers of its elements.
struct EditCheck {
  // Erases what goes and draws what comes back; may be null.
  ElementPainter* painter = nullptr;
  // Whether the figures drawn of an element (a curve's spans, the lines of
  // a dimension or a symbol) are finite too: the window builds them. An
  // element changed whose figures were not finite before either does not
  // count. Empty: the numbers alone count.
  std::function<bool(const Drawing& d, const tgDrawBase& e)> drawnFinite;
  // Values the edit measured past the doubles for what it made (a
  // dimension's value): the edit is taken back, counted as at least as
  // many elements.
  std::size_t valuesPastTheDoubles = 0;
};

// Looks at the elements made since `mark` and those its undo records since
// then name. When one of them is not finite, the edit is taken back whole:
// the changed elements get the images their first records since the mark
// kept, the new ones are deleted for good (their numbers zeroed), the
// records are dropped, and the undo group and the modified flag are those
// of the mark. Returns how many elements were not finite (0: the edit
// stands).
//
// An element a command changes keeps finite only if the command recorded
// it for undo before the change, as undo needs anyway. Where the history
// went back during the edit (an undo), only the new elements whose numbers
// are not finite go, with their records. Where another drawing took this
// one's place (a file handed over while a command's box was open), nothing
// is judged: its read judged it.
std::size_t TakeBackNonFiniteEdit(Drawing& d, const EditMark& mark, const EditCheck& check = {});

}  // namespace jv
