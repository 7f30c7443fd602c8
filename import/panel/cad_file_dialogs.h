#pragma once
// Open and save dialogs with a drawing preview: the non-native file dialog
// with an import panel beside the file list that shows the file under the
// selection, read by the panel reader of its extension.
#include <QColor>
#include <QFileDialog>

#include "platform/ui/taking_file_dialog.h"
#include <functional>
#include <string>

class TCADPanel;

class TCADOpenDialog : public jv::TakingFileDialog {
 public:
  explicit TCADOpenDialog(QWidget* parent = nullptr);

  QColor Color = Qt::white;  // of the preview panel
  std::string TitlePath;     // handed to the preview panel
  std::string SymbolPath;

  // The preview exists from the showing of the dialog until its closing.
  TCADPanel* Preview() const { return preview_; }
  // Empties the preview and shows the file in it, when the file exists and
  // its extension has a reader; otherwise the preview stays as it is. A
  // file whose reader fails leaves the preview empty.
  void PreviewFile(const QString& path);

  static constexpr int kExtraWidth = 300;
  static constexpr int kPreviewWidth = 292;

 protected:
  void showEvent(QShowEvent* event) override;
  void Closing() override;

 private:
  TCADPanel* preview_ = nullptr;
};

class TCADSaveDialog : public TCADOpenDialog {
 public:
  explicit TCADSaveDialog(QWidget* parent = nullptr);
};

namespace jv {
struct FileDialogRequest;
}

// A preview reader for one more extension (lower case, with its dot), or in
// place of the panel's own for it, given by the program: the DWG engine lies
// beside the panel. It answers true when the read failed.
using TPreviewReader = std::function<bool(TCADPanel& panel, const std::string& fileName)>;
void RegisterPreviewReader(const std::string& extension, TPreviewReader read);

// The dialog the user-interface services run for a request that asks for
// the drawing preview, with the request's frame folder.
QFileDialog* NewCADFileDialog(const jv::FileDialogRequest& request, bool save, QWidget* parent);
