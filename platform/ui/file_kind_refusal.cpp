#include "platform/ui/file_kind_refusal.h"

#include "platform/files/file_kind.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/ui_services.h"

namespace jv {

bool RefusedAsNoRegularFile(const std::string& path) {
  int textId = 0;
  switch (KindOfFile(path)) {
    case FileKind::Regular:
    case FileKind::Missing: return false;
    case FileKind::Folder: textId = read_text::kIsFolder; break;
    case FileKind::NamedPipe: textId = read_text::kIsNamedPipe; break;
    case FileKind::Device: textId = read_text::kIsDevice; break;
    case FileKind::Socket:
    case FileKind::Other: textId = read_text::kIsSpecialFile; break;
  }
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(ReadableCp932(path) + "\n" + texts.TextById(textId), texts.TextById(read_text::kCaption),
                  MessageIcon::Stop, MessageButtons::Ok);
  return true;
}

}  // namespace jv
