#include "import/panel/cad_file_dialogs.h"

#include <QGridLayout>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <filesystem>
#include <map>

#include "import/panel/cad_panel.h"
#include "platform/text/ascii_case.h"
#include "platform/text/path_text.h"
#include "platform/ui/ui_services.h"

namespace {

// Reads the file into the panel; true when the reader failed so that what
// it added must not be shown. The DXF and QX4 readers keep what they read
// up to a failure, and their failure texts are not shown.
struct PreviewReader {
  const char* extension;
  bool (*read)(TCADPanel& panel, const std::string& fileName);
};

template <bool (TCADPanel::*Read)(const std::string&, std::string&)>
bool Failed(TCADPanel& panel, const std::string& fileName) {
  std::string error;
  return !(panel.*Read)(fileName, error) && !error.empty();
}

constexpr PreviewReader kReaders[] = {
    {".qx7", [](TCADPanel& p, const std::string& f) {
       std::string error;
       return !p.ReadQX7(f, true, error);
     }},
    {".qx4", [](TCADPanel& p, const std::string& f) {
       p.ReadQX4(f, true);
       return false;
     }},
    {".hvs", Failed<&TCADPanel::ReadHVS>},
    {".hs7", Failed<&TCADPanel::ReadHS7>},
    {".jv1", Failed<&TCADPanel::ReadJv1>},
    {".jvs", Failed<&TCADPanel::ReadJvs>},
    {".dxf", [](TCADPanel& p, const std::string& f) {
       std::string error;
       p.ReadDXF(f, error);
       return false;
     }},
    {".jww", Failed<&TCADPanel::ReadJWW>},
};

std::map<std::string, TPreviewReader>& RegisteredReaders() {
  static std::map<std::string, TPreviewReader> readers;
  return readers;
}

std::string LowerExtension(const std::string& fileName) {
  return jv::ToAsciiLower(std::filesystem::path(fileName).extension().string());
}

}  // namespace

TCADOpenDialog::TCADOpenDialog(QWidget* parent) : jv::TakingFileDialog(parent) {
  // The preview lives inside the dialog, which a desktop's own dialog would not allow.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  connect(this, &QFileDialog::currentChanged, this, &TCADOpenDialog::PreviewFile);
}

void TCADOpenDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  if (preview_) return;
  const int plainWidth = width();
  preview_ = new TCADPanel(this);
  preview_->setObjectName(QStringLiteral("Preview"));
  preview_->setFixedWidth(kPreviewWidth);
  preview_->Color = Color;
  preview_->TitlePath = TitlePath;
  preview_->SymbolPath = SymbolPath;
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(preview_, 0, grid->columnCount(), -1, 1);
  resize(plainWidth + kExtraWidth, height());
  // Centred once the window has its final size; not clamped, so a small
  // screen may put the corner off screen.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (const QScreen* s = screen()) {
          const QRect area = s->geometry();
          move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
        }
      },
      Qt::QueuedConnection);
  preview_->show();
}

void TCADOpenDialog::PreviewFile(const QString& path) {
  if (!preview_) return;
  const std::string fileName = jv::PathFromQt(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return;
  const std::string ext = LowerExtension(fileName);
  const auto reader = std::find_if(std::begin(kReaders), std::end(kReaders),
                                   [&](const PreviewReader& r) { return ext == r.extension; });
  const auto registered = RegisteredReaders().find(ext);
  if (reader == std::end(kReaders) && registered == RegisteredReaders().end()) return;
  preview_->Clear();
  bool failed = true;
  try {
    // A reader the program registers for a kind takes over from the panel's.
    failed = registered != RegisteredReaders().end() ? registered->second(*preview_, fileName)
                                                     : reader->read(*preview_, fileName);
  } catch (...) {
    // A file the reader cannot cope with must not end the dialog.
  }
  if (failed) preview_->Clear();
  preview_->AutoScaleToPaint();
}

void TCADOpenDialog::Closing() {
  delete preview_;
  preview_ = nullptr;
}

TCADSaveDialog::TCADSaveDialog(QWidget* parent) : TCADOpenDialog(parent) {
  setAcceptMode(QFileDialog::AcceptSave);
}

void RegisterPreviewReader(const std::string& extension, TPreviewReader read) {
  RegisteredReaders()[extension] = std::move(read);
}

QFileDialog* NewCADFileDialog(const jv::FileDialogRequest& request, bool save, QWidget* parent) {
  TCADOpenDialog* d = save ? new TCADSaveDialog(parent) : new TCADOpenDialog(parent);
  d->TitlePath = request.titlePath;
  return d;
}
