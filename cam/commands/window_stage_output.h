#pragma once
// A writer's drawing in the drawing window: recorded moves in the path
// colour, and the unrecorded arrowed leg to the stage.
#include "cam/commands/contour_milling.h"
#include "core/window/draw_form.h"

namespace jv {

class WindowStageOutput : public NcStageOutput {
 public:
  static constexpr int kPathColour = 12;
  explicit WindowStageOutput(TDrawForm& form) : form_(form) {}
  void Move(int kind, double d1, double d2, double d3, double d4, double d5, double d6) override {
    form_.RecordCutterMove(kind, kPathColour, d1, d2, d3, d4, d5, d6);
  }
  void Rapid(double x1, double y1, double x2, double y2) override {
    form_.display.SelectPen(kPathColour, 1, 1);
    form_.DrawArrowLine(x1, y1, x2, y2);
  }

 private:
  TDrawForm& form_;
};

}  // namespace jv
