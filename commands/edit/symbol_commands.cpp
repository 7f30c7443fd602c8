// The symbol commands: place, move, scale, turn, mirror, quote, replace,
// explode and save symbols (element type 4, a reference to a symbol file).
#include <algorithm>
#include <map>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "core/geometry/clipping_codes.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/file_kind_refusal.h"
#include "platform/text/language_texts.h"
#include "core/window/config_settings.h"
#include "commands/create/command_support.h"
#include "commands/create/symbol_records.h"
#include "commands/edit/edit_command_support.h"
#include "commands/edit/primitives_in_rect.h"
#include "core/files/file_io.h"
#include "core/files/folder_names.h"
#include "core/files/save_names.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"
#include "platform/text/cp932.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui_services.h"
#include "core/display/draw_context.h"

namespace {

using namespace jv;
using jv::Figure;
using jv::FigureFileKind;
using jv::FigureFileStatus;

constexpr double kDegree = std::numbers::pi / 180;
constexpr int kColourHighlight = 21;
constexpr int kAnySymbol = 0x10;
constexpr int kSymbolOnLayer = 0x8010;
constexpr int kLines = 0x2;
constexpr int kPointOrMark = 0x33F;  // points, lines ... and dimensions, annotations
constexpr int kBrowseToOpen = kInputText | kInputSymbolToOpen;
constexpr int kOutsideSymbolFolder = 0x4008;
// A saving window that reaches past the view: the count follows.
constexpr int kSymbolLeftOffScreenText = 0x408E;

std::string SymbolFolder(const TDrawForm& f) { return f.displaySettings.SymbolFolder; }
std::string SymbolText(int id) { return ProgramTexts().TextById(id); }

std::optional<std::string> BrowsedSymbolTaken(const TDrawForm& f, const std::string& pathUtf8);

// A new install has no symbol folder yet: the dialogs start in it, so it is
// made on their first use.
void PrepareOpenDialog(const TDrawForm& f, int filterId) {
  MakeFolderWhenMissing(SymbolFolder(f));
  FileDialogRequest r;
  r.folder = SymbolFolder(f);
  r.filter = SymbolText(filterId);
  r.defaultSuffix = "jvs";
  // The dialog refuses what the step would: the user chooses again there.
  r.takes = [&f](const std::string& path) {
    return jv::RegularFileTaken(path) && BrowsedSymbolTaken(f, path).has_value();
  };
  if (MainWindowHost) MainWindowHost->PrepareSymbolOpenDialog(r);
}

// A browsed file under the symbol folder as drawings store it: upper case,
// '\' between subfolders. Nothing when it does not lie in the folder.
std::optional<std::string> BrowsedName(const std::string& folderUtf8, const std::string& pathUtf8) {
  std::string folder = jv::Cp932AsciiUpper(Cp932FromUtf8Replacing(folderUtf8));
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::string path = jv::Cp932AsciiUpper(Cp932FromUtf8Replacing(pathUtf8));
  if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0) return std::nullopt;
  const char separator = path[folder.size()];
  if (separator != '/' && separator != '\\') return std::nullopt;
  std::string name = path.substr(folder.size() + 1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (jv::IsCp932LeadByte(static_cast<unsigned char>(name[i]))) ++i;  // a trail byte, never a separator
    else if (name[i] == '/') name[i] = '\\';
  }
  return name;
}

// The same, also when the folder setting and the dialog spell the folder
// differently (a link, "..", a trailing '/').
std::optional<std::string> BrowsedSymbolName(const std::string& folderUtf8, const std::string& pathUtf8) {
  if (auto name = BrowsedName(folderUtf8, pathUtf8)) return name;
  std::error_code ec;
  const auto folder = std::filesystem::weakly_canonical(std::filesystem::u8path(folderUtf8), ec);
  if (ec) return std::nullopt;
  const auto path = std::filesystem::weakly_canonical(std::filesystem::u8path(pathUtf8), ec);
  if (ec) return std::nullopt;
  return BrowsedName(folder.string(), path.string());
}

// The browsed file (UTF-8) as a drawing names the symbol; nothing, having
// said why, for a name drawings cannot keep or a file outside the folder.
std::optional<std::string> BrowsedSymbolTaken(const TDrawForm& f, const std::string& pathUtf8) {
  if (!NameDrawingsCanKeep(SymbolFolder(f), pathUtf8)) return std::nullopt;
  if (auto name = BrowsedSymbolName(SymbolFolder(f), pathUtf8)) return name;
  // A drawing keeps a symbol's name inside the symbol folder only, so a
  // file elsewhere cannot be referred to: say so, and where the folder is.
  ShowErrorMessage(SymbolText(kOutsideSymbolFolder) + "\n" + Cp932FromUtf8Replacing(SymbolFolder(f)));
  return std::nullopt;
}

// The symbol name of a choosing step (events 1, 4 and 9); nothing after a beep.
std::optional<std::string> ChosenSymbolName(TDrawForm& f, int event) {
  if (event == kEventTyped) return f.input.TypedText + ".jvs";
  if (event == kEventPickedElement) {
    if (const jv::tgDrawBase* e = PickedOf(f, event, {jv::kSymbol}))
      return jv::GetElementString(f.drawing, e->Text1);
  } else if (event == kEventFileChosen) {
    return BrowsedSymbolTaken(f, f.input.TypedText);
  }
  Beep();
  return std::nullopt;
}

std::optional<std::filesystem::path> SymbolFile(const TDrawForm& f, const std::string& name) {
  return jv::ResolveStoredName(SymbolFolder(f), name);
}

constexpr int kSymbolCutShort = 0x4009;
constexpr int kSymbolDamaged = 0x400A;
constexpr int kSymbolTooLarge = 0x400B;

// A file cut short, holding records of no figure type or figures of values
// no drawing has, is still used as far as it goes; one box says so. So is
// one of more figures than are read, up to where the reading stopped.
jv::FigureFile ReadSymbol(const TDrawForm& f, const std::string& name) {
  jv::FigureFile file = jv::ReadFigureFileIn(SymbolFolder(f), name, FigureFileKind::Symbol);
  if (file.status != FigureFileStatus::Read) return file;
  if (file.cutShort || file.skipped > 0)
    ShowErrorText(kSymbolCutShort);
  else if (file.damaged > 0)
    ShowErrorText(kSymbolDamaged);
  if (file.tooMany) ShowErrorText(kSymbolTooLarge);
  return file;
}

// A symbol that cannot be opened; a name of no regular file (a pipe, a
// folder) is said as what it is, as the roads that browse for a file say it.
void SayCannotOpenSymbol(const TDrawForm& f, const std::string& name, int textId) {
  // A link out of the folder is no symbol either, but /dev/zero is named.
  const std::string utf8 = Utf8FromCp932(name);
  const auto at = jv::TargetInFolder(SymbolFolder(f), utf8).value_or(std::filesystem::path(SymbolFolder(f)) / utf8);
  if (jv::RefusedAsNoRegularFile(at.string())) return;
  ShowErrorText(textId);
}

bool SaidDamaged(const jv::FigureFile& file) { return file.cutShort || file.skipped > 0 || file.damaged > 0; }

// Angle of a picked line, turned half a turn when picked on its right.
double PickedLineAngle(const TDrawForm& f, const jv::tgDrawBase& line) {
  const double a = jv::PseudoAngleToRad(jv::PseudoAngle(line.R(0), line.R(1), line.R(2), line.R(3)));
  const DPoint p = CurrentPoint(f);
  return jv::PointSideOfLine(line.R(0), line.R(1), line.R(2), line.R(3), p.x, p.y) ? a : a + std::numbers::pi;
}

// A typed angle in degrees up to a full turn either way, or a picked line.
// Nothing after a beep or the message.
std::optional<double> AngleInput(TDrawForm& f, int event, int messageId) {
  if (event == kEventTyped) {
    if (std::fabs(f.input.TypedValue) > 360) {
      ShowErrorText(messageId);
      return std::nullopt;
    }
    return f.input.TypedValue * kDegree;
  }
  if (const jv::tgDrawBase* line = PickedOf(f, event, {jv::kLine})) return PickedLineAngle(f, *line);
  Beep();
  return std::nullopt;
}

const jv::tgDrawBase* PickedSymbol(TDrawForm& f, int event) {
  const jv::tgDrawBase* e = PickedOf(f, event, {jv::kSymbol});
  if (!e) Beep();
  return e;
}

void StartSymbolPreview(TDrawForm& f) {
  const DPoint p = CurrentPoint(f);
  f.PreviewSymbol(p.x, p.y, kPreviewStart | kPreviewDraw, RunValues().symbolAngle, 1, RunValues().symbolName);
}

bool SameName(const std::string& a, const std::string& b) {
  return jv::Cp932AsciiUpper(a) == jv::Cp932AsciiUpper(b);
}

int MovingSymbol = -1;

// ---- 4080 ------------------------------------------------------------------

struct SaveWindow {
  DPoint base, corner;
};
SaveWindow SaveState;

bool ArcInWindow(const TrapWindow& w, const jv::tgDrawBase& e, bool circle) {
  return ArcPointsInWindow(w, e.R(0), e.R(1), e.R(2), circle ? 0 : e.R(3), circle ? jv::kTwoPi : e.R(4));
}

bool ChosenForSymbol(TDrawForm& f, int index, const TrapWindow& w) {
  const jv::tgDrawBase& e = f.drawing.Elements[index];
  switch (e.Type) {
    case jv::kLine:
      return e.LineType != kLineAuxiliary &&
             SegmentInRect(w.Left, w.Top, w.Right, w.Bottom, e.R(0), e.R(1), e.R(2), e.R(3)) != 0;
    case jv::kCircle: return e.LineType != kLineAuxiliary && ArcInWindow(w, e, true);
    case jv::kArc: return e.LineType != kLineAuxiliary && ArcInWindow(w, e, false);
    case jv::kNote: return PointInWindow(w, e.R(0), e.R(1));
    // Saved as the lines their explode gives, chosen as the window trap
    // chooses them.
    case jv::kEllipse:
    case jv::kCurve:
    case jv::kHatch: return jv::edit::TouchesWindow(f, index, w);
    default: return false;
  }
}

// Of the kinds the file cannot hold, those the window takes in, by kind.
std::map<int, std::size_t> SymbolLeftOut;

// Marks and highlights the elements of the window; false when there is
// none. `leftOffScreen` counts those it would have chosen had they been on
// the screen.
bool MarkSymbolWindow(TDrawForm& f, const TrapWindow& w, std::size_t& leftOffScreen) {
  bool any = false;
  SymbolLeftOut.clear();
  auto& elements = f.drawing.Elements;
  for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
    elements[i].WorkMark = 0;
    const jv::tgDrawBase& e = elements[i];
    if (jv::edit::OffScreenOnCurrentPage(f.drawing, e) && ChosenForSymbol(f, i, w)) ++leftOffScreen;
    if (!e.OnScreen || e.Deleted || e.Page != f.drawing.CurrentPage) continue;
    if (const int kind = LeftOutFigureKindText(e); kind != 0) {
      if (jv::edit::TouchesWindow(f, i, w)) ++SymbolLeftOut[kind];
      continue;
    }
    if (!ChosenForSymbol(f, i, w)) continue;
    elements[i].WorkMark = 1;
    f.DrawElement(i, kColourHighlight);
    any = true;
  }
  return any;
}

void RedrawMarked(TDrawForm& f) {
  for (int i = 0; i < static_cast<int>(f.drawing.Elements.size()); ++i)
    if (f.drawing.Elements[i].WorkMark) DrawInOwnColour(f, i);
}

// `shortened` counts the notes whose texts went in shortened.
std::vector<uint8_t> MarkedSymbolBytes(const TDrawForm& f, DPoint base, std::size_t& shortened) {
  std::vector<Figure> figures;
  for (const jv::tgDrawBase& e : f.drawing.Elements) {
    if (!e.WorkMark) continue;
    for (jv::Figure& g : SymbolFigures(f.drawing, e, base.x, base.y)) figures.push_back(std::move(g));
    if (FigureTextShortened(f.drawing, e)) ++shortened;
  }
  return jv::FigureFileBytes(FigureFileKind::Symbol, figures);
}

constexpr std::size_t kLongestSymbolPath = 127;

// A symbol file's name (UTF-8, its extension given) that drawings keep;
// false having said why.
bool SymbolNameTaken(const TDrawForm& f, const std::string& path) {
  if (!NameDrawingsCanKeep(SymbolFolder(f), path)) return false;
  if (Cp932FromUtf8Replacing(path).size() <= kLongestSymbolPath) return true;
  ShowErrorText(0x4087);
  return false;
}

// Asks for the file and writes the marked elements. False keeps the step.
bool SaveMarkedSymbol(TDrawForm& f) {
  f.ShowPrompt(0x4085);
  MakeFolderWhenMissing(SymbolFolder(f));
  FileDialogRequest r;
  r.folder = SymbolFolder(f);
  r.filter = SymbolText(0x4086);
  r.defaultSuffix = "jvs";
  // A name refused is refused in the dialog, which stays open for another.
  r.takes = [&f](const std::string& chosen) {
    return SymbolNameTaken(f, jv::SaveName(chosen, jv::SavedKind::Symbol));
  };
  const std::optional<std::string> chosen = Ui().SaveFileName(r);
  if (!chosen) return true;
  const std::string path = jv::SaveName(*chosen, jv::SavedKind::Symbol);
  const std::string shown = Cp932FromUtf8Replacing(path);
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      Ui().MessageBox(shown, SymbolText(0x4088), MessageIcon::Question, MessageButtons::OkCancel) != MessageResult::Ok)
    return false;
  std::size_t shortened = 0;
  if (const jv::SaveResult written = jv::WriteFileAtomically(path, MarkedSymbolBytes(f, SaveState.base, shortened));
      !written) {
    ShowErrorMessage(SymbolText(0x4089) + "\n" + Cp932FromUtf8Replacing(written.Reason()));
    return false;
  }
  if (shortened > 0) ShowErrorMessage(SymbolText(kFigureTextsShortenedTextId) + std::to_string(shortened));
  SayFiguresLeftOut(SymbolLeftOut);
  return true;
}

// ---- 4070 ------------------------------------------------------------------

int SymbolColour() { return ConfigSettings ? ConfigSettings->SymbolColor : 0; }

// The placed record as an element of the current page and layer; -1 when
// nothing was made.
int AddFigureElement(TDrawForm& f, const Figure& g) {
  const int colour = g.colour;
  const auto& r = g.reals;
  jv::ElementPainter* now = f.Painter();
  switch (g.type) {
    case jv::kFigureLine:
      return jv::AddLineElement(f.drawing, colour, g.lineType, g.width, r[0], r[1], r[2], r[3], now);
    case jv::kFigureCircle:
      return jv::AddCircleElement(f.drawing, colour, g.lineType, g.width, r[0], r[1], r[2], now);
    case jv::kFigureArc:
      return jv::AddArcElement(f.drawing, colour, g.lineType, g.width, r[0], r[1], r[2], r[3], r[4], now);
    case jv::kFigureText: {
      if (g.text1.empty()) return -1;
      jv::ModelSettings fontOfRecord;  // keeps the record's font name when it has one
      fontOfRecord.FontBoxName = g.text2;
      return jv::AddTextElement(f.drawing, fontOfRecord, colour, r[0], r[1], r[2], r[3], g.text1, g.text2,
                                    g.slant ? 1 : 0, now);
    }
    default: return -1;
  }
}

// The figures that gave no element are counted; those that the symbol's
// place and scale take past the doubles in `notFinite` alone.
size_t Explode(TDrawForm& f, int index, const std::vector<Figure>& figures, size_t& notFinite) {
  if (jv::RecordUndo(f.drawing, 1, index)) CloseUndoGroup(f);
  const jv::tgDrawBase s = f.drawing.Elements[index];
  f.drawing.Elements[index].Deleted = 1;
  f.drawing.Modified = true;
  const SymbolPlacement at{s.R(0), s.R(1), s.R(2), s.R(3)};
  const auto page = static_cast<std::size_t>(f.drawing.CurrentPage);
  const double sizeFactor = page < f.drawing.Pages.size() ? f.drawing.Pages[page].SizeFactor : 1.0;
  bool open = false;  // a line, circle or arc recorded since the last commit
  size_t lost = 0;
  for (const Figure& g : figures) {
    const Figure placed = PlacedFigure(g, at, sizeFactor, SymbolColour());
    if (!std::all_of(placed.reals.begin(), placed.reals.end(), [](double v) { return std::isfinite(v); })) {
      ++notFinite;
      continue;
    }
    const int made = AddFigureElement(f, placed);
    // A text record without a text is no figure to lose.
    if (made < 0 && !(g.type == jv::kFigureText && g.text1.empty())) ++lost;
    if (made < 0 || !RecordNew(f, made, true)) continue;
    if (g.type == jv::kFigureText) {
      CloseUndoGroup(f);
      open = false;
    } else {
      open = true;
    }
  }
  if (open) CloseUndoGroup(f);
  return lost;
}

}  // namespace

// ---- 4000 ------------------------------------------------------------------

void TDrawForm::SymbolPlaceCommand(int event) {
  CreateRunValues& v = RunValues();
  switch (CommandStep()) {
    case 0:
      ShowPrompt(0x4001);
      SetInputState(kAnySymbol, kBrowseToOpen, 0, 0);
      PrepareOpenDialog(*this, 0x4002);
      SetCommandStep(1);
      return;
    case 1: {
      const auto name = ChosenSymbolName(*this, event);
      if (!name) return;
      v.symbolName = *name;
      const jv::FigureFile file = ReadSymbol(*this, *name);
      if (file.status == FigureFileStatus::CannotOpen) return SayCannotOpenSymbol(*this, *name, 0x4004);
      if (file.status == FigureFileStatus::WrongMagic) return ShowErrorText(0x4003);
      EnterStep(*this, 3, 0x4005, kLines, kInputValue);
      OfferRepeatValue(v.symbolAngle / kDegree);
      return;
    }
    case 3: {
      const auto angle = AngleInput(*this, event, 0x4006);
      if (!angle) return;
      v.symbolAngle = *angle;
      EnterStep(*this, 4, 0x4007, kPointOrMark, kPointInputFlags);
      WithdrawRepeatValue();
      StartSymbolPreview(*this);
      return;
    }
    case 4: {
      const auto p = PointInput(*this, event);
      if (!p) return;
      EndPreview();
      KeepNewElement(*this, jv::AddSymbolElement(drawing, p->x, p->y, v.symbolAngle, 1, v.symbolName, Painter()));
      EnterStep(*this, 4, 0x4007, kPointOrMark, kPointInputFlags);
      StartSymbolPreview(*this);
      return;
    }
    default: Restart(*this);
  }
}

// ---- 4010 ------------------------------------------------------------------

void TDrawForm::SymbolMoveCommand(int event) {
  switch (CommandStep()) {
    case 0: EnterStep(*this, 1, 0x4011, kSymbolOnLayer, 0); return;
    case 1: {
      const jv::tgDrawBase* s = PickedSymbol(*this, event);
      if (!s) return;
      MovingSymbol = input.PickedElement;
      ShowPrompt(0x4012);
      DrawElement(MovingSymbol, kColorErase);
      input.HiddenElement = MovingSymbol;  // redraws leave its old place empty
      SetInputState(kPointOrMark, kPointInputFlags, 0, 0);
      const DPoint p = CurrentPoint(*this);
      PreviewSymbolMove(p.x, p.y, kPreviewStart | kPreviewDraw, MovingSymbol);
      SetCommandStep(2);
      return;
    }
    case 2: {
      if (!KeptElement(*this, MovingSymbol, {jv::kSymbol})) return Restart(*this);
      if (event == kEventTyped) return Beep();
      const auto p = PointInput(*this, event);
      if (!p) return;
      EndPreview();
      const int i = MovingSymbol;
      if (jv::RecordUndo(drawing, 2, i)) CloseUndoGroup(*this);
      drawing.Elements[i].SetR(0, p->x);
      drawing.Elements[i].SetR(1, p->y);
      drawing.Modified = true;
      input.HiddenElement = -1;
      DrawInOwnColour(*this, i);
      Restart(*this);
      return;
    }
    default: Restart(*this);
  }
}

// ---- 4020, 4030, 4040 --------------------------------------------------------

void TDrawForm::SymbolScaleCommand(int event) {
  CreateRunValues& v = RunValues();
  switch (CommandStep()) {
    case 0:
      EnterStep(*this, 1, 0x4021, 0, kInputValue);
      OfferRepeatValue(v.symbolScale);
      return;
    case 1: {
      if (event != kEventTyped) return Beep();
      const double s = std::fabs(input.TypedValue);
      if (s < 0.01 || s > 100) return ShowErrorText(0x4022);
      v.symbolScale = s;
      WithdrawRepeatValue();
      EnterStep(*this, 2, 0x4023, kSymbolOnLayer, 0);
      return;
    }
    case 2:
      if (PickedSymbol(*this, event))
        // A mirrored symbol (negative scale) stays mirrored.
        ChangeElement(*this, input.PickedElement,
                      [&](jv::tgDrawBase& e) { e.SetR(3, std::copysign(v.symbolScale, e.R(3))); });
      return;
    default: Restart(*this);
  }
}

void TDrawForm::SymbolRotateCommand(int event) {
  CreateRunValues& v = RunValues();
  switch (CommandStep()) {
    case 0:
      EnterStep(*this, 1, 0x4033, kLines, kInputValue);
      OfferRepeatValue(v.symbolRotation / kDegree);
      return;
    case 1: {
      const auto angle = AngleInput(*this, event, 0x4033);
      if (!angle) return;
      v.symbolRotation = *angle;
      WithdrawRepeatValue();
      EnterStep(*this, 2, 0x4033, kSymbolOnLayer, 0);
      return;
    }
    case 2:
      if (PickedSymbol(*this, event))
        ChangeElement(*this, input.PickedElement, [&](jv::tgDrawBase& e) { e.SetR(2, v.symbolRotation); });
      return;
    default: Restart(*this);
  }
}

void TDrawForm::SymbolMirrorCommand(int event) {
  switch (CommandStep()) {
    case 0: EnterStep(*this, 1, 0x4041, kSymbolOnLayer, kInputValue); return;
    case 1:
      if (PickedSymbol(*this, event))
        ChangeElement(*this, input.PickedElement, [](jv::tgDrawBase& e) {
          double a = e.R(2) + std::numbers::pi;
          if (a > jv::kTwoPi) a -= jv::kTwoPi;
          if (std::fabs(a) < 0.00005 || a == jv::kTwoPi) a = 0;
          e.SetR(2, a);
        });
      return;
    default: Restart(*this);
  }
}

// ---- 4050, 4060 --------------------------------------------------------------

namespace {

// Step 1 of quote and replace: the picked symbol's name is remembered and
// the new file is asked for.
void TakePickedSymbolName(TDrawForm& f, int event, int prompt, int filterId) {
  const jv::tgDrawBase* s = PickedSymbol(f, event);
  if (!s) return;
  RunValues().symbolName = jv::GetElementString(f.drawing, s->Text1);
  PrepareOpenDialog(f, filterId);
  EnterStep(f, 2, prompt, kAnySymbol, kBrowseToOpen);
}

// The name of an existing file of the symbol folder for step 2; nothing
// after a beep or the message.
std::optional<std::string> ExistingSymbolName(TDrawForm& f, int event, int missingId) {
  const auto name = ChosenSymbolName(f, event);
  if (!name) return std::nullopt;
  if (!SymbolFile(f, *name)) {
    ShowErrorText(missingId);
    return std::nullopt;
  }
  return name;
}

}  // namespace

void TDrawForm::SymbolQuoteCommand(int event) {
  switch (CommandStep()) {
    case 0: EnterStep(*this, 1, 0x4051, kAnySymbol, kInputValue); return;
    case 1: TakePickedSymbolName(*this, event, 0x4052, 0x4053); return;
    case 2: {
      const auto name = ExistingSymbolName(*this, event, 0x4054);
      if (!name) return;
      const std::string wanted = RunValues().symbolName;
      const std::size_t n = drawing.Elements.size();
      bool found = false;
      for (std::size_t i = 0; i < n; ++i) {
        const jv::tgDrawBase e = drawing.Elements[i];
        const auto page = static_cast<std::size_t>(e.Page);
        if (page >= drawing.Pages.size() || !drawing.Pages[page].Shown || e.Type != jv::kSymbol || e.Deleted ||
            !e.OnScreen || !SameName(jv::GetElementString(drawing, e.Text1), wanted))
          continue;
        found = true;
        KeepNewElement(*this, jv::AddSymbolElement(drawing, e.R(0), e.R(1), 0, 1, *name, Painter()));
      }
      if (!found) ShowErrorText(0x4055);
      Restart(*this);
      return;
    }
    default: Restart(*this);
  }
}

void TDrawForm::SymbolReplaceCommand(int event) {
  switch (CommandStep()) {
    case 0: EnterStep(*this, 1, 0x4061, kSymbolOnLayer, 0); return;
    case 1: TakePickedSymbolName(*this, event, 0x4062, 0x4063); return;
    case 2: {
      const auto name = ExistingSymbolName(*this, event, 0x4064);
      if (!name) return;
      const std::string wanted = RunValues().symbolName;
      bool found = false, recorded = false;
      for (int i = 0; i < static_cast<int>(drawing.Elements.size()); ++i) {
        const jv::tgDrawBase& e = drawing.Elements[i];
        if (e.Type != jv::kSymbol || e.Deleted || e.Page != drawing.CurrentPage ||
            e.Layer != drawing.CurrentLayer || !SameName(jv::GetElementString(drawing, e.Text1), wanted))
          continue;
        found = true;
        recorded = jv::RecordUndo(drawing, 12, i) || recorded;
        DrawElement(i, kColorErase);
        const int text = jv::AddString(drawing, *name);
        drawing.Elements[i].Text1 = text;
        drawing.Modified = true;
        DrawInOwnColour(*this, i);
      }
      if (recorded) CloseUndoGroup(*this);
      if (!found) ShowErrorText(0x4065);
      Restart(*this);
      return;
    }
    default: Restart(*this);
  }
}

// ---- 4070 ------------------------------------------------------------------

void TDrawForm::SymbolExplodeCommand(int event) {
  switch (CommandStep()) {
    case 0: EnterStep(*this, 1, 0x4071, kSymbolOnLayer, 0); return;
    case 1: {
      const jv::tgDrawBase* s = PickedSymbol(*this, event);
      if (!s) return;
      const int index = input.PickedElement;
      const jv::FigureFile file = ReadSymbol(*this, jv::GetElementString(drawing, s->Text1));
      if (file.status == FigureFileStatus::CannotOpen)
        return SayCannotOpenSymbol(*this, jv::GetElementString(drawing, s->Text1), 0x4072);
      if (file.status == FigureFileStatus::WrongMagic) return ShowErrorText(0x4073);
      // Figures of no size (a line of no length, lost to damage) give no
      // element: said, unless the read said the file was damaged.
      size_t notFinite = 0;
      if (Explode(*this, index, file.figures, notFinite) > 0 && !SaidDamaged(file)) ShowErrorText(kSymbolDamaged);
      jv::edit::SayLeftAsTheyWere(drawing, notFinite);
      Restart(*this);
      return;
    }
    default: Restart(*this);
  }
}

// ---- 4080 ------------------------------------------------------------------

void TDrawForm::SymbolSaveCommand(int event) {
  switch (CommandStep()) {
    case 0: EnterStep(*this, 1, 0x4081, kPointPickMask, kPointInputFlags); return;
    case 1: {
      if (event == kEventFreePoint) return Beep();
      const auto p = PointInput(*this, event);
      if (!p) return;
      SaveState.base = *p;
      ShowPrompt(0x4082);
      SetCommandStep(2);
      return;
    }
    case 2: {
      const auto p = PointInput(*this, event);
      if (!p) return;
      SaveState.corner = *p;
      ShowPrompt(0x4083);
      PreviewRectangle(p->x, p->y, kPreviewStart | kPreviewDraw);
      SetCommandStep(3);
      return;
    }
    case 3: {
      const auto p = PointInput(*this, event);
      if (!p) return;
      const DPoint c = SaveState.corner;
      if (jv::PointDistance(c.x, c.y, p->x, p->y) < 0.0001) return Beep();
      EndPreview();
      std::size_t leftOffScreen = 0;
      if (!MarkSymbolWindow(*this, OrderedWindow(c.x, c.y, p->x, p->y), leftOffScreen)) {
        jv::edit::SayNothingTaken(0x4084, kSymbolLeftOffScreenText, leftOffScreen);
        PreviewRectangle(c.x, c.y, kPreviewStart | kPreviewDraw);
        return;
      }
      jv::edit::SayLeftOffScreen(kSymbolLeftOffScreenText, leftOffScreen);
      const bool done = SaveMarkedSymbol(*this);
      RedrawMarked(*this);
      if (done) return Restart(*this);
      // The step wants the second corner again, as the band shows.
      ShowPrompt(0x4083);
      PreviewRectangle(c.x, c.y, kPreviewStart | kPreviewDraw);
      return;
    }
    default: Restart(*this);
  }
}
