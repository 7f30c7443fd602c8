#include "core/interaction/input_rules.h"

#include "core/interaction/element_picking.h"

#include <cstdlib>

namespace jv {

LeftClick LeftClickRule(const ClickState& s) {
  if (s.ChainState != 0) return LeftClick::ChainStep;
  if (s.InputFlags & kInputYesNo) return LeftClick::Yes;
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

bool PanStepDue(IPoint start, IPoint p) {
  return std::abs(p.x - start.x) >= kPanThreshold || std::abs(p.y - start.y) >= kPanThreshold;
}

bool AtZoomLimit(const ViewState& v, bool zoomIn) { return zoomIn ? v.ViewScale > 10000 : v.ViewScale < 0.00001; }

bool ZoomAtCursor(ViewState& v, IPoint mouse, bool zoomIn, double factor) {
  if (AtZoomLimit(v, zoomIn)) return false;
  const IPoint shift{v.ViewCentre.x - mouse.x, v.ViewCentre.y - mouse.y};
  v.ViewOffset.x += shift.x;
  v.ViewOffset.y += shift.y;
  const bool accepted = v.SetScale(zoomIn ? v.ViewScale * factor : v.ViewScale / factor);
  v.ViewOffset.x -= shift.x;
  v.ViewOffset.y -= shift.y;
  return accepted;
}

KeyPressResult KeyPressRule(KeyPressState& s, std::uint8_t ch) {
  if (ch == 0x81) {
    s.LeadBytePending = true;
    return {};
  }
  const bool fullWidthBlank = s.LeadBytePending && ch == 0x40;
  s.LeadBytePending = false;
  if (fullWidthBlank) return {KeyPressResult::FocusInputBox, 0, {}};
  if (ch < 0x20 || ch > 0x7E) return {};
  if (s.InputFlags & kInputYesNo) {
    if (ch == 'y' || ch == 'Y') return {KeyPressResult::Event, kEventYes, {}};
    if (ch == 'n' || ch == 'N') return {KeyPressResult::Event, kEventNo, {}};
    return {};
  }
  if (ch == ' ' && s.RepeatOffered) return {KeyPressResult::RepeatValue, kEventTyped, {}};
  if (s.InputFlags & (kInputValue | kInputCoordinates | kInputText))
    return {KeyPressResult::FillInputBox, 0, ch == ' ' ? std::string() : std::string(1, char(ch))};
  return {};
}

}  // namespace jv
