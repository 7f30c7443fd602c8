#pragma once
// The file dialog every road runs: before it closes on a name, it asks
// whether the program takes it. A name refused keeps the dialog open with
// the name chosen in its field and the reason said inside it, so the keys
// typed after the Enter that chose it go on into the dialog.
#include <QFileDialog>
#include <functional>

namespace jv {

class TakingFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  // The chosen file as Qt names it; empty takes any.
  std::function<bool(const QString& chosen)> takes;

 protected:
  void done(int result) override;
  // Called once the dialog really closes, before it hides.
  virtual void Closing() {}
};

}  // namespace jv
