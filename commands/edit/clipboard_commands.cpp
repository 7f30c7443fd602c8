// Cut, copy and paste through the work file, the program's own clipboard.
// The file is replaced whole by every write and only read by the paste, so
// a declined or failed write leaves the last one as it was.
#include <string>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "commands/create/command_support.h"
#include "commands/edit/edit_command_support.h"
#include "core/files/work_file.h"
#include "core/interaction/rubber_band.h"
#include "core/model/element_store.h"
#include "core/model/finite_elements.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"
#include "core/window/user_notes.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui_services.h"

namespace {

using namespace jv;
using edit::BusyCursor;

constexpr int kPointMask = 0x3F;
constexpr int kPointFlags = kInputSnappedPoint | kInputCoordinates;
constexpr int kMessageCaptionId = 0x0300;
constexpr int kWorkFileDamaged = 0x0A62;

std::string Text(int id) { return ProgramTexts().TextById(id); }

std::string WorkFilePath() { return MainWindowHost ? MainWindowHost->WorkFilePath() : std::string(); }

void Resume() {
  if (MainWindowHost) MainWindowHost->ResumeCommand();
}

bool Member(const jv::Drawing& d, const jv::tgDrawBase& e, bool all) {
  return edit::OnCurrentLayer(d, e) && (all || e.Trapped);
}

// Steps 0 and 1 of cut and copy.
void WriteCommand(TDrawForm& f, int event, int prompt, bool cut) {
  if (CommandStep() == 0) {
    f.ShowMessageText(Text(prompt));
    f.SetInputState(kPointMask, kPointFlags, 0, 0);
    SetCommandStep(1);
    return;
  }
  const std::optional<DPoint> p = PointInput(f, event);
  if (!p) return;
  f.WriteWorkFile(p->x, p->y, cut);
  Resume();
}

bool FiniteRecord(const jv::ElementRecord& rec) {
  return jv::FiniteGeometry(static_cast<uint8_t>(rec.head.type), rec.geometry, rec.points, rec.segments);
}

// Adds the file's entries read whole at (x, y), one undo step. False when
// the file cannot be read. A damaged file pastes what came before the
// damage and says so; a record holding NaN or an infinity is damage too,
// left out. One that the paste point takes past the doubles is left out
// and counted.
bool PasteWorkFile(TDrawForm& f, double x, double y) {
  const std::string path = WorkFilePath();
  jv::WorkFile file = path.empty() ? jv::WorkFile{} : jv::ReadWorkFile(path);
  if (!file.result.ok) {
    ShowErrorText(0xA61);
    return false;
  }
  jv::Drawing& d = f.drawing;
  bool any = false, damaged = false;
  size_t notFinite = 0;
  {
    BusyCursor busy;
    for (jv::ElementRecord& rec : file.records) {
      if (!FiniteRecord(rec)) {
        damaged = true;
        continue;
      }
      jv::OffsetRecord(rec, x, y);
      if (!FiniteRecord(rec)) {
        ++notFinite;
        continue;
      }
      const int i = jv::AllocateElement(d);
      if (i < 0) break;  // the store's shortage is reported below
      jv::tgDrawBase e;
      e.Geometry = rec.geometry;
      if (rec.head.type == jv::kCurve) {
        jv::tgP100 block;
        block.P.assign(rec.points);
        d.CurvePoints.push_back(std::move(block));
        e.SetInt(jv::kCurveBlockOffset, static_cast<int32_t>(d.CurvePoints.size() - 1));
      } else if (rec.head.type == jv::kHatch) {
        d.Hatches.push_back(std::move(rec.segments));
        e.SetInt(jv::kHatchListOffset, static_cast<int32_t>(d.Hatches.size() - 1));
      }
      e.Type = static_cast<uint8_t>(rec.head.type);
      e.Page = static_cast<int16_t>(d.CurrentPage);
      e.Layer = static_cast<int16_t>(d.CurrentLayer);
      e.Color = static_cast<uint8_t>(rec.head.color);
      e.LineType = static_cast<uint8_t>(rec.head.lineType);
      e.LineWidth = static_cast<uint8_t>(rec.head.lineWidth);
      e.Text1 = jv::AddString(d, rec.texts[0]);
      e.Text2 = jv::AddString(d, rec.texts[1]);
      e.Text3 = jv::AddString(d, rec.texts[2]);
      e.OnScreen = 1;
      d.Elements[i] = e;
      f.DrawElement(i, e.Color);
      any = jv::RecordUndo(d, kUndoManyAdded, i) || any;
    }
  }
  if (any) jv::CommitUndoGroup(d);
  ShowUserNotes(d.Notes);
  d.Notes.clear();
  ShowUserNotes(file.result.notes);
  // The reader's own box already names an unknown element type.
  if ((!file.complete || damaged) && file.result.notes.empty()) ShowErrorText(kWorkFileDamaged);
  edit::SayLeftAsTheyWere(d, notFinite);
  return true;
}

}  // namespace

bool TDrawForm::WriteWorkFile(double baseX, double baseY, bool cut) {
  jv::Drawing& d = drawing;
  bool all = true;
  for (const jv::tgDrawBase& e : d.Elements) {
    if (Member(d, e, false)) {
      all = false;
      break;
    }
  }
  if (all && Ui().MessageBox(Text(0xA50), Text(kMessageCaptionId), MessageIcon::Question, MessageButtons::YesNo) !=
                 MessageResult::Yes)
    return false;
  // The whole file is made first and saved atomically: a failed write
  // leaves the earlier file and deletes nothing.
  BusyCursor busy;
  std::vector<jv::ElementRecord> records;
  std::vector<int> members;
  for (int i = 0; i < static_cast<int>(d.Elements.size()); ++i) {
    const jv::tgDrawBase& e = d.Elements[i];
    if (!Member(d, e, all)) continue;
    if (!jv::IsElementType(e.Type)) {
      Ui().MessageBox("ClipBord Write Erroe...", Text(kMessageCaptionId), MessageIcon::Stop, MessageButtons::Ok);
      continue;
    }
    records.push_back(jv::RecordOfElement(d, e));
    jv::OffsetRecord(records.back(), -baseX, -baseY);
    members.push_back(i);
  }
  const std::string path = WorkFilePath();
  if (path.empty()) {
    ShowErrorText(0xA51);
    return false;
  }
  if (const jv::SaveResult written = jv::WriteWorkFile(path, records, d.StoredFile); !written) {
    jv::ShowErrorMessage(Text(0xA51) + "\n" + jv::Cp932FromUtf8Replacing(written.Reason()));
    return false;
  }
  if (!cut) return true;
  bool any = false;
  for (int i : members) {
    // Recorded trapped: undoing the cut brings the elements back trapped.
    // The flag of a deleted element is read by nothing.
    any = jv::RecordUndo(d, kUndoManyDeleted, i) || any;
    d.Elements[i].Deleted = 1;
    DrawElement(i, kEraseColour);
  }
  if (any) jv::CommitUndoGroup(d);
  return true;
}

void TDrawForm::ClipCutCommand(int event) { WriteCommand(*this, event, 0xA30, true); }

void TDrawForm::ClipCopyCommand(int event) { WriteCommand(*this, event, 0xA40, false); }

void TDrawForm::ClipPasteCommand(int event) {
  if (CommandStep() == 0) {
    ShowMessageText(Text(0xA60));
    SetInputState(kPointMask, kPointFlags, 0, 0);
    rubberBand.WorkFile = WorkFilePath();
    PreviewPaste(input.CurrentPoint.x, input.CurrentPoint.y, kPreviewStart | kPreviewDraw);
    SetCommandStep(1);
    return;
  }
  const std::optional<DPoint> p = PointInput(*this, event);
  if (!p) return;
  EndPreview();
  // A missing file leaves the command waiting for another point.
  if (PasteWorkFile(*this, p->x, p->y)) Resume();
}
