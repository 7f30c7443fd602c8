#include "platform/ui/file_kind_refusal.h"

#include "platform/files/atomic_file.h"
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

ReadOnlySave AskOverReadOnly(const std::string& path, const std::string& caption) {
  if (RefusalToSave(path) != SaveRefusal::ReadOnly) return ReadOnlySave::NotReadOnly;
  constexpr int kSaveAsQuestion = 0x0464;
  const std::string text = Cp932FromUtf8(path).value_or(path) + "\n" + ProgramTexts().TextById(kSaveAsQuestion);
  return Ui().MessageBox(text, caption, MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes
             ? ReadOnlySave::SaveAs
             : ReadOnlySave::Kept;
}

}  // namespace jv
