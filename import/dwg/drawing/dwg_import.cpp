// The DWG import of the drawing window: the file is read into a picture
// first, so a file the engine refuses leaves the open drawing as it was.
#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/window/draw_form.h"
#include "import/dwg/drawing/engine_import.h"
#include "import/dwg/readers/dxf_image.h"
#include "platform/text/copies_cut_text.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/named_files_boxes.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kVersionRefused = 0x03B1;   // a DWG of a version not read, with its version text
constexpr int kPasswordRefused = 0x03B2;  // a password-protected DWG

// The file's name, a line break and the text of the id, in a box. A
// referenced drawing's name comes from the file, damaged or not: only what
// of it reads as text is shown.
void Say(const std::string& fileName, int textId, jv::MessageIcon icon) {
  const jv::LanguageTexts& texts = jv::ProgramTexts();
  jv::Ui().MessageBox(jv::ReadableCp932(fileName) + "\n" + texts.TextById(textId),
                      texts.TextById(jv::read_text::kCaption), icon, jv::MessageButtons::Ok);
}

// Copies of blocks stopped at their bound, with the block where.
void SayCopiesCut(const std::string& fileName, const jv::dwg::EngineImport& read) {
  if (!read.blockCopiesCut) return;
  const jv::LanguageTexts& texts = jv::ProgramTexts();
  jv::Ui().MessageBox(jv::ReadableCp932(fileName) + "\n" + jv::CopiesCutText(read.copiesCutIn),
                      texts.TextById(jv::read_text::kCaption), jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
}

// Copies of blocks, then the pattern lines of hatches, stopped at their
// bounds.
void SayBoundsMet(const std::string& fileName, const jv::dwg::EngineImport& read) {
  SayCopiesCut(fileName, read);
  if (read.patternLinesCut) Say(fileName, jv::read_text::kPatternLinesCut, jv::MessageIcon::Exclamation);
}

// Each referenced drawing read short or not at all, by its own name.
void ReportReferences(const jv::dwg::EngineImport& read) {
  std::vector<std::string> fonts;  // named once, in one box
  for (const jv::dwg::TcdReferenceTrouble& t : read.referenceTroubles) {
    if (t.Font) {
      if (std::find(fonts.begin(), fonts.end(), t.FileName) == fonts.end()) fonts.push_back(t.FileName);
    } else if (t.Unread) {
      jv::ShowReferenceUnread(t.FileName);
    } else {
      Say(t.FileName, jv::read_text::kDamagedPart, jv::MessageIcon::Exclamation);
    }
  }
  jv::ShowNamedFilesNotFound(jv::kFontsNotFound, fonts);
}

}  // namespace

bool TDrawForm::ImportWithConverter(const std::string& fileName, bool layerFlag, EngineHandBack* handBack,
                                    jv::dwg::EngineImportResult* early) {
  if (handBack) *handBack = {};
  jv::dwg::EngineImport read;
  bool imported = false;
  size_t nonFinite = 0;
  try {
    // Nothing read is no drawing: the open one stays, also when the read
    // fails half-way through the walk.
    imported = TryImportInto(fileName, [&](jv::tgPage&) {
      ImportLayerMode = layerFlag;
      if (early) {
        // Read meanwhile into a drawing of its own, made as this one was:
        // it takes what the open drawing hands on to the new one.
        early->drawing.HeaderBlock = drawing.HeaderBlock;
        early->drawing.Notes = std::move(drawing.Notes);
        drawing = std::move(early->drawing);
        read = std::move(early->read);
      } else {
        read = jv::dwg::ImportThroughEngine(fileName, drawing, DrawingRules(), layerFlag);
      }
      if (read.end != jv::dwg::EngineImport::End::Read) return false;
      if (handBack && jv::dwg::HandsBack(read, drawing)) {
        *handBack = {true, read.cutShort || read.damagedValues, drawing.Elements.size(), {}};
        return false;
      }
      return !drawing.Elements.empty();
    }, &nonFinite);
  } catch (const std::bad_alloc&) {
    read.end = jv::dwg::EngineImport::End::OutOfMemory;
  } catch (const std::exception& e) {
    read.end = jv::dwg::EngineImport::End::Failed;
    read.failure = e.what();
  }
  if (read.end == jv::dwg::EngineImport::End::OutOfMemory) {
    Say(fileName, jv::read_text::kOutOfMemory, jv::MessageIcon::Stop);
    return false;
  }
  if (read.end == jv::dwg::EngineImport::End::Failed) {
    // A file the engine cannot open goes to the other reader, which says so,
    // and that the engine found it damaged.
    if (handBack) {
      *handBack = {true, true, 0, read.failure};
      return false;
    }
    // A version or protection not read is said in the user's language.
    if (read.refusal == jv::dwg::DwgRefusal::Version) {
      const jv::LanguageTexts& texts = jv::ProgramTexts();
      jv::Ui().MessageBox(jv::ReadableCp932(fileName) + "\n" + texts.TextById(kVersionRefused) +
                              jv::ReadableCp932(read.refusedVersion),
                          texts.TextById(jv::read_text::kCaption), jv::MessageIcon::Stop, jv::MessageButtons::Ok);
      return false;
    }
    if (read.refusal == jv::dwg::DwgRefusal::Password) {
      Say(fileName, kPasswordRefused, jv::MessageIcon::Stop);
      return false;
    }
    jv::ShowErrorMessage(read.failure);
    return false;
  }
  if (handBack && handBack->given) return false;
  jv::AddNonFiniteKind(read.leftOut, nonFinite);
  jv::AddPaperSpaceKind(read.leftOut, read.paperSpaceLeftOut);
  jv::AddParagraphsTakenKind(read.leftOut, read.paragraphsTaken);
  const bool damaged = read.cutShort || read.damagedValues || nonFinite > 0;
  if (!imported) {
    Say(fileName, damaged ? jv::read_text::kDamagedNothing : jv::read_text::kNothingToImport, jv::MessageIcon::Stop);
    ReportReferences(read);
    // Nesting past the bounds can leave nothing at all: say why.
    SayBoundsMet(fileName, read);
    jv::ShowLeftOutKinds(read.leftOut);
    return false;
  }
  if (damaged) Say(fileName, jv::read_text::kDamagedPart, jv::MessageIcon::Exclamation);
  ReportReferences(read);
  SayBoundsMet(fileName, read);
  jv::ShowShortened(fileName, read.shortened);
  jv::ShowUnreadCodePage(fileName, read.unreadCodePage);
  jv::ShowAssumedCodePage(fileName, read.assumedCodePage);
  jv::ShowReplacedCharacters(fileName, read.replacedCharacters);
  jv::ShowNumberedLayers(fileName, read.numberedLayers);
  if (read.refusedByLayer > 0) {
    const jv::LanguageTexts& texts = jv::ProgramTexts();
    jv::Ui().MessageBox(jv::ReadableCp932(fileName) + "\n" + texts.TextById(jv::read_text::kLayersLeftOut) +
                            std::to_string(read.refusedByLayer),
                        texts.TextById(jv::read_text::kCaption), jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
  }
  jv::ShowLeftOutKinds(read.leftOut);
  return true;
}
