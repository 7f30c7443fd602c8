#include "app/controls/typed_combo_box.h"

#include <QComboBox>

namespace jv {

void KeepTypedText(QComboBox* box) {
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // Set after setEditable, which makes a completer of its own.
  box->setCompleter(nullptr);
}

}  // namespace jv
