#pragma once
// What the editing commands share: the running command's step and the
// main window's pen, beeps, the hourglass, the undo group, and the window
// test of one element through the drawing window's expansions.
#include <cstddef>
#include <cstdint>

#include "commands/create/command_support.h"
#include "commands/edit/primitives_in_rect.h"
#include "core/window/draw_form.h"

namespace jv::edit {

int32_t Step();
void SetStep(int32_t step);
int32_t PenColor();     // -1 automatic
int32_t PenLineType();
int32_t PenLineWidth();
// The drawing commands' beep and restart (the dispatcher's start event), so
// that a call sees one function whichever of the two namespaces it uses.
using jv::Beep;
using jv::Restart;
// After an edit that left elements as they were because their result would
// hold numbers past what a drawing holds: the box with their count, said
// once when the input has been handled (with what the dispatcher took
// back); nothing for none.
void SayLeftAsTheyWere(jv::Drawing& d, std::size_t count);

// The hourglass for the life of the object.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Corners of a window command between its steps; valid until it restarts.
struct WindowCorners {
  double x = 0, y = 0;
};
// The two corners of a selection window with the rubber band between them
// (steps 1 and 2). True with the ordered window once the second corner is
// accepted; false while the command waits or after a beep. Corners closer
// than `leastDistance` beep; typed coordinates count as a corner only
// where `takesTyped`.
struct CornerRules {
  double leastDistance = 0.01;
  bool takesTyped = false;
};
bool WindowCornerStep(TDrawForm& f, int event, int secondPrompt, WindowCorners& corner, TrapWindow& out,
                      CornerRules rules = {});

bool TouchesWindow(TDrawForm& f, int index, const TrapWindow& w);

// Whether the element is a live one of the current page on a shown layer
// that the last drawing left off the screen. The window commands take what
// is on the screen only, though a typed corner may lie past the view: they
// count the elements their window left so, and say it with `textId` and
// the count (nothing for none).
bool OffScreenOnCurrentPage(const jv::Drawing& d, const jv::tgDrawBase& e);
void SayLeftOffScreen(int textId, std::size_t count);
// With nothing taken, `nothingText` says so, and what lay past the view
// follows on a line of its own: it says why.
void SayNothingTaken(int nothingText, int textId, std::size_t leftOffScreen);

// Whether the element is a live one of the current page and layer.
bool OnCurrentLayer(const jv::Drawing& d, const jv::tgDrawBase& e);

}  // namespace jv::edit
