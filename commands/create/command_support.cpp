/*
 * Connects the drawing commands to the drawing form, the main window and the user interface
 * services. A command enters a step, turns the event it gets into a point or an element record,
 * adds elements with the pen of the moment and then records them for undo. Adding and recording
 * are separate calls: the add comes first, because its index is what RecordNew needs, and
 * CloseUndoGroup ends the operation. The main window may be absent, in which case steps read 0 and
 * pen settings fall back to defaults.
 */
#include "commands/create/command_support.h"

#include <QGuiApplication>

#include <filesystem>

#include "core/files/folder_names.h"
#include "core/window/config_settings.h"
#include "core/interaction/rubber_band.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"

namespace jv {
namespace {

constexpr int kNameDrawingsCannotKeep = 0x400C;
constexpr int kNameHoldsBackslash = 0x400E;

}  // namespace

int CommandStep() { return MainWindowHost ? MainWindowHost->CurrentCommandStep() : 0; }

void SetCommandStep(int step) {
  if (MainWindowHost) MainWindowHost->SetCommandStep(step);
}

void Beep() { Ui().Beep(); }

// Qt keeps override cursors on a stack, so each one set needs exactly one restore; the class is
// not copyable for that reason, and nested hourglasses work.
HourglassCursor::HourglassCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
HourglassCursor::~HourglassCursor() { QGuiApplication::restoreOverrideCursor(); }

void Restart(TDrawForm& form) { form.ExecuteCommand(kEventStart); }

void OfferRepeatValue(double value) {
  if (MainWindowHost) MainWindowHost->OfferRepeatValue(value);
}

void WithdrawRepeatValue() {
  if (MainWindowHost) MainWindowHost->WithdrawRepeatValue();
}

const jv::tgDrawBase* PickedRecord(const TDrawForm& form) {
  const int i = form.input.PickedElement;
  // The size is cast to int so that the comparison stays signed. Deleted records pass this test;
  // KeptElement is the lookup that filters them.
  if (i < 0 || i >= static_cast<int>(form.drawing.Elements.size())) return nullptr;
  return &form.drawing.Elements[i];
}

DPoint CurrentPoint(const TDrawForm& form) { return {form.input.CurrentPoint.x, form.input.CurrentPoint.y}; }

std::optional<DPoint> PointInput(TDrawForm& form, int event) {
  // A range test, so the point events must keep consecutive values.
  if (event >= kEventTyped && event <= kEventFreePoint) return CurrentPoint(form);
  if (event != kEventPickedElement) {
    Beep();
    return std::nullopt;
  }
  DPoint p;
  if (!form.PickedEndPoint(p.x, p.y)) return std::nullopt;  // the window has beeped
  return p;
}

int LineColour() {
  // Settings are built afresh on each call, so a pen change shows in the next element; without a
  // configuration or main window the defaults of ModelSettings stand.
  jv::ModelSettings s;
  if (ConfigSettings) s.AutoPenLine = ConfigSettings->AutoPenLine;
  if (MainWindowHost) s.PenColor = MainWindowHost->PenColorCode();
  return jv::GetLineColor(s);
}

namespace {

int PenType() { return MainWindowHost ? MainWindowHost->PenLineTypeCode() : 0; }
int PenWidth() { return MainWindowHost ? MainWindowHost->PenLineWidthCode() : 1; }

}  // namespace

// Like the other Add functions, this stores and draws but writes no undo record. The caller passes
// the returned index to KeepNewElement, or to RecordNew for each of several elements followed by
// one CloseUndoGroup.
int AddPoint(TDrawForm& form, DPoint p) {
  return jv::AddPointElement(form.drawing, LineColour(), p.x, p.y, form.Painter());
}

int AddLine(TDrawForm& form, DPoint a, DPoint b) {
  return jv::AddLineElement(form.drawing, LineColour(), PenType(), PenWidth(), a.x, a.y, b.x, b.y,
                                form.Painter());
}

int AddCircle(TDrawForm& form, double cx, double cy, double r) {
  return jv::AddCircleElement(form.drawing, LineColour(), PenType(), PenWidth(), cx, cy, r, form.Painter());
}

int AddArc(TDrawForm& form, double cx, double cy, double r, double start, double end) {
  return jv::AddArcElement(form.drawing, LineColour(), PenType(), PenWidth(), cx, cy, r, start, end,
                               form.Painter());
}

int AddCurve(TDrawForm& form, std::span<const jv::tgPoint> points, bool closed) {
  return jv::AddCurveElement(form.drawing, LineColour(), PenType(), PenWidth(), points, closed, form.Painter());
}

int AddEllipse(TDrawForm& form, DPoint centre, double angle, double xLength, double yLength, double start,
               double end) {
  return jv::AddEllipseElement(form.drawing, LineColour(), PenType(), PenWidth(), centre.x, centre.y, angle,
                                   xLength, yLength, start, end, form.Painter());
}

bool RecordNew(TDrawForm& form, int index, bool oneOfSeveral) {
  return jv::RecordUndo(form.drawing, oneOfSeveral ? 10 : 0, index);
}

void CloseUndoGroup(TDrawForm& form) { jv::CommitUndoGroup(form.drawing); }

int AddLineLike(TDrawForm& form, const jv::tgDrawBase& like, DPoint a, DPoint b) {
  return jv::AddLineElement(form.drawing, like.Color, like.LineType, like.LineWidth, a.x, a.y, b.x, b.y,
                                form.Painter());
}

// The index is not tested here: RecordUndo's answer decides, and a group is closed only when
// something was recorded in it.
void KeepNewElement(TDrawForm& form, int index) {
  if (RecordNew(form, index, false)) CloseUndoGroup(form);
}

void EnterStep(TDrawForm& form, int step, int prompt, int pickMask, int inputFlags) {
  form.ShowPrompt(prompt);
  form.SetInputState(pickMask, inputFlags, 0, 0);
  SetCommandStep(step);
}

const jv::tgDrawBase* KeptElement(const TDrawForm& form, int index, std::initializer_list<int> types) {
  if (index < 0 || index >= static_cast<int>(form.drawing.Elements.size())) return nullptr;
  const jv::tgDrawBase& e = form.drawing.Elements[index];
  // An index kept from an earlier step can outlive its element, so range, deletion and type are
  // checked again at each use. An empty type list matches nothing.
  if (e.Deleted) return nullptr;
  for (int t : types)
    if (e.Type == t) return &e;
  return nullptr;
}

const jv::tgDrawBase* PickedOf(const TDrawForm& form, int event, std::initializer_list<int> types) {
  return event == kEventPickedElement ? KeptElement(form, form.input.PickedElement, types) : nullptr;
}

// The index must be valid; unlike KeptElement, nothing is checked here.
void DrawInOwnColour(TDrawForm& form, int index) { form.DrawElement(index, form.drawing.Elements[index].Color); }

// Created on the first call and shared by every caller, so a value changed through the reference
// is what the next command finds.
CreateRunValues& RunValues() {
  static CreateRunValues values;
  return values;
}

// Kinds other than these four start nothing, without any message.
void StartPreview(TDrawForm& form, int kind, DPoint anchor) {
  constexpr int kStartAndDraw = kPreviewStart | kPreviewDraw;
  switch (kind) {
    case kPreviewLine: return form.PreviewLine(anchor.x, anchor.y, kStartAndDraw);
    case kPreviewOrthoLine: return form.PreviewOrthoLine(anchor.x, anchor.y, kStartAndDraw);
    case kPreviewRectangle: return form.PreviewRectangle(anchor.x, anchor.y, kStartAndDraw);
    case kPreviewAngleLine: return form.PreviewAngleLine(anchor.x, anchor.y, kStartAndDraw);
    default: return;
  }
}

// Only the part below the folder is tested, so characters in the folder's own path do not matter.
// The conversion must succeed before the backslash scan, which works on CP932 bytes; each failure
// shows its own message.
bool NameDrawingsCanKeep(const std::string& folder, const std::string& path) {
  const std::string part = PartBelowFolder(std::filesystem::u8path(folder), std::filesystem::u8path(path)).string();
  const std::optional<std::string> kept = Cp932FromUtf8(part);
  if (!kept) {
    ShowErrorMessage(ProgramTexts().TextById(kNameDrawingsCannotKeep) + Cp932FromUtf8Replacing(part));
    return false;
  }
  // A stored name reads '\' as the step into a subfolder, so a file with
  // one in its own name would be written and then looked for elsewhere. In
  // CP932 the byte 0x5C is also the trail byte of some characters (表, ソ):
  // only a whole character counts.
  for (std::size_t i = 0; i < kept->size(); ++i) {
    // Skips the trail byte with its lead byte: 表 is 0x95 0x5C, so its 0x5C is never compared with
    // the backslash.
    if (IsCp932LeadByte(static_cast<unsigned char>((*kept)[i]))) {
      ++i;
    } else if ((*kept)[i] == '\\') {
      ShowErrorMessage(ProgramTexts().TextById(kNameHoldsBackslash) + *kept);
      return false;
    }
  }
  return true;
}

}  // namespace jv
