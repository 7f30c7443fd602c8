#include "platform/ui/error_boxes.h"

#include "platform/text/language_texts.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui_services.h"

namespace jv {

void ShowErrorMessage(const std::string& text) {
  static const std::string caption = Cp932Literal("オペレーションエラー");
  Ui().Beep();
  Ui().MessageBox(text, caption, MessageIcon::Exclamation, MessageButtons::Ok);
}

void ShowErrorText(int textId) { ShowErrorMessage(ProgramTexts().TextById(textId)); }

}  // namespace jv
