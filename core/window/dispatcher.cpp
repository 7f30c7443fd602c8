// The dispatcher: every input reaches the running command through here.
#include <QCursor>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/text/language_texts.h"
#include "core/window/program_cursors.h"
#include "core/window/config_settings.h"
#include "core/files/drawing_file.h"
#include "core/files/file_io.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "core/window/user_notes.h"
#include "platform/paths/held_file_names.h"
#include "platform/paths/program_folder.h"
#include "platform/ui/error_boxes.h"

namespace jv {

CommandHost* MainWindowHost = nullptr;
int32_t BackupCount = 0;

const CommandEntry* FindCommand(std::span<const CommandEntry> table, int number) {
  auto it = std::ranges::lower_bound(table, number, {}, &CommandEntry::number);
  return it != table.end() && it->number == number ? &*it : nullptr;
}

}  // namespace jv

namespace {

template <class F, class... A>
void Call(const F& hook, A... args) {
  if (hook) hook(args...);
}

}  // namespace

void TDrawForm::ExecuteCommand(int event) {
  if (!hasFocus()) setFocus();
  // A word still being composed was typed for the step it began at.
  if (commandDepth_ == 0) DropComposition();
  jv::CommandHost* host = jv::MainWindowHost;
  if (event < 0) {
    Call(hooks.ClearHighlight);
    if (input.HiddenElement >= 0) Call(hooks.DrawElementInOwnColour, input.HiddenElement);
    input.PickedElement = input.HiddenElement = input.ExcludedElement = -1;
    if (host) {
      host->ResetInputBox();
      host->WithdrawRepeatValue();
      host->SetCommandStep(0);
    }
    Call(hooks.EndPreview);
    input.PreviewKind = 0;
    input.ChainState = 0;
    Call(hooks.EraseCandidates);
    if (hooks.EmptyHoleList && hooks.EmptyHoleList()) Call(hooks.RedrawAll);
    Call(hooks.SetPenModeCopy);
  }
  const bool outermost = commandDepth_ == 0;
  if (outermost) {
    inputMark_ = jv::MarkEdit(drawing);
    valuesPastTheDoubles_ = 0;
  }
  {
    struct Depth {
      int& depth;
      explicit Depth(int& d) : depth(d) { ++depth; }
      ~Depth() { --depth; }
    } depth(commandDepth_);
    if (host) {
      if (const jv::CommandEntry* row = jv::FindCommand(CommandTable, host->RunningCommand())) row->run(*this, event);
    }
  }
  // An input whose result would hold NaN or an infinity is taken back
  // whole, here for every command; nested calls check too, so that the
  // backup copy below never holds one.
  drawing.NotFiniteUnsaid += TakeBackNonFiniteInput();
  // Erasing an element cut the elements under it; they are drawn again
  // (undo and redo come through here with their start event).
  RedrawWhatErasingCut();
  ShowElementCount();
  if (outermost && drawing.NotFiniteUnsaid > 0) {
    jv::ShowNotFiniteLeftOut(drawing.NotFiniteUnsaid);
    drawing.NotFiniteUnsaid = 0;
  }
  // Handlers restart themselves through here, so one user action may count
  // more than once; the backup interval counts calls, not actions.
  ++jv::BackupCount;
  const int32_t interval = ConfigSettings ? ConfigSettings->BackupInterval : 100;
  if (jv::BackupCount > interval) {
    jv::BackupCount = 0;
    // A failed copy has been reported; the next interval tries again.
    WriteBackupCopy();
  }
}

bool TDrawForm::FiguresFinite(const jv::tgDrawBase& e) {
  const auto finite = [](double v) { return std::isfinite(v); };
  // What the screen, the printer and the DXF file draw of an element: a
  // curve's spans reach past its points, a dimension's lines past its.
  const jv::DxfSources drawn = DxfExpansion();
  if (e.Type == jv::kCurve) {
    const int32_t block = e.Int(jv::kCurveBlockOffset), count = e.Int(jv::kCurveCountOffset);
    if (block < 0 || static_cast<std::size_t>(block) >= drawing.CurvePoints.size() || count < 2) return true;
    const std::vector<jv::tgPoint> points =
        drawing.CurvePoints[block].P.first(static_cast<std::size_t>(std::min(count, jv::kCurveBlockPoints)));
    return std::ranges::all_of(drawn.CurvePolyline(points, e.Byte(jv::kCurveClosedOffset) != 0),
                               [&](const jv::tgPoint& p) { return finite(p.x) && finite(p.y); });
  }
  std::vector<jv::DxfPrimitive> figures;
  drawn.Expand(e, e.Color, figures);
  return std::ranges::all_of(figures, [&](const jv::DxfPrimitive& f) { return std::ranges::all_of(f.Values, finite); });
}

std::size_t TDrawForm::TakeBackNonFiniteInput() {
  jv::EditCheck check;
  check.painter = Painter();
  check.drawnFinite = [this](const jv::Drawing&, const jv::tgDrawBase& e) { return FiguresFinite(e); };
  check.valuesPastTheDoubles = std::exchange(valuesPastTheDoubles_, 0);
  return jv::TakeBackNonFiniteEdit(drawing, inputMark_, check);
}

bool TDrawForm::WriteBackupCopy() {
  namespace fs = std::filesystem;
  if (!ConfigSettings) return false;
  // The copy takes the file part of the drawing's name, in its bytes (the
  // caption shows them only readably).
  std::string name = fs::path(drawing.FileName).filename().string();
  if (name.empty()) name = "NoName.jv1";
  const fs::path folder = ConfigSettings->DrawingFolderPath(jv::kBackupFolderName);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Another program on the folder with a drawing of the same name (two
  // untitled ones are both NoName.jv1) writes a copy under a name of its own.
  name = jv::HeldFileName(folder, name);
  // The copy is not the user's save: a drawing modified before it stays
  // modified, so quitting still asks.
  const bool modified = drawing.Modified;
  // Opened from the backup folder and read short: the copy would replace
  // the damaged file unasked.
  if (!drawing.DamagedSource.empty() && jv::SameFile(folder / name, drawing.DamagedSource)) return false;
  const jv::FileResult result = jv::SaveDrawingCopy(drawing, folder / name);
  drawing.Modified = modified;
  // Notes raised to the smallest size the file keeps are said by the
  // user's own saves, not at every interval of drawing.
  jv::ShowUserNotes(result.notes);
  return result.ok;
}

void TDrawForm::SetInputState(int32_t pickMask, int32_t inputFlags, double baseX, double baseY) {
  input.PickMask = pickMask;
  input.InputFlags = inputFlags;
  if (inputFlags & jv::kInputBasePoint) input.BasePoint = {baseX, baseY};
  input.Cursor = (inputFlags & jv::kInputYesNo) ? jv::kAnswerCursor : 0;
  setCursor(jv::ProgramCursor(input.Cursor));
}

void TDrawForm::ShowPrompt(int textId) {
  char hint[16];
  std::snprintf(hint, sizeof hint, "$%04X", static_cast<unsigned>(textId));
  if (jv::MainWindowHost) jv::MainWindowHost->SetMessagePane(hint, jv::ProgramTexts().TextById(textId));
}

void TDrawForm::ShowMessageText(const std::string& text) {
  if (jv::MainWindowHost) jv::MainWindowHost->SetMessageCaption(text);
}
