// The DWG import of the drawing window: the file is read into a picture
// first, so a file the engine refuses leaves the open drawing as it was.
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"
#include "core/model/page.h"
#include "core/window/draw_form.h"
#include "core/model/pages_layers.h"
#include "import/dwg/drawing/dwg_preview.h"
#include "import/dwg/drawing/entity_walk.h"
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

constexpr int kLeftOutText = 0x0328;

// One message after the import names what it turned into no element.
void ReportLeftOut(const std::map<std::string, int>& leftOut) {
  if (leftOut.empty()) return;
  std::string list;
  for (const auto& [kind, count] : leftOut) list += (list.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  const jv::LanguageTexts& texts = jv::ProgramTexts();
  jv::Ui().MessageBox(texts.TextById(kLeftOutText) + list, texts.TextById(0x0300), jv::MessageIcon::Information,
                      jv::MessageButtons::Ok);
}

}  // namespace

bool TDrawForm::ImportWithConverter(const std::string& fileName, bool layerFlag) {
  std::unique_ptr<jv::dwg::TcdDXFImage> picture;
  try {
    picture = LoadForImport(fileName);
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
  ImportInto(fileName, [&](jorvak::tgPage& page) {
    if (layerFlag) page.Layers.clear();  // the file's layers come on first use
    ImportLayerMode = layerFlag;
    ImportLayerIndex = &layerIndex;
    jv::dwg::ImportTarget target{drawing, DrawingRules(), [this](const std::string& name) { return SelectImportLayer(name); }};
    jv::dwg::WalkIntoDrawing(*picture->Converter, target);
    leftOut = std::move(target.leftOut);
    if (page.Layers.empty()) page.Layers.push_back({"", 1});
    ImportLayerIndex = nullptr;
  });
  ReportLeftOut(leftOut);
  return true;
}

bool jv::dwg::ReadEngineDrawing(const std::string& fileName, jorvak::Drawing& drawing) {
  std::unique_ptr<TcdDXFImage> picture;
  try {
    picture = LoadForImport(fileName);
  } catch (const std::exception&) {
    return false;
  }
  if (!picture) return false;
  jorvak::NewDrawing(drawing, fileName, {});
  ImportTarget target{drawing, {}, nullptr};
  WalkIntoDrawing(*picture->Converter, target);
  return true;
}
