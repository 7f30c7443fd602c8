/*
 * Gives the editing commands access to the step and pen of the main window, the point behind an
 * input event, and the window test of an element. A window command calls WindowCornerStep for its
 * events in steps 1 and 2: the first corner is stored with the caller and starts the rubber band,
 * the second yields the ordered window, which TouchesWindow can then test against single elements.
 * The remaining functions report what was left out.
 */
#include "commands/edit/edit_command_support.h"

#include <QGuiApplication>

#include "core/window/command_host.h"
#include "core/display/composite_expansion.h"
#include "core/geometry/geometry_helpers.h"
#include "core/display/element_drawing.h"
#include "core/interaction/rubber_band.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"

#include <string>

namespace jv::edit {

// Without a main window the step reads as 0, the step in which commands start, and SetStep does
// nothing.
int32_t Step() { return jv::MainWindowHost ? jv::MainWindowHost->CurrentCommandStep() : 0; }
void SetStep(int32_t step) {
  if (jv::MainWindowHost) jv::MainWindowHost->SetCommandStep(step);
}
int32_t PenColor() { return jv::MainWindowHost ? jv::MainWindowHost->PenColorCode() : -1; }
int32_t PenLineType() { return jv::MainWindowHost ? jv::MainWindowHost->PenLineTypeCode() : 0; }
int32_t PenLineWidth() { return jv::MainWindowHost ? jv::MainWindowHost->PenLineWidthCode() : 1; }
// Adds to the count kept in the drawing, so several calls during one input sum up.
void SayLeftAsTheyWere(jv::Drawing& d, std::size_t count) { d.NotFiniteUnsaid += count; }

bool OffScreenOnCurrentPage(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return !e.OnScreen && ShownOnCurrentPage(d, e);
}

void SayLeftOffScreen(int textId, std::size_t count) {
  if (count > 0) ShowErrorMessage(ProgramTexts().TextById(textId) + std::to_string(count));
}

// Always shows a box, unlike SayLeftOffScreen; only the second line depends on the count.
void SayNothingTaken(int nothingText, int textId, std::size_t leftOffScreen) {
  const LanguageTexts& texts = ProgramTexts();
  ShowErrorMessage(texts.TextById(nothingText) +
                   (leftOffScreen > 0 ? "\r\n" + texts.TextById(textId) + std::to_string(leftOffScreen) : std::string()));
}

// Qt keeps override cursors on a stack, so each object must restore exactly once. That is why the
// class cannot be copied, and why nested objects work.
BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

namespace {
// Turns an event into a point: the current input point, or the end point of a picked element.
// Other events beep, among them typed input where `takesTyped` is false.
bool EventPoint(TDrawForm& f, int event, bool takesTyped, double& x, double& y) {
  if (event == kEventSnappedPoint || event == kEventFreePoint || (takesTyped && event == kEventTyped)) {
    x = f.input.CurrentPoint.x;
    y = f.input.CurrentPoint.y;
    return true;
  }
  if (event == kEventPickedElement) return f.PickedEndPoint(x, y);
  Beep();
  return false;
}
}  // namespace

bool WindowCornerStep(TDrawForm& f, int event, int secondPrompt, WindowCorners& corner, TrapWindow& out,
                      CornerRules rules) {
  double x = 0, y = 0;
  if (!EventPoint(f, event, rules.takesTyped, x, y)) return false;
  if (Step() == 1) {
    // `corner` belongs to the caller and must survive until the next event, which is measured
    // against it.
    corner = {x, y};
    f.ShowPrompt(secondPrompt);
    f.PreviewRectangle(x, y, jv::kPreviewStart | jv::kPreviewDraw);
    SetStep(2);
    return false;
  }
  // The step and the rubber band stay as they are, so the user can simply choose another second
  // corner.
  if (jv::PointDistance(corner.x, corner.y, x, y) < rules.leastDistance) {
    Beep();
    return false;
  }
  // The step is left at 2; going on from here is up to the caller.
  f.EndPreview();
  out = OrderedWindow(corner.x, corner.y, x, y);
  return true;
}

bool TouchesWindow(TDrawForm& f, int index, const TrapWindow& w) {
  const jv::tgDrawBase& e = f.drawing.Elements[index];
  // The callback expands a composite element with the form's own primitives, display and symbol
  // folder when the test asks for it.
  return ElementTouchesWindow(f.drawing, e, w, f.primitives, [&f](const jv::tgDrawBase& el) {
    ExpansionTarget target{f.primitives, f.display, f.scaled};
    return ExpandCompositeElement(target, f.drawing, el, f.displaySettings.SymbolFolder);
  });
}

bool OnCurrentLayer(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return !e.Deleted && e.Page == d.CurrentPage && e.Layer == d.CurrentLayer;
}

}  // namespace jv::edit
