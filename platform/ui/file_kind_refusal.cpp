#include "platform/ui/file_kind_refusal.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/atomic_file.h"
#include "platform/files/file_kind.h"
#include "platform/paths/numbered_file_name.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"

namespace jv {

namespace {

// The text naming what `path` is when it is no regular file; 0 for a
// regular file or a name that leads to nothing.
int NoRegularFileText(const std::string& path) {
  switch (KindOfFile(path)) {
    case FileKind::Regular:
    case FileKind::Missing: return 0;
    case FileKind::Folder: return read_text::kIsFolder;
    case FileKind::NamedPipe: return read_text::kIsNamedPipe;
    case FileKind::Device: return read_text::kIsDevice;
    case FileKind::Socket:
    case FileKind::Other: return read_text::kIsSpecialFile;
  }
  return read_text::kIsSpecialFile;
}

}  // namespace

bool RefusedAsNoRegularFile(const std::string& path) {
  const int textId = NoRegularFileText(path);
  if (textId == 0) return false;
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(ReadableCp932(path) + "\n" + texts.TextById(textId), texts.TextById(read_text::kCaption),
                  MessageIcon::Stop, MessageButtons::Ok);
  return true;
}

bool RegularFileTaken(const std::string& path) {
  const int textId = NoRegularFileText(path);
  if (textId == 0) return true;
  ShowErrorMessage(ReadableCp932(path) + "\n" + ProgramTexts().TextById(textId));
  return false;
}

std::string SaveAsProposal(const std::string& path) {
  if (RefusalToSave(path) != SaveRefusal::ReadOnly) return path;
  // Past this many taken names the read-only name stands; the save says why.
  constexpr int kMostTries = 1000;
  const std::filesystem::path p(path);
  for (int n = 2; n <= kMostTries; ++n) {
    const std::filesystem::path other = p.parent_path() / NumberedFileName(p.filename().string(), n);
    struct stat st {};
    if (::lstat(other.c_str(), &st) != 0 && errno == ENOENT) return other.string();
  }
  return path;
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
