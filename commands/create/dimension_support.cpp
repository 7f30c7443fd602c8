/*
 * Gathers the current pen, arrow and text settings for a new dimension, and drives the command
 * that picks an element and then places its dimension at a free point. PickAndPlaceSteps runs once
 * per event and branches on CommandStep; between events the picked element survives only as the
 * index in the caller's `kept`.
 */
#include "commands/create/dimension_support.h"

#include "core/window/config_settings.h"
#include "commands/create/command_support.h"
#include "commands/create/dimension_text.h"
#include "core/model/element_store.h"
#include "core/window/command_host.h"

namespace jv {

DimensionStyle CurrentDimensionStyle() {
  jv::ModelSettings s;
  if (ConfigSettings) s.AutoPenDim = ConfigSettings->AutoPenDim;
  // Without a host the style falls back to width 1, arrow index 1, no slant and no centring.
  const CommandHost* host = MainWindowHost;
  if (host) s.PenColor = host->PenColorCode();
  DimensionStyle style;
  style.colour = jv::GetDimensionColor(s);
  style.width = host ? host->PenLineWidthCode() : 1;
  style.arrow = static_cast<uint8_t>(ArrowIndexToCode(host ? host->ArrowIndex() : 1));
  style.textSlant = host && host->TextSlantDown() ? 1 : 0;
  style.centreText = host && host->DimCenterDown();
  return style;
}

void PickAndPlaceSteps(TDrawForm& form, int event, int firstPrompt, std::initializer_list<int> types, int& kept,
                       const PlaceDimension& place) {
  switch (CommandStep()) {
    case 0: {
      int mask = 0;
      // One bit per accepted type: types 1 and 3 give 2 | 8 = 10.
      for (int t : types) mask |= 1 << t;
      return EnterStep(form, 1, firstPrompt, mask, 0);
    }
    case 1: {
      const jv::tgDrawBase* e = event == kEventPickedElement ? PickedRecord(form) : nullptr;
      // A refused pick leaves step and `kept` unchanged, so the user can pick again.
      if (!e || !KeptElement(form, form.input.PickedElement, types)) return Beep();
      kept = form.input.PickedElement;
      return EnterStep(form, 2, firstPrompt + 1, kPickFreePoint, 0);
    }
    case 2: {
      if (event != kEventFreePoint) return Beep();
      // Read at this moment: the element may have changed since the pick.
      if (const jv::tgDrawBase* e = KeptElement(form, kept, types)) {
        // `place` gets a copy, so it holds no pointer into the store.
        const jv::tgDrawBase picked = *e;
        KeepNewElement(form, place(picked, {form.input.CurrentPoint.x, form.input.CurrentPoint.y}));
      }
      // Also reached when the kept element no longer qualifies; then nothing is created.
      return Restart(form);
    }
    default: return Restart(form);
  }
}

}  // namespace jv

bool TDrawForm::ShiftHeldAtPick() const { return ShiftHeld(); }
