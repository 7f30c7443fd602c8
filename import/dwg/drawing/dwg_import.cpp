// The DWG import of the drawing window: the file is read into a picture
// first, so a file the engine refuses leaves the open drawing as it was.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"
#include "core/model/page.h"
#include "core/window/draw_form.h"
#include "core/model/pages_layers.h"
#include "import/dwg/drawing/dwg_preview.h"
#include "import/dwg/drawing/entity_walk.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/text_codepages.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"

namespace {

// The file read with its entities walked into `target` as they are read,
// where the reader can: the walk is made on the converter before the read,
// in import mode, so entities take their import forms as they load.
std::unique_ptr<jv::dwg::TcdDXFImage> LoadForImport(const std::string& fileName, jv::dwg::ImportTarget& target,
                                                    std::unique_ptr<jv::dwg::ImportWalk>& walk) {
  return jv::dwg::LoadPicture(fileName, [&](jv::dwg::TcdDXFImage& p) {
    walk = std::make_unique<jv::dwg::ImportWalk>(*p.Converter, target);
  });
}

// Room for the elements a file of its size can give, so that the store
// does not move while the walk fills it: a move holds the old store and
// the new one at once, half as much again at the peak of a big import. The
// room is address space only until elements fill it (the store's blocks
// are mapped as they are touched). A line takes 32 bytes of a DXF file at
// the least; DWG entities give about as many elements per byte or fewer.
void ReserveElementsFor(jv::Drawing& drawing, const std::string& fileName) {
  constexpr std::uintmax_t kFewestBytesPerElement = 32;
  constexpr std::uintmax_t kMostReserved = 20'000'000;  // 2 GB of address space
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(fileName, ec);
  if (ec) return;
  try {
    drawing.Elements.reserve(static_cast<size_t>(std::min(bytes / kFewestBytesPerElement, kMostReserved)));
  } catch (const std::bad_alloc&) {
    // The store grows as it must.
  }
}

constexpr int kCaption = 0x0300;
constexpr int kTooManyCopies = 0x030C;     // the walk stopped at the bound on block copies
constexpr int kOutOfMemory = 0x030D;       // nothing imported, the open drawing kept
constexpr int kDamagedNothing = 0x0316;    // read short, and nothing of it imported
constexpr int kNothingToImport = 0x0317;   // read whole, but nothing in it imported
constexpr int kDamagedPart = 0x0318;       // read short: the part before imported
constexpr int kReferenceUnread = 0x0329;   // a referenced drawing not read at all
constexpr int kShortened = 0x0340;         // texts or layer names cut to what a drawing keeps
constexpr int kLayersLeftOut = 0x031A;     // entities on layers past what a page holds, counted

// A layer name with "\\U+XXXX" codes, as files write the characters their
// code page lacks, as the characters themselves.
std::string DecodedLayerName(const std::string& name) {
  if (name.find("\\U+") == std::string::npos && name.find("\\u+") == std::string::npos) return name;
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const bool code = i + 7 <= name.size() && name[i] == '\\' && (name[i + 1] == 'U' || name[i + 1] == 'u') &&
                      name[i + 2] == '+' &&
                      std::all_of(name.begin() + i + 3, name.begin() + i + 7,
                                  [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (!code) {
      out += name[i++];
      continue;
    }
    const auto c = static_cast<char16_t>(std::stoi(name.substr(i + 3, 4), nullptr, 16));
    out += jv::dwg::UnicodeToText(932, std::u16string(1, c));
    i += 7;
  }
  return out;
}

// The file's name, a line break and the text of the id, in a box.
void Say(const std::string& fileName, int textId, jv::MessageIcon icon) {
  const jv::LanguageTexts& texts = jv::ProgramTexts();
  jv::Ui().MessageBox(jv::Cp932FromUtf8(fileName).value_or(fileName) + "\n" + texts.TextById(textId),
                      texts.TextById(kCaption), icon, jv::MessageButtons::Ok);
}

// Each referenced drawing read short or not at all, by its own name.
void ReportReferences(const jv::dwg::TcdDXFImage& picture) {
  for (const jv::dwg::TcdReferenceTrouble& t : picture.ReferenceTroubles)
    Say(t.FileName, t.Unread ? kReferenceUnread : kDamagedPart, jv::MessageIcon::Exclamation);
}

// One message after the import names what it turned into no element.
void ReportLeftOut(const std::map<std::string, int>& leftOut) { jv::ShowLeftOutKinds(leftOut); }

}  // namespace

bool TDrawForm::ImportWithConverter(const std::string& fileName, bool layerFlag, EngineHandBack* handBack) {
  if (handBack) *handBack = {};
  std::unique_ptr<jv::dwg::TcdDXFImage> picture;
  std::unordered_map<std::string, int> layerIndex;
  std::map<std::string, int> leftOut;
  bool shortened = false;
  size_t refusedByLayer = 0;  // entities on layers the page could not take
  struct IndexInUse {
    TDrawForm& form;
    ~IndexInUse() { form.ImportLayerIndex = nullptr; }
  } inUse{*this};
  bool imported = false;
  try {
    // Nothing read is no drawing: the open one stays, also when the read
    // fails half-way through the walk.
    imported = TryImportInto(fileName, [&](jv::tgPage& page) {
      if (layerFlag) page.Layers.clear();  // the file's layers come on first use
      ImportLayerMode = layerFlag;
      ImportLayerIndex = &layerIndex;
      // Without the file's layers its layer names are not kept at all.
      jv::dwg::ImportTarget target{drawing, DrawingRules(), nullptr};
      if (layerFlag)
        target.selectLayer = [this, &refusedByLayer](const std::string& name) {
          const bool taken = SelectImportLayer(DecodedLayerName(name));
          if (!taken) ++refusedByLayer;
          return taken;
        };
      ReserveElementsFor(drawing, fileName);
      std::unique_ptr<jv::dwg::ImportWalk> walk;
      picture = LoadForImport(fileName, target, walk);
      walk->Finish();
      leftOut = std::move(target.leftOut);
      shortened = target.shortened || picture->Converter->TextsCut;
      if (page.Layers.empty()) page.Layers.push_back({"", 1});
      ImportLayerIndex = nullptr;
      // A read that stopped at the bound on block copies read what it was
      // asked to and made the first copies: no other reader does better.
      if (handBack && (picture->CutShort || (drawing.Elements.empty() && !picture->Converter->BlockCopiesCut))) {
        *handBack = {true, picture->CutShort, drawing.Elements.size()};
        return false;
      }
      return !drawing.Elements.empty();
    });
  } catch (const std::bad_alloc&) {
    picture.reset();  // its memory first: the box needs some
    Say(fileName, kOutOfMemory, jv::MessageIcon::Stop);
    return false;
  } catch (const std::exception& e) {
    // A file the engine cannot open goes to the other reader, which says so.
    if (handBack) {
      handBack->given = true;
      return false;
    }
    jv::ShowErrorMessage(e.what());
    return false;
  }
  if (handBack && handBack->given) return false;
  if (!imported) {
    Say(fileName, picture->CutShort ? kDamagedNothing : kNothingToImport, jv::MessageIcon::Stop);
    ReportReferences(*picture);
    // Nesting past the bounds can leave nothing at all: say why.
    if (picture->Converter->BlockCopiesCut) Say(fileName, kTooManyCopies, jv::MessageIcon::Exclamation);
    ReportLeftOut(leftOut);
    return false;
  }
  if (picture->CutShort) Say(fileName, kDamagedPart, jv::MessageIcon::Exclamation);
  ReportReferences(*picture);
  if (picture->Converter->BlockCopiesCut) Say(fileName, kTooManyCopies, jv::MessageIcon::Exclamation);
  if (shortened) Say(fileName, kShortened, jv::MessageIcon::Exclamation);
  if (refusedByLayer > 0) {
    const jv::LanguageTexts& texts = jv::ProgramTexts();
    jv::Ui().MessageBox(jv::Cp932FromUtf8(fileName).value_or(fileName) + "\n" + texts.TextById(kLayersLeftOut) +
                            std::to_string(refusedByLayer),
                        texts.TextById(kCaption), jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
  }
  ReportLeftOut(leftOut);
  return true;
}

bool jv::dwg::ReadEngineDrawing(const std::string& fileName, jv::Drawing& drawing, bool* handBack) {
  if (handBack) *handBack = false;
  jv::NewDrawing(drawing, fileName, {});
  ImportTarget target{drawing, {}, nullptr};
  try {
    std::unique_ptr<ImportWalk> walk;
    const std::unique_ptr<TcdDXFImage> picture = LoadForImport(fileName, target, walk);
    walk->Finish();
    // The same hand-back rule as the import's: copies cut at their bound are kept.
    if (handBack && (picture->CutShort || (drawing.Elements.empty() && !picture->Converter->BlockCopiesCut))) {
      *handBack = true;
      return false;
    }
  } catch (const std::exception&) {
    if (handBack) *handBack = true;
    return false;
  }
  return true;
}
