#pragma once
// How the drawing window reads the mouse and the keys: which event a click
// means in the running step, when the wheel and a middle-button drag act,
// and what a typed character does. The window's handlers apply these.
#include "core/display/view_transform.h"
#include "core/window/input_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace jv {

struct ClickState {
  int InputFlags = 0;
  int PickMask = 0;
  std::int32_t PickedElement = -1;
  int ChainState = 0;
  bool AutoCancel = false;  // automatic point recognition off
  bool Ctrl = false;
};

enum class LeftClick {
  ChainStep,         // the contour chaining step decides
  Yes,               // event 5
  SnappedPoint,      // the snap mark goes, event 2
  ExactFreePoint,    // the click point itself, event 3
  IntersectionPick,  // Ctrl+click: event 2 when an intersection is found
  TrackedFreePoint,  // the tracked point (grid, or exact with Shift), event 3
  PickedElement,     // the highlight goes, event 4
  FreeWhenNothing,   // event 3 with the current point
  Beep,
};
LeftClick LeftClickRule(const ClickState& s);

enum class RightClick { No, Nothing, Menu, NextCandidate };
RightClick RightClickRule(int inputFlags, bool nextCursor, std::int32_t pickedElement);

// One zoom step per five wheel notifications.
struct WheelCounter {
  int Count = 0;
  bool Notify();  // true on the fifth
};

// A middle-button drag pans once it is 5 pixels away in x or y.
inline constexpr int kPanThreshold = 5;
bool PanStepDue(IPoint start, IPoint p);

// True when the scale already lies beyond the wheel's limit in that
// direction (above 10000 in, below 0.00001 out).
bool AtZoomLimit(const ViewState& v, bool zoomIn);
// Zooms by `factor` keeping the world point under `mouse` where it is (each
// shift of the offset in whole pixels). False when the scale is at its limit
// in that direction (the caller beeps) or refused.
bool ZoomAtCursor(ViewState& v, IPoint mouse, bool zoomIn, double factor);

// A character typed into the drawing window, byte by byte as CP932 holds
// it: a double-byte character (kana, kanji, full-width signs) counts once
// its second byte arrives, and fills the input box as a printable ASCII
// character does; the full-width blank focuses the box. One the step
// cannot take (a digit at a pick, a letter other than y and n at a yes or
// no) is refused, to be said as a committed word is.
struct KeyPressResult {
  enum Kind { Nothing, Event, RepeatValue, FillInputBox, FocusInputBox, Refused } What = Nothing;
  int EventCode = 0;
  std::string Text;  // the input box's new text, or the refused character, CP932
};
struct KeyPressState {
  int InputFlags = 0;
  bool RepeatOffered = false;
  std::uint8_t LeadByte = 0;  // the first byte of a double-byte character, waiting for its second
};
KeyPressResult KeyPressRule(KeyPressState& s, std::uint8_t ch);
// Whether text typed into the drawing window at a step of these flags goes
// on into the input box (a value, a point or a text), as the key rule sends
// it; a yes-or-no step takes keys of its own.
bool TypedTextGoesToInputBox(int inputFlags);
// The answer a yes-or-no step takes from a typed or committed word (CP932):
// y or n in either case, half- or full-width, or the words はい and いいえ;
// kEventYes, kEventNo, or 0 for any other word.
int YesNoAnswer(std::string_view wordCp932);

}  // namespace jv
