// Attribute changes to the main window's pen: line type, colour, and the
// slant of dimension and annotation texts.
#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "core/window/command_host.h"
#include "commands/edit/edit_command_support.h"
#include "core/model/undo_history.h"
#include "platform/ui/ui_services.h"
#include "core/display/draw_context.h"

namespace {

using namespace jv;
using namespace jv::edit;


// Step 0 of the one-pick commands; false when the step was handled here.
bool PickStep(TDrawForm& f, int prompt, int32_t mask, int32_t flags) {
  const int step = Step();
  if (step == 0) {
    f.ShowPrompt(prompt);
    f.SetInputState(mask, flags, 0, 0);
    SetStep(1);
    return false;
  }
  if (step != 1) {
    Restart(f);
    return false;
  }
  return true;
}

// The picked element of step 1, or -1 after a beep.
int Picked(TDrawForm& f, int event) {
  // A refused pick leaves the step at 1, so the user can simply pick again.
  const int i = f.input.PickedElement;
  if (event != kEventPickedElement || i < 0 || i >= static_cast<int>(f.drawing.Elements.size())) {
    Beep();
    return -1;
  }
  return i;
}

void PlainBox(int textId) {
  const std::string caption = jv::MainWindowHost ? jv::MainWindowHost->MessageBoxCaption() : std::string();
  Ui().MessageBox(ProgramTexts().TextById(textId), caption, MessageIcon::None, MessageButtons::Ok);
}

// Every live element of the current page and layer that `match` takes is
// recorded and changed by `change`; one undo group for all of them.
template <class Match, class Change>
void ChangeAll(TDrawForm& f, Match match, Change change) {
  bool any = false;
  {
    BusyCursor busy;
    for (int i = 0; i < static_cast<int>(f.drawing.Elements.size()); ++i) {
      // The match sees the element as it is before its own change, but after the changes to those
      // before it.
      const auto& e = f.drawing.Elements[i];
      if (!OnCurrentLayer(f.drawing, e) || !match(e)) continue;
      // The call stands left of the || so that it runs for each match, not just until the first
      // success.
      any = jv::RecordUndo(f.drawing, 12, i) || any;
      change(i);
    }
  }
  // Committed once after the loop, so a single undo takes back the whole change; with nothing
  // recorded no group is made.
  if (any) jv::CommitUndoGroup(f.drawing);
}

void Recolour(TDrawForm& f, int i) {
  // Callers turn away a negative pen colour first, because the cast would make 255 of -1. The
  // shape is unchanged, so drawing over it in the new colour is enough and no erasing is needed.
  f.drawing.Elements[i].Color = static_cast<uint8_t>(PenColor());
  f.DrawElement(i, f.drawing.Elements[i].Color);
}

// Offset of the slant byte in the geometry area; -1 for types without one.
int SlantOffset(int type) {
  // The slant byte sits at a different place in each type's data, so a new type with a slant needs
  // its own case here; until then TextSlantCommand answers it with a beep.
  switch (type) {
    case 16: return 61;
    case 17:
    case 18: return 42;
    case 19: return 50;
    case 21: return 49;
    case 22: return 68;
    case 23: return 33;
    case 24: return 48;
    case 32: return 32;
    case 33: return 33;
    case 37: return 41;
    default: return -1;
  }
}

}  // namespace

void TDrawForm::LineTypeChangeCommand(int event) {
  if (!PickStep(*this, 0x7101, 0x8FFF, 0)) return;
  const int i = Picked(*this, event);
  if (i < 0) return;
  auto& e = drawing.Elements[i];
  const int type = e.Type, pen = PenLineType();
  // Types 16-24 except 20, and 33-37 below, take only line type 0. Curves and hatches take any but
  // the auxiliary one. These tests come before the undo record, so a refusal leaves drawing and
  // history untouched.
  if (type >= 16 && type <= 24 && type != 20) {
    if (pen != 0) {
      Beep();
      PlainBox(0x7102);
      return;
    }
  } else if (type == jv::kNote) {
    Beep();
    return;
  } else if (type >= 33 && type <= 37) {
    if (pen != 0) {
      Beep();
      PlainBox(0x7103);
      return;
    }
  } else if ((type == jv::kCurve || type == jv::kHatch) && pen == kLineAuxiliary) {
    PlainBox(0x7104);
    return;
  }
  jv::RecordUndo(drawing, 2, i);
  jv::CommitUndoGroup(drawing);
  // Erased while the old line type and width are still set, so that the erasing covers the same
  // strokes that were drawn.
  DrawElement(i, kEraseColour);
  e.LineType = static_cast<uint8_t>(pen);
  e.LineWidth = static_cast<uint8_t>(PenLineWidth());
  DrawElement(i, e.Color);
  drawing.Modified = true;
  Restart(*this);
}

void TDrawForm::ColorChangeCommand(int event) {
  if (!PickStep(*this, 0x7111, 0x8FFF, kInputText)) return;
  const int i = Picked(*this, event);
  if (i < 0) return;
  // Tested after the pick but before the undo record. The step stays at 1, so the user can choose
  // a colour and pick again.
  if (PenColor() < 0) {
    ShowErrorText(0x7112);
    return;
  }
  jv::RecordUndo(drawing, 2, i);
  jv::CommitUndoGroup(drawing);
  Recolour(*this, i);
  Restart(*this);
}

void TDrawForm::ColorByLineTypeCommand(int event) {
  const int step = Step();
  if (step == 0) {
    ShowPrompt(0x7121);
    SetInputState(0, kInputYesNo, 0, 0);
    SetStep(1);
    return;
  }
  if (step != 1) return;
  if (event == kEventNo) {
    Restart(*this);
    return;
  }
  // The automatic colour is no colour index: refused rather than stored.
  if (event != kEventYes || PenColor() < 0) {
    Beep();
    return;
  }
  // Read once, so the whole pass compares with the same line type. With the auxiliary type as pen
  // nothing matches, and no undo group is made.
  const int pen = PenLineType();
  ChangeAll(
      *this,
      [pen](const jv::tgDrawBase& e) { return e.LineType != kLineAuxiliary && e.LineType == pen && e.Type < 16; },
      [this](int i) { Recolour(*this, i); });
  Restart(*this);
}

void TDrawForm::LineTypeByLineTypeCommand(int event) {
  if (!PickStep(*this, 0x7131, 0x8FFF, kInputText)) return;
  const int picked = Picked(*this, event);
  if (picked < 0) return;
  // Both are copies, not references: the loop also changes the picked element, and the match must
  // go on comparing with its former line type. If the two are equal, nothing matches.
  const int from = drawing.Elements[picked].LineType, pen = PenLineType();
  ChangeAll(
      *this, [from, pen](const jv::tgDrawBase& e) { return e.LineType == from && e.LineType != pen; },
      [this, pen](int i) {
        DrawElement(i, kEraseColour);
        drawing.Elements[i].LineType = static_cast<uint8_t>(pen);
        DrawElement(i, drawing.Elements[i].Color);
      });
  Restart(*this);
}

void TDrawForm::ColorByColorCommand(int event) {
  if (!PickStep(*this, 0x7141, 0x8FFF, kInputText)) return;
  const int picked = Picked(*this, event);
  if (picked < 0) return;
  if (PenColor() < 0) {
    ShowErrorText(0x7142);
    return;
  }
  // Copied for the same reason: the picked element is recoloured during the loop, and those after
  // it must still be compared with its old colour.
  const int from = drawing.Elements[picked].Color;
  ChangeAll(
      *this, [from](const jv::tgDrawBase& e) { return e.LineType != kLineAuxiliary && e.Color == from; },
      [this](int i) { Recolour(*this, i); });
  Restart(*this);
}

void TDrawForm::TextSlantCommand(int event) {
  if (!PickStep(*this, 0x7151, 0x8300, kInputText)) return;
  const int i = Picked(*this, event);
  if (i < 0) return;
  // Looked up before anything is erased or recorded, so a type without a slant is left as it was.
  const int offset = SlantOffset(drawing.Elements[i].Type);
  if (offset < 0) {
    Beep();
    return;
  }
  // Erased before the byte changes, while the text still has the slant it was drawn with.
  DrawElement(i, kEraseColour);
  jv::RecordUndo(drawing, 2, i);
  jv::CommitUndoGroup(drawing);
  auto& e = drawing.Elements[i];
  // A toggle: 0 becomes 1, and any other value goes back to 0.
  e.SetByte(offset, e.Byte(offset) == 0 ? 1 : 0);
  DrawElement(i, e.Color);
  Restart(*this);
}
