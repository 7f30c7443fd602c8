#pragma once
// The about box: pictures, the version label and the kind of system. The
// main window sets its caption and version label when it is first shown.
#include <QDialog>

class QLabel;

class TAboutDlg : public QDialog {
 public:
  explicit TAboutDlg(QWidget* parent = nullptr);
  QLabel* VersionLabel = nullptr;
};
