// The DWG import of the drawing window: the file is read into a picture
// first, so a file the engine refuses leaves the open drawing as it was.
#include <exception>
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
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"

namespace {

std::unique_ptr<jv::dwg::TcdDXFImage> LoadForImport(const std::string& fileName) {
  // Import mode before the read: entities take their import forms as
  // they load.
  return jv::dwg::LoadPicture(fileName, [](jv::dwg::TcdDXFImage& p) {
    p.Converter->ImportMode = jv::dwg::TcdImportMode::imImport;
    p.Converter->ExpandInserts = 1;
  });
}

constexpr int kCaption = 0x0300;
constexpr int kTooManyCopies = 0x030C;     // the walk stopped at the bound on block copies
constexpr int kOutOfMemory = 0x030D;       // nothing imported, the open drawing kept
constexpr int kDamagedNothing = 0x0316;    // read short, and nothing of it imported
constexpr int kNothingToImport = 0x0317;   // read whole, but nothing in it imported
constexpr int kDamagedPart = 0x0318;       // read short: the part before imported
constexpr int kLeftOutText = 0x0328;       // kinds the import turned into no element
constexpr int kReferenceUnread = 0x0329;   // a referenced drawing not read at all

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
void ReportLeftOut(const std::map<std::string, int>& leftOut) {
  if (leftOut.empty()) return;
  std::string list;
  for (const auto& [kind, count] : leftOut) list += (list.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  const jv::LanguageTexts& texts = jv::ProgramTexts();
  jv::Ui().MessageBox(texts.TextById(kLeftOutText) + list, texts.TextById(kCaption), jv::MessageIcon::Information,
                      jv::MessageButtons::Ok);
}

}  // namespace

bool TDrawForm::ImportWithConverter(const std::string& fileName, bool layerFlag) {
  std::unique_ptr<jv::dwg::TcdDXFImage> picture;
  try {
    picture = LoadForImport(fileName);
  } catch (const std::bad_alloc&) {
    Say(fileName, kOutOfMemory, jv::MessageIcon::Stop);
    return false;
  } catch (const std::exception& e) {
    jv::ShowErrorMessage(e.what());
    return false;
  }
  std::unordered_map<std::string, int> layerIndex;
  std::map<std::string, int> leftOut;
  struct IndexInUse {
    TDrawForm& form;
    ~IndexInUse() { form.ImportLayerIndex = nullptr; }
  } inUse{*this};
  jv::dwg::TcdDXFConverter& converter = *picture->Converter;
  bool imported = false;
  try {
    // Nothing read is no drawing: the open one stays.
    imported = TryImportInto(fileName, [&](jv::tgPage& page) {
      if (layerFlag) page.Layers.clear();  // the file's layers come on first use
      ImportLayerMode = layerFlag;
      ImportLayerIndex = &layerIndex;
      jv::dwg::ImportTarget target{drawing, DrawingRules(), [this](const std::string& name) { return SelectImportLayer(name); }};
      jv::dwg::WalkIntoDrawing(converter, target);
      leftOut = std::move(target.leftOut);
      if (page.Layers.empty()) page.Layers.push_back({"", 1});
      ImportLayerIndex = nullptr;
      return !drawing.Elements.empty();
    });
  } catch (const std::bad_alloc&) {
    picture.reset();  // its memory first: the box needs some
    Say(fileName, kOutOfMemory, jv::MessageIcon::Stop);
    return false;
  }
  if (!imported) {
    Say(fileName, picture->CutShort ? kDamagedNothing : kNothingToImport, jv::MessageIcon::Stop);
    ReportReferences(*picture);
    return false;
  }
  if (picture->CutShort) Say(fileName, kDamagedPart, jv::MessageIcon::Exclamation);
  ReportReferences(*picture);
  if (converter.BlockCopiesCut) Say(fileName, kTooManyCopies, jv::MessageIcon::Exclamation);
  ReportLeftOut(leftOut);
  return true;
}

bool jv::dwg::ReadEngineDrawing(const std::string& fileName, jv::Drawing& drawing) {
  std::unique_ptr<TcdDXFImage> picture;
  try {
    picture = LoadForImport(fileName);
  } catch (const std::exception&) {
    return false;
  }
  if (!picture) return false;
  jv::NewDrawing(drawing, fileName, {});
  ImportTarget target{drawing, {}, nullptr};
  try {
    WalkIntoDrawing(*picture->Converter, target);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
