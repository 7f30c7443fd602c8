#include "platform/ui/taking_file_dialog.h"

#include <QLineEdit>

namespace jv {

void TakingFileDialog::done(int result) {
  if (result == QDialog::Accepted && takes) {
    // The name's field has the caret, so that the reason is said by it.
    auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field) field->setFocus();
    if (!takes(selectedFiles().value(0))) {
      if (field) field->selectAll();
      return;
    }
  }
  Closing();
  QFileDialog::done(result);
}

}  // namespace jv
