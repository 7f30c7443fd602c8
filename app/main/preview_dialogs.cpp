// The drawing and symbol dialogs of the main window show the file under
// the selection as a drawing.
#include "app/main/main_form.h"
#include "app/settings/config_dlg.h"

jv::FileDialogRequest TMainForm::WithDrawingPreview(jv::FileDialogRequest request, bool frames) const {
  request.drawingPreview = true;
  if (frames && ConfigDlg) request.titlePath = ConfigDlg->TitleFolderPath("");
  return request;
}
