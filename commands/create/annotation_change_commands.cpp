// The commands that change annotations already drawn: their text, size,
// angle, font, arrow head and points, and the size of every note of a page.
#include <cmath>

#include "platform/ui/error_boxes.h"
#include "commands/create/annotation_support.h"
#include "commands/create/command_support.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

// Kept between the steps of one operation.
int g_picked = -1;

// The annotations whose text the text change replaces.
bool HasChangeableText(const tgDrawBase& e) {
  return e.Type == jv::kNote || e.Type == jv::kLeaderNote || e.Type == jv::kBalloon ||
         e.Type == jv::kFileAnnotation;
}

// A step that changes every note picked, each as its own undo operation;
// other annotations show `notANote`.
template <class Change>
void ChangePickedNote(TDrawForm& form, int event, int notANote, Change change) {
  // The step is left as it is after a change or a refusal, so the next pick can change another
  // note.
  const tgDrawBase* e = PickedAnnotation(form, event);
  if (!e) return Beep();
  if (e->Type != jv::kNote) return ShowErrorText(notANote);
  ChangeElement(form, form.input.PickedElement, change);
}

}  // namespace

// Step 1 picks the annotation and step 3 takes its new text; there is no step 2, and the default
// case restarts the command.
void TDrawForm::NoteTextChangeCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x6071, kPickOwnAnnotations, 0);
    case 1: {
      const tgDrawBase* e = PickedAnnotation(*this, event);
      if (!e) return Beep();
      if (!HasChangeableText(*e)) return ShowErrorText(0x6072);
      // The text arrives with a later event, so the element is remembered by index and looked up
      // again then.
      g_picked = input.PickedElement;
      // The present text is put in as the input, so the user edits it instead of typing it anew.
      input.TypedText = jv::GetElementString(drawing, e->Text1);
      EnterStep(*this, 3, 0x6073, 0, kInputText);
      if (MainWindowHost) MainWindowHost->SetInputBoxText(input.TypedText);
      return;
    }
    case 3: {
      const std::optional<std::string> text = TypedNoteText(*this, event, 0x6074);
      if (!text) return;
      const tgDrawBase* e = AnnotationAt(*this, g_picked);
      // Checked again because the index was kept across events; if it no longer leads to such an
      // annotation, the command restarts without a change.
      if (e && HasChangeableText(*e)) {
        // The record holds its text as an index into the drawing's strings, so the new string must
        // be added before Text1 can point to it.
        const int index = jv::AddString(drawing, *text);
        ChangeElement(*this, g_picked, [&](tgDrawBase& n) { n.Text1 = index; });
      }
      return Restart(*this);
    }
    default: return Restart(*this);
  }
}

void TDrawForm::NoteSizeCommand(int event) {
  if (CommandStep() == 0) return EnterStep(*this, 1, 0x6081, kPickOwnAnnotations, 0);
  // Read at each pick, so a size set between two picks applies from the next note on; 3.2 stands
  // in when there is no main window.
  const double size = MainWindowHost ? MainWindowHost->TextSizeValue() : 3.2;
  ChangePickedNote(*this, event, 0x6082, [&](tgDrawBase& n) { n.SetR(3, size); });
}

void TDrawForm::NoteAngleCommand(int event) {
  // A reference to the kept run value: step 1 writes it, step 2 applies it to the picked notes,
  // and step 0 offers it at the next start.
  double& angle = RunValues().noteAngleChange;
  switch (CommandStep()) {
    case 0:
      EnterStep(*this, 1, 0x6091, 0, kInputValue);
      return OfferRepeatValue(angle);
    case 1:
      WithdrawRepeatValue();
      if (event != kEventTyped) return Beep();
      // Kept before the check: a refused angle is what the next start offers.
      angle = std::fabs(input.TypedValue);
      if (angle >= 360) return ShowErrorText(0x6092);
      return EnterStep(*this, 2, 0x6093, kPickOwnAnnotations, 0);
    default:
      // Typed in degrees but stored in radians: 90 becomes about 1.571 in R(2).
      return ChangePickedNote(*this, event, 0x6094, [&](tgDrawBase& n) { n.SetR(2, jv::DegToRad(angle)); });
  }
}

// Step 1 hides the picked annotation, erases it and starts a preview that follows the cursor; step
// 2 ends the preview and stores the new point. The index passes between them in g_picked, as
// input.PickedElement is cleared.
void TDrawForm::NoteMoveCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x6101, kPickOwnAnnotations, 0);
    case 1: {
      const tgDrawBase* e = PickedAnnotation(*this, event);
      if (!e) return Beep();
      const int i = input.PickedElement;
      g_picked = i;
      input.HiddenElement = i;
      input.PickedElement = -1;
      rubberBand.NotePointIndex = MovingPointIndex(*e, CurrentPoint(*this));
      EnterStep(*this, 2, 0x6102, kPointPickMask, kPointInputFlags);
      DrawElement(i, kColorErase);
      return PreviewTextMove(input.CurrentPoint.x, input.CurrentPoint.y, kPreviewStart | kPreviewDraw, i);
    }
    case 2: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      EndPreview();
      const int i = g_picked;
      if (AnnotationAt(*this, i)) {
        // Recorded before the coordinates are overwritten, so that undo has the old point.
        if (jv::RecordUndo(drawing, 2, i)) CloseUndoGroup(*this);
        tgDrawBase& e = drawing.Elements[i];
        // Point k lies in R(2k) and R(2k + 1), so point 1 is R(2) and R(3). In a note those two
        // hold the angle and the size, so a note must always move point 0.
        const int k = e.Type == jv::kNote ? 0 : rubberBand.NotePointIndex;
        e.SetR(2 * k, p->x);
        e.SetR(2 * k + 1, p->y);
        DrawInOwnColour(*this, i);
      }
      // Drawn already: the start event need not draw it again.
      input.HiddenElement = -1;
      return Restart(*this);
    }
    default: return Restart(*this);
  }
}

void TDrawForm::ArrowChangeCommand(int event) {
  if (CommandStep() == 0) return EnterStep(*this, 1, 0x6121, kPickOwnAnnotations, 0);
  const tgDrawBase* e = PickedAnnotation(*this, event);
  if (!e) return Beep();
  // The arrow code's place depends on the annotation; a negative result means it has none to
  // change.
  const int at = ArrowCodeByte(*e);
  if (at < 0) return ShowErrorText(0x6122);
  const uint8_t code = CurrentAnnotationStyle(*this).arrow;
  ChangeElement(*this, input.PickedElement, [&](tgDrawBase& a) { a.SetByte(at, code); });
  Restart(*this);
}

void TDrawForm::TextSizeAllCommand(int event) {
  if (CommandStep() == 0) return EnterStep(*this, 1, 0x6131, 0, kInputYesNo);
  // No also ends the command, through the restart below, but changes nothing.
  if (event != kEventYes && event != kEventNo) return Beep();
  if (event == kEventYes) {
    HourglassCursor hourglass;
    const double size = MainWindowHost ? MainWindowHost->TextSizeValue() : 3.2;
    bool recorded = false;
    for (int i = 0; i < static_cast<int>(drawing.Elements.size()); ++i) {
      const tgDrawBase& e = drawing.Elements[i];
      if (e.Deleted || e.Type != jv::kNote || e.Page != drawing.CurrentPage) continue;
      // Erased while the record still has the old size; after SetR the old outline could no longer
      // be drawn over.
      DrawElement(i, kColorErase);
      // RecordUndo must stand on the left of the ||: on the right it would be skipped once
      // recorded is true, and the notes after the first would go unrecorded.
      recorded = jv::RecordUndo(drawing, 12, i) || recorded;
      drawing.Elements[i].SetR(3, size);
      DrawInOwnColour(*this, i);
    }
    // Closed once after the loop, so the notes of the page form one undo group, and not at all
    // when nothing was recorded.
    if (recorded) CloseUndoGroup(*this);
  }
  Restart(*this);
}

// The font name is stored like a text: added to the drawing's strings, with its index kept in
// Text2.
void TDrawForm::FontChangeCommand(int event) {
  if (CommandStep() == 0) return EnterStep(*this, 1, 0x6151, kPickOwnAnnotations, 0);
  // The face is stored also when it is the settings' own.
  ChangePickedNote(*this, event, 0x6152,
                   [&](tgDrawBase& n) { n.Text2 = jv::AddString(drawing, DrawingRules().FontBoxName); });
}
