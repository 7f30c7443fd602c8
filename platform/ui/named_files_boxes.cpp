#include "platform/ui/named_files_boxes.h"

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/ui_services.h"

namespace jv {

void ShowNamedFilesNotFound(int textId, const std::vector<std::string>& names) {
  if (names.empty()) return;
  const LanguageTexts& texts = ProgramTexts();
  std::string text = texts.TextById(textId);
  for (const std::string& name : names) text += "\n" + ReadableCp932(name);
  Ui().MessageBox(text, texts.TextById(read_text::kCaption), MessageIcon::Exclamation, MessageButtons::Ok);
}

}  // namespace jv
