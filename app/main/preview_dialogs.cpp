// The drawing and symbol dialogs of the main window show the file under
// the selection as a drawing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/main/main_form.h"
#include "app/settings/config_dlg.h"
#include "core/files/drawing_file.h"
#include "import/dwg/drawing/dwg_preview.h"
#include "import/panel/cad_file_dialogs.h"
#include "import/panel/cad_panel.h"

namespace {

// The engine's drawing in the panel, through the panel's own drawing
// reader, from memory: a file for it in the shared temporary folder could
// be a link another user planted there. True when it failed.
bool ShowDrawing(TCADPanel& panel, const jv::Drawing& drawing, const std::string& fileName) {
  const std::vector<uint8_t> bytes = jv::DrawingFileBytes(drawing, jv::HeadFormat::Native);
  std::string error;
  return !panel.ReadJv1Bytes(bytes, fileName, error);
}

// A DWG drawing in the preview: the engine's walk gives its elements.
bool PreviewDwg(TCADPanel& panel, const std::string& fileName) {
  jv::Drawing drawing;
  return !jv::dwg::ReadEngineDrawing(fileName, drawing) || ShowDrawing(panel, drawing, fileName);
}

// A DXF drawing as opening it reads it: through the engine (rotated
// inserts, hatch patterns, coded characters as the drawing gets them), and
// through the panel's reader where the opening hands the file to it.
bool PreviewDxf(TCADPanel& panel, const std::string& fileName) {
  jv::Drawing drawing;
  bool handBack = false;
  if (jv::dwg::ReadEngineDrawing(fileName, drawing, &handBack)) return ShowDrawing(panel, drawing, fileName);
  if (!handBack) return true;
  std::string error;
  panel.ReadDXF(fileName, error);
  return false;
}

}  // namespace

jv::FileDialogRequest TMainForm::WithDrawingPreview(jv::FileDialogRequest request, bool frames) const {
  request.drawingPreview = true;
  if (frames && ConfigDlg) request.titlePath = ConfigDlg->TitleFolderPath("");
  return request;
}

void TMainForm::RegisterDrawingPreviews() {
  RegisterPreviewReader(".dwg", PreviewDwg);
  RegisterPreviewReader(".dxf", PreviewDxf);
}
