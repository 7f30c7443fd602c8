// The basic line commands: two points, horizontal or vertical, a chain and
// a rectangle.
#include <cmath>

#include "commands/create/command_support.h"
#include "platform/ui/error_boxes.h"
#include "commands/create/create_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"

namespace {

using namespace jv;

// The first point (two-point, orthogonal, rectangle) or the chain's current
// start point, kept between steps.
DPoint g_first;


bool TooClose(DPoint a, DPoint b) {
  return jv::PointDistance(a.x, a.y, b.x, b.y) < kLinePointLimit;
}

void Begin(TDrawForm& form, int prompt) {
  form.ShowPrompt(prompt);
  form.SetInputState(kPointPickMask, kPointInputFlags, 0, 0);
  SetCommandStep(1);
}

// One line of one operation; a line the store refuses is simply not there.
void MakeOneLine(TDrawForm& form, DPoint a, DPoint b) {
  if (RecordNew(form, AddLine(form, a, b), false)) CloseUndoGroup(form);
}

// Takes the first point, gives it as the anchor of the next step when
// `anchored`, and starts the band there.
void TakeFirst(TDrawForm& form, DPoint p, int prompt, int previewKind, bool anchored) {
  g_first = p;
  form.ShowPrompt(prompt);
  if (anchored) form.SetInputState(kPointPickMask, kPointInputFlags | kInputBasePoint, p.x, p.y);
  StartPreview(form, previewKind, p);
  SetCommandStep(2);
}

}  // namespace

void TDrawForm::TwoPointsLineCommand(int event) {
  const int step = CommandStep();
  if (step == 0) return Begin(*this, 0x2001);
  const std::optional<DPoint> p = PointInput(*this, event);
  if (!p) return;
  if (step == 1) return TakeFirst(*this, *p, 0x2002, kPreviewLine, true);
  if (const int refusal = LineRefusalText(g_first, *p)) return ShowErrorText(refusal);
  EndPreview();
  MakeOneLine(*this, g_first, *p);
  Restart(*this);
}

void TDrawForm::VertHorzLineCommand(int event) {
  const int step = CommandStep();
  if (step == 0) return Begin(*this, 0x2011);
  if (step == 1) {
    const std::optional<DPoint> p = PointInput(*this, event);
    if (!p) return;
    return TakeFirst(*this, *p, 0x2012, kPreviewOrthoLine, false);
  }
  std::optional<DPoint> end;
  const DPoint cursor{input.CurrentPoint.x, input.CurrentPoint.y};
  if (event >= kEventTyped && event <= kEventFreePoint)
    end = cursor;
  else if (event == kEventPickedElement && PickedRecord(*this))
    end = OrthoEndOnElement(*PickedRecord(*this), g_first, cursor);
  if (!end) return Beep();
  // A picked line along the axis gives the start point back: no end found.
  if (TooClose(g_first, *end)) return event == kEventPickedElement ? Beep() : ShowErrorText(kTextLineOfNoLength);
  const DPoint orthoEnd = OrthoLineEnd(g_first, *end);
  if (const int refusal = LineRefusalText(g_first, orthoEnd)) return ShowErrorText(refusal);
  EndPreview();
  MakeOneLine(*this, g_first, orthoEnd);
  Restart(*this);
}

void TDrawForm::ContinuousLineCommand(int event) {
  const int step = CommandStep();
  if (step == 0) return Begin(*this, 0x2021);
  if (step >= 2 && event == kEventEnd) return Restart(*this);
  const std::optional<DPoint> p = PointInput(*this, event);
  if (!p) return;
  if (step == 1) return TakeFirst(*this, *p, 0x2022, kPreviewLine, true);
  if (const int refusal = LineRefusalText(g_first, *p)) return ShowErrorText(refusal);
  EndPreview();
  // Each segment is its own undo group, so undo takes back the last only.
  MakeOneLine(*this, g_first, *p);
  g_first = *p;
  StartPreview(*this, kPreviewLine, *p);
}

void TDrawForm::RectangleCommand(int event) {
  const int step = CommandStep();
  if (step == 0) return Begin(*this, 0x2031);
  const std::optional<DPoint> p = PointInput(*this, event);
  if (!p) return;
  if (step == 1) return TakeFirst(*this, *p, 0x2032, kPreviewRectangle, false);
  if (TooClose(g_first, *p)) return ShowErrorText(kTextRectangleOfNoSize);
  EndPreview();
  bool recorded = false, leftOut = false;
  for (const Segment& side : RectangleSides(g_first, *p)) {
    // The store takes no side this short: the rest is made, and it is said.
    leftOut |= LineRefusalText(side.a, side.b) != 0;
    recorded |= RecordNew(*this, AddLine(*this, side.a, side.b), true);
  }
  if (recorded) CloseUndoGroup(*this);
  Restart(*this);
  if (leftOut) ShowErrorText(kTextRectangleSideLeftOut);
}
