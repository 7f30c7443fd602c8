#pragma once
// File dialogs with a read-only text box under the file list that shows the
// beginning of the selected file.
#include <QFileDialog>

#include "platform/ui/taking_file_dialog.h"
#include <string>

class QPlainTextEdit;
class QFrame;

// The first 1024 bytes of the file (all of it when shorter), cut at the first
// zero byte; empty when the name is not an existing regular file.
std::string FilePreviewBytes(const std::string& path);

class THvOpenDialog : public jv::TakingFileDialog {
 public:
  explicit THvOpenDialog(QWidget* parent = nullptr);
  // The text box exists from the showing of the dialog until its closing.
  QPlainTextEdit* PreviewText() const { return preview_; }

  // Height added below the file list for the preview.
  static constexpr int kExtraHeight = 110;

 protected:
  void showEvent(QShowEvent* event) override;
  void Closing() override;

 private:
  void SelectionChanged(const QString& path);
  QFrame* panel_ = nullptr;
  QPlainTextEdit* preview_ = nullptr;
};

class THvSaveDialog : public THvOpenDialog {
 public:
  explicit THvSaveDialog(QWidget* parent = nullptr);
};
