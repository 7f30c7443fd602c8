#pragma once
// What the milling commands share on the drawing window: the writers'
// drawing, the hourglass while they run, and the chained elements drawn
// back in their own colours once a chain is done.
#include "cam/commands/contour_milling.h"

class TDrawForm;

namespace jv {

// Colour index of the machining paths.
inline constexpr int kMillingPathColour = 12;

// Records the moves in the last stage and draws the unrecorded rapid move
// as an arrowed line.
class WindowStageOutput : public NcStageOutput {
 public:
  explicit WindowStageOutput(TDrawForm& form) : form_(form) {}
  void Move(int kind, double d1, double d2, double d3, double d4, double d5, double d6) override;
  void Rapid(double x1, double y1, double x2, double y2) override;

 private:
  TDrawForm& form_;
};

// The hourglass while a writer runs, the arrow again on every way out.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The chaining drew the elements of the contour buffer in its own colour.
void RedrawChainedElements(TDrawForm& form);

}  // namespace jv
