// The page frame: moving the current page's origin, and registering the
// current page's lines, circles, arcs and notes (ellipses, curves and
// hatchings as lines) as a drawing-frame file.
#include <filesystem>
#include <map>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "commands/create/command_support.h"
#include "commands/create/symbol_records.h"
#include "core/files/file_io.h"
#include "core/files/folder_names.h"
#include "core/files/save_names.h"
#include "core/window/command_host.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui_services.h"

namespace {

using namespace jv;

constexpr int kFrameHighlight = 19;

// `shortened` counts the notes whose texts went in shortened, `leftOut` the
// elements of kinds the file cannot hold.
std::vector<uint8_t> FrameBytes(const jv::Drawing& d, std::size_t& shortened, std::map<int, std::size_t>& leftOut) {
  std::vector<jv::Figure> figures;
  for (const jv::tgDrawBase& e : d.Elements) {
    if (e.Deleted || e.Page != d.CurrentPage) continue;
    if (const int kind = LeftOutFigureKindText(e); kind != 0) {
      ++leftOut[kind];
      continue;
    }
    for (jv::Figure& g : FrameFigures(d, e)) figures.push_back(std::move(g));
    if (FigureTextShortened(d, e)) ++shortened;
  }
  return jv::FigureFileBytes(jv::FigureFileKind::Frame, figures);
}

// The file of step 1: a typed name inside the frame folder with ".jvw"
// added, or the chosen file, with ".jvw" where it ends otherwise.
std::optional<std::filesystem::path> FrameTarget(const TDrawForm& f, int event) {
  if (event == kEventFileChosen) return std::filesystem::path(jv::SaveName(f.input.TypedText, jv::SavedKind::Frame));
  return jv::TargetInFolder(f.displaySettings.TitleFolder, Utf8FromCp932(f.input.TypedText) + ".jvw");
}

// The browse button's save dialog starts in the frame folder, made on its
// first use as frames are written there.
void PrepareFrameSaveDialog(const TDrawForm& f) {
  MakeFolderWhenMissing(f.displaySettings.TitleFolder);
  FileDialogRequest r;
  r.folder = f.displaySettings.TitleFolder;
  r.filter = ProgramTexts().TextById(0x7172);
  r.defaultSuffix = "jvw";
  // A name the step would refuse is refused in the dialog, which stays open.
  r.takes = [&f](const std::string& chosen) {
    return NameDrawingsCanKeep(f.displaySettings.TitleFolder, jv::SaveName(chosen, jv::SavedKind::Frame));
  };
  if (MainWindowHost) MainWindowHost->PrepareSymbolSaveDialog(r);
}

void WriteFrameFile(TDrawForm& f, int event) {
  MakeFolderWhenMissing(f.displaySettings.TitleFolder);
  const auto path = FrameTarget(f, event);
  if (!path) return ShowErrorText(0x7174);
  // A typed name is CP932 already; a chosen file's may not be.
  if (!NameDrawingsCanKeep(f.displaySettings.TitleFolder, path->string())) return;
  std::error_code ec;
  if (std::filesystem::exists(*path, ec) &&
      Ui().MessageBox(Cp932FromUtf8Replacing(path->string()), ProgramTexts().TextById(0x7173),
                      MessageIcon::Question, MessageButtons::OkCancel) != MessageResult::Ok)
    return;
  std::size_t shortened = 0;
  std::map<int, std::size_t> leftOut;
  if (const jv::SaveResult written = jv::WriteFileAtomically(*path, FrameBytes(f.drawing, shortened, leftOut));
      !written)
    return ShowErrorMessage(ProgramTexts().TextById(0x7174) + "\n" + Cp932FromUtf8Replacing(written.Reason()));
  if (shortened > 0)
    ShowErrorMessage(ProgramTexts().TextById(kFigureTextsShortenedTextId) + std::to_string(shortened));
  SayFiguresLeftOut(leftOut);
  for (int i = 0; i < static_cast<int>(f.drawing.Elements.size()); ++i) {
    const jv::tgDrawBase& e = f.drawing.Elements[i];
    if (!e.Deleted && e.Page == f.drawing.CurrentPage &&
        (e.Type == jv::kLine || e.Type == jv::kCircle || e.Type == jv::kArc))
      DrawInOwnColour(f, i);
  }
}

}  // namespace

void TDrawForm::FrameMoveCommand(int event) {
  if (CommandStep() == 0) return EnterStep(*this, 1, 0x7161, kPointPickMask, kPointInputFlags);
  const auto p = PointInput(*this, event);
  if (!p) return;
  DrawPageFrame(kColorErase);
  jv::tgPage& page = drawing.Pages.at(static_cast<std::size_t>(drawing.CurrentPage));
  page.OriginX = p->x;
  page.OriginY = p->y;
  DrawPageFrame(kFrameHighlight);
  drawing.Modified = true;
  Restart(*this);
}

void TDrawForm::FrameRegisterCommand(int event) {
  if (CommandStep() == 0) {
    PrepareFrameSaveDialog(*this);
    return EnterStep(*this, 1, 0x7171, 0x10, kInputText | kInputSymbolToSave);
  }
  if (event != kEventTyped && event != kEventFileChosen) return Beep();
  WriteFrameFile(*this, event);
}
