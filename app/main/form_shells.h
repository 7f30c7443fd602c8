#pragma once
// Forms that other parts of the program fill. They exist from the start, in
// their place in the creation order, under their form names.
#include <QDialog>
#include <QWidget>

class TTraceDlg : public QDialog {
 public:
  explicit TTraceDlg(QWidget* parent = nullptr);
};
