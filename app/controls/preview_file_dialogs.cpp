/*
 * Adds a text preview of the selected file to Qt's file dialog. The panel is built when the dialog
 * is shown and removed in Closing(); in between, each change of the current file reads its first
 * bytes and shows them as CP932 text. preview_ is null outside that span, which SelectionChanged
 * relies on. The save dialog differs only in its accept mode.
 */
#include "app/controls/preview_file_dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <fstream>
#include <filesystem>

#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/ui/plain_text_edit.h"

std::string FilePreviewBytes(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes(1024, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer ends the read early, and gcount tells how much of it is real.
  bytes.resize(static_cast<size_t>(in.gcount()));
  // The box shows text: it ends where a zero byte would end a C string.
  if (const auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

THvOpenDialog::THvOpenDialog(QWidget* parent) : jv::TakingFileDialog(parent) {
  // The preview lives inside the dialog, which a desktop's own dialog would not allow.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  connect(this, &QFileDialog::currentChanged, this, &THvOpenDialog::SelectionChanged);
}

void THvOpenDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  // A show event can come again while the panel exists; without this the dialog would grow by
  // kExtraHeight each time.
  if (panel_) return;
  const QSize size(width(), height() + kExtraHeight);
  // Centred and not clamped: a small screen may put the corner off screen.
  if (const QScreen* s = screen()) {
    const QRect area = s->geometry();
    move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
  }
  resize(size);
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("PreviewPanel"));
  panel_->setFrameShape(QFrame::NoFrame);
  auto* inner = new QGridLayout(panel_);
  inner->setContentsMargins(10, 0, 20, 0);
  preview_ = new jv::PlainTextEdit(panel_);
  preview_->setObjectName(QStringLiteral("PreviewText"));
  preview_->setReadOnly(true);
  preview_->setFixedHeight(100);
  inner->addWidget(preview_);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(panel_, grid->rowCount(), 0, 1, -1);
  // A child added to a window already visible stays hidden until it is shown itself.
  panel_->show();
  // A file selected before the panel existed was passed over by SelectionChanged, so it is
  // previewed now.
  SelectionChanged(selectedFiles().value(0));
}

void THvOpenDialog::SelectionChanged(const QString& path) {
  if (!preview_) return;
  preview_->clear();
  const std::string bytes = FilePreviewBytes(jv::PathFromQt(path));
  if (!bytes.empty()) preview_->setPlainText(jv::QStringFromCp932(bytes));
}

void THvOpenDialog::Closing() {
  // Deleting the panel deletes the text box inside it, so both pointers are cleared.
  delete panel_;
  panel_ = nullptr;
  preview_ = nullptr;
}

THvSaveDialog::THvSaveDialog(QWidget* parent) : THvOpenDialog(parent) {
  setAcceptMode(QFileDialog::AcceptSave);
}
