#pragma once
// Forms that other parts of the program fill. They exist from the start, in
// their place in the creation order, under their form names.
#include <QDialog>
#include <QWidget>

class TTtTextDlg : public QDialog {
 public:
  explicit TTtTextDlg(QWidget* parent = nullptr);
};
class TVectorFontDlg : public QDialog {
 public:
  explicit TVectorFontDlg(QWidget* parent = nullptr);
};
