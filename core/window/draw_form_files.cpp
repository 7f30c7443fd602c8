// Starting, reading, writing, importing and exporting the drawing.
#include <QGuiApplication>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "core/display/bezier.h"
#include "core/display/composite_expansion.h"
#include "core/files/drawing_file.h"
#include "core/files/folder_names.h"
#include "core/files/missing_named_files.h"
#include "core/model/finite_elements.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"
#include "core/window/config_settings.h"
#include "core/window/draw_form.h"
#include "core/window/import_drawing.h"
#include "core/window/user_notes.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/named_files_boxes.h"
#include "platform/ui/ui_services.h"

void jv::NewImportDrawing(Drawing& d, const std::string& fileName, const ModelSettings& s) {
  NewDrawing(d, fileName, s);
  const std::string stem = std::filesystem::path(fileName).stem().string();
  // A name unpacked from an archive of Japanese Windows is CP932 already.
  const bool cp932 = !IsUtf8Text(stem) && IsCp932Text(stem);
  d.Pages[d.CurrentPage].PageName = cp932 ? stem : Cp932FromUtf8(stem).value_or("Page0");
}

jv::ModelSettings TDrawForm::DrawingRules() const {
  jv::ModelSettings s;
  if (!ConfigSettings) return s;
  s.AutoPenLine = ConfigSettings->AutoPenLine;
  s.AutoPenDim = ConfigSettings->AutoPenDim;
  s.AutoPenText = ConfigSettings->AutoPenText;
  s.PaperSize = ConfigSettings->PaperSize;
  s.PaperDirection = ConfigSettings->PaperDirection;
  s.WhiteConvertCheck = ConfigSettings->WhiteConvert;
  s.BlackConvertCheck = ConfigSettings->BlackConvert;
  s.FontName = ConfigSettings->FontName;
  // The font box: an empty answer stands for the settings' face.
  s.FontBoxName = jv::MainWindowHost ? jv::MainWindowHost->FontBoxName() : std::string();
  if (s.FontBoxName.empty()) s.FontBoxName = s.FontName;
  return s;
}

// The caption shows the name; the drawing keeps its bytes, which Save uses.
void TDrawForm::ShowFileName() { setWindowTitle(jv::QStringFromPath(drawing.FileName)); }

void TDrawForm::RefreshLayerTabs() {
  if (LayersChanged) LayersChanged();
}

void TDrawForm::NewDrawing(const std::string& fileName) {
  EndCommandInProgress();
  jv::NewDrawing(drawing, fileName, DrawingRules());
  ShowFileName();
  RefreshLayerTabs();
}

namespace {

// Shows what a reader or writer left for the user and tells whether it worked.
bool Reported(const jv::FileResult& r) {
  jv::ShowUserNotes(r.notes);
  return r.ok;
}

// Notes below the smallest size a drawing file keeps, given that size:
// counted by the save and by the read.
constexpr int kNotesSavedRaised = 0x0341;
constexpr int kNotesReadRaised = 0x0342;
constexpr int kTextsSavedCut = 0x0343;

// The file's name, a line break and the text, in the reading message's box.
void SayOfFile(const std::string& fileName, const std::string& text) {
  const jv::LanguageTexts& texts = jv::ProgramTexts();
  jv::Ui().MessageBox(jv::Cp932FromUtf8(fileName).value_or(fileName) + "\n" + text, texts.TextById(0x0300),
                      jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
}

// A drawing read short says so once, naming the file, whatever the damage.
void SayDamaged(const std::string& fileName, int textId) { SayOfFile(fileName, jv::ProgramTexts().TextById(textId)); }

// A count the save or read changed, said with the file's name.
void SayCounted(const std::string& fileName, int textId, std::size_t count) {
  if (count > 0) SayOfFile(fileName, jv::ProgramTexts().TextById(textId) + std::to_string(count));
}

// Symbols and frames that their folders lack are drawn not at all (a
// drawing from another program folder, a folder unpacked with names in
// other bytes): named once as the drawing comes in or goes out.
void SayMissingNamedFiles(const jv::Drawing& d, const DisplaySettings& s, int page = -1) {
  const jv::MissingNamedFiles m = jv::FindMissingNamedFiles(d, s.SymbolFolder, s.TitleFolder, page);
  jv::ShowNamedFilesNotFound(jv::kSymbolsNotFound, m.symbols);
  jv::ShowNamedFilesNotFound(jv::kFramesNotFound, m.frames);
}

bool Saved(const jv::FileResult& r, const std::string& fileName) {
  if (!Reported(r)) return false;
  SayCounted(fileName, kNotesSavedRaised, r.raisedNoteSizes);
  SayCounted(fileName, kTextsSavedCut, r.cutTexts);
  return true;
}

}  // namespace

// The file is read beside the open drawing, which it replaces only when
// accepted and, if damaged, when some element could be read. NaN and the
// infinities are damage: their elements are left out and named.
bool TDrawForm::LoadNativeOrSibling(const std::string& fileName, bool sibling) {
  jv::Drawing read;
  const jv::FileResult r = sibling ? jv::LoadSiblingFile(read, fileName, DrawingRules())
                                   : jv::LoadDrawingFile(read, fileName, DrawingRules());
  if (!Reported(r)) return false;
  const jv::NonFiniteLeftOut nonFinite = jv::LeaveOutNonFinite(read);
  std::map<std::string, int> leftOut;
  jv::AddNonFiniteKind(leftOut, nonFinite.elements);
  const bool damaged = !r.issues.empty() || nonFinite.Any();
  if (damaged && read.Elements.empty()) {
    SayDamaged(fileName, jv::read_text::kDamagedNothing);
    jv::ShowLeftOutKinds(leftOut);
    return false;
  }
  if (nonFinite.Any()) {
    // A save over the file would lose what was left out: it asks first.
    read.Modified = true;
    read.DamagedSource = fileName;
  }
  EndCommandInProgress();
  read.Notes = std::move(drawing.Notes);  // not shown yet: they go on with the new one
  drawing = std::move(read);
  if (damaged) SayDamaged(fileName, jv::read_text::kDamagedPart);
  jv::ShowLeftOutKinds(leftOut);
  SayCounted(fileName, kNotesReadRaised, r.raisedNoteSizes);
  SayMissingNamedFiles(drawing, displaySettings);
  ShowFileName();
  RefreshLayerTabs();
  return true;
}

bool TDrawForm::LoadDrawingFile(const std::string& fileName) { return LoadNativeOrSibling(fileName, false); }

bool TDrawForm::LoadSiblingFile(const std::string& fileName) { return LoadNativeOrSibling(fileName, true); }

bool TDrawForm::SaveDrawingFile(const std::string& fileName) {
  return Saved(jv::SaveDrawingFile(drawing, fileName), fileName);
}

bool TDrawForm::SaveSiblingFile(const std::string& fileName) {
  return Saved(jv::SaveSiblingFile(drawing, fileName), fileName);
}

// The imports' common frame: a new drawing named after the file with its
// page named after the name part, `fill` for the content, then layer 0,
// tabs, fitted view, redraw, no history and the start event.
void TDrawForm::ImportInto(const std::string& fileName, const std::function<void(jv::tgPage&)>& fill) {
  TryImportInto(fileName, [&fill](jv::tgPage& page) {
    fill(page);
    return true;
  });
}

bool TDrawForm::TryImportInto(const std::string& fileName, const std::function<bool(jv::tgPage&)>& fill,
                              size_t* nonFinite) {
  if (nonFinite) *nonFinite = 0;
  // The open drawing waits aside, whole, until the import has given
  // something; messages it has not shown yet go on with the new one.
  jv::Drawing kept = std::move(drawing);
  drawing.HeaderBlock = kept.HeaderBlock;
  drawing.Notes = kept.Notes;
  bool filled = false;
  try {
    jv::NewImportDrawing(drawing, fileName, DrawingRules());
    filled = fill(drawing.Pages[drawing.CurrentPage]);
  } catch (...) {
    drawing = std::move(kept);
    throw;
  }
  if (filled) {
    // What the readers made of numbers no drawing has stays out, as damage.
    const size_t left = jv::LeaveOutNonFinite(drawing).elements;
    if (nonFinite) *nonFinite = left;
    if (left > 0 && drawing.Elements.empty()) filled = false;
  }
  if (!filled) {
    drawing = std::move(kept);
    return false;
  }
  // The command in progress ends in the drawing it was working in, whose
  // elements its picks and figures name.
  std::swap(drawing, kept);
  EndCommandInProgress();
  std::swap(drawing, kept);
  drawing.CurrentLayer = 0;
  ShowFileName();
  RefreshLayerTabs();
  ZoomToFit();
  RedrawAll(false);
  jv::ClearUndoHistory(drawing);
  ExecuteCommand(-1);
  return true;
}

jv::DxfSources TDrawForm::DxfExpansion() {
  jv::DxfSources sources;
  sources.CurvePolyline = [](std::span<const jv::tgPoint> points, bool closed) {
    std::vector<jv::DPoint> in;
    in.reserve(points.size());
    for (const auto& p : points) in.push_back({p.x, p.y});
    std::vector<jv::tgPoint> out;
    for (const jv::DPoint& p : jv::CurveStepPoints(in, closed)) out.push_back({p.x, p.y});
    return out;
  };
  sources.Expand = [this](const jv::tgDrawBase& e, int colour, std::vector<jv::DxfPrimitive>& out) {
    // The expansion appends with the pen in force: the element's colour,
    // so that dimensions and annotations carry it into their primitives.
    const auto savedColor = display.ActiveColor, savedType = display.ActiveLineType,
               savedWidth = display.ActiveLineWidth;
    display.ActiveColor = colour;
    display.ActiveLineType = e.LineType;
    display.ActiveLineWidth = e.LineWidth;
    jv::ExpansionTarget target{primitives, display, scaled};
    if (jv::ExpandCompositeForOutput(target, drawing, e, displaySettings.SymbolFolder)) {
      for (const jv::tgDrawBuf& b : primitives.Used()) out.push_back({b.Kind, b.Color, b.LineType, b.Values, b.Text});
    }
    display.ActiveColor = savedColor;
    display.ActiveLineType = savedType;
    display.ActiveLineWidth = savedWidth;
  };
  return sources;
}

jv::SaveResult TDrawForm::WriteDxfFile(const std::string& fileName) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  jv::DxfOptions options;
  const jv::tgPage* page =
      drawing.CurrentPage >= 0 && drawing.CurrentPage < static_cast<int>(drawing.Pages.size())
          ? &drawing.Pages[drawing.CurrentPage]
          : nullptr;
  if (ConfigSettings) {
    options.DxfTextFactor = ConfigSettings->DxfTextFactor;
    if (page && !page->FrameFile.empty()) {
      if (auto found = jv::ResolveStoredName(ConfigSettings->TitleFolder, page->FrameFile))
        options.TitleBlockFile = *found;
    }
  }
  if (page) UpdateScaledSizes(page->SizeFactor);
  // The page goes out without what its folders lack: said before it is written.
  SayMissingNamedFiles(drawing, displaySettings, drawing.CurrentPage);
  jv::DxfSources sources = DxfExpansion();
  std::size_t dropped = 0;  // composites written with a part of their figures
  sources.Expand = [this, &dropped, expand = std::move(sources.Expand)](const jv::tgDrawBase& e, int colour,
                                                                        std::vector<jv::DxfPrimitive>& out) {
    expand(e, colour, out);
    if (primitives.Dropped) ++dropped;
  };
  const jv::SaveResult written = jv::WriteDxfFile(drawing, fileName, options, sources);
  QGuiApplication::restoreOverrideCursor();
  if (written && dropped > 0)
    jv::ShowErrorMessage(jv::ProgramTexts().TextById(jv::kPrimitivesDroppedTextId) + std::to_string(dropped));
  return written;
}
