/*
 * Decides what mouse and key input means and leaves the acting to the caller. The click and key
 * rules test their conditions in a fixed order and the first match wins, so moving a test changes
 * behaviour. WheelCounter and KeyPressState carry state from one call to the next, and
 * ZoomAtCursor changes the view it is given.
 */
#include "core/interaction/input_rules.h"

#include "core/interaction/element_picking.h"

#include <cstdlib>

namespace jv {

LeftClick LeftClickRule(const ClickState& s) {
  if (s.ChainState != 0) return LeftClick::ChainStep;
  if (s.InputFlags & kInputYesNo) return LeftClick::Yes;
  // Negative values of PickedElement are marks, not indices: -2 for a snapped point, -3 for a
  // tracked free point.
  if (s.PickedElement == -2) return LeftClick::SnappedPoint;
  if (s.InputFlags & kInputFreePoint) return LeftClick::ExactFreePoint;
  if (s.AutoCancel && s.Ctrl) return LeftClick::IntersectionPick;
  if ((s.InputFlags & kInputSnappedPoint) && s.PickedElement == -3) return LeftClick::TrackedFreePoint;
  if (s.PickedElement >= 0) return LeftClick::PickedElement;
  if (s.PickMask & kPickFreePoint) return LeftClick::FreeWhenNothing;
  return LeftClick::Beep;
}

RightClick RightClickRule(int inputFlags, bool nextCursor, std::int32_t pickedElement) {
  if (inputFlags & kInputYesNo) return RightClick::No;
  if (nextCursor) return RightClick::NextCandidate;
  return pickedElement == -2 ? RightClick::Nothing : RightClick::Menu;
}

bool WheelCounter::Notify() {
  if (++Count < 5) return false;
  Count = 0;
  return true;
}

// Each axis is tested alone: a move of (4, 4) does not pan, a move of (5, 0) does.
bool PanStepDue(IPoint start, IPoint p) {
  return std::abs(p.x - start.x) >= kPanThreshold || std::abs(p.y - start.y) >= kPanThreshold;
}

// Looks at the present scale, not the one a step would lead to, so a step from just below the
// limit may pass it.
bool AtZoomLimit(const ViewState& v, bool zoomIn) { return zoomIn ? v.ViewScale > 10000 : v.ViewScale < 0.00001; }

bool ZoomAtCursor(ViewState& v, IPoint mouse, bool zoomIn, double factor) {
  if (AtZoomLimit(v, zoomIn)) return false;
  // Moves the mouse point to the view centre for the scale change and back afterwards. With centre
  // (400, 300) and mouse (500, 300) the shift is (-100, 0). It is undone even when SetScale
  // refuses.
  const IPoint shift{v.ViewCentre.x - mouse.x, v.ViewCentre.y - mouse.y};
  v.ViewOffset.x += shift.x;
  v.ViewOffset.y += shift.y;
  const bool accepted = v.SetScale(zoomIn ? v.ViewScale * factor : v.ViewScale / factor);
  v.ViewOffset.x -= shift.x;
  v.ViewOffset.y -= shift.y;
  return accepted;
}

namespace {

bool LeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool TrailByte(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// Printable single bytes: ASCII and the half-width katakana.
bool PrintableByte(std::uint8_t b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }

}  // namespace

bool TypedTextGoesToInputBox(int inputFlags) {
  return !(inputFlags & kInputYesNo) && (inputFlags & (kInputValue | kInputCoordinates | kInputText));
}

// The whole word must match: "y" is a yes, "yes" gives 0.
int YesNoAnswer(std::string_view word) {
  // An input method left on commits the full-width letters, or the word.
  static constexpr std::string_view kYes[] = {"y", "Y", "\x82\x99", "\x82\x78", "\x82\xCD\x82\xA2"};
  static constexpr std::string_view kNo[] = {"n", "N", "\x82\x8E", "\x82\x6D", "\x82\xA2\x82\xA2\x82\xA6"};
  for (std::string_view yes : kYes)
    if (word == yes) return kEventYes;
  for (std::string_view no : kNo)
    if (word == no) return kEventNo;
  return 0;
}

KeyPressResult KeyPressRule(KeyPressState& s, std::uint8_t ch) {
  const std::uint8_t lead = s.LeadByte;
  // The stored lead byte is used up at once. If this byte cannot complete it, the lead is dropped
  // and the byte is judged afresh.
  s.LeadByte = 0;
  std::string character;
  if (lead != 0 && TrailByte(ch)) {
    // The full-width blank is handled before the step's flags, so it focuses the box even at a
    // yes-or-no step.
    if (lead == 0x81 && ch == 0x40) return {KeyPressResult::FocusInputBox, 0, {}};
    character = {char(lead), char(ch)};
  } else if (LeadByte(ch)) {
    s.LeadByte = ch;
    return {};
  } else if (PrintableByte(ch)) {
    character = std::string(1, char(ch));
  } else {
    return {};
  }
  if (s.InputFlags & kInputYesNo) {
    if (const int answer = YesNoAnswer(character)) return {KeyPressResult::Event, answer, {}};
    return {KeyPressResult::Refused, 0, character};
  }
  // A blank repeats the value when that is offered; otherwise, at a typing step, it opens the box
  // with empty text.
  if (character == " " && s.RepeatOffered) return {KeyPressResult::RepeatValue, kEventTyped, {}};
  if (TypedTextGoesToInputBox(s.InputFlags))
    return {KeyPressResult::FillInputBox, 0, character == " " ? std::string() : character};
  return {KeyPressResult::Refused, 0, character};
}

}  // namespace jv
