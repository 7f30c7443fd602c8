// The DWG import of the drawing window: the file is read into a picture
// first, so a file the engine refuses leaves the open drawing as it was.
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/error_boxes.h"
#include "core/model/page.h"
#include "core/window/draw_form.h"
#include "import/dwg/drawing/entity_walk.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"

bool TDrawForm::ImportWithConverter(const std::string& fileName, bool layerFlag) {
  std::unique_ptr<jv::dwg::TcdDXFImage> picture;
  try {
    // Import mode before the read: entities take their import forms as
    // they load.
    picture = jv::dwg::LoadPicture(fileName, [](jv::dwg::TcdDXFImage& p) {
      p.Converter->ImportMode = jv::dwg::TcdImportMode::imImport;
      p.Converter->ExpandInserts = 1;
    });
  } catch (const std::exception& e) {
    jv::ShowErrorMessage(e.what());
    return false;
  }
  std::unordered_map<std::string, int> layerIndex;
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
    if (page.Layers.empty()) page.Layers.push_back({"", 1});
    ImportLayerIndex = nullptr;
  });
  return true;
}
