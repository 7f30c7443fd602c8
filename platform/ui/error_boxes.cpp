#include "platform/ui/error_boxes.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/ui_services.h"

namespace jv {

void ShowErrorMessage(const std::string& text) {
  static const std::string caption = Cp932Literal("オペレーションエラー");
  Ui().Beep();
  Ui().MessageBox(text, caption, MessageIcon::Exclamation, MessageButtons::Ok);
}

void ShowErrorText(int textId) { ShowErrorMessage(ProgramTexts().TextById(textId)); }

void ShowNotFiniteLeftOut(std::size_t count) {
  constexpr int kLeftAsTheyWere = 0x0339;
  ShowErrorMessage(ProgramTexts().TextById(kLeftAsTheyWere) + std::to_string(count));
}

void ShowLeftOutKinds(const std::map<std::string, int>& leftOut) {
  if (leftOut.empty()) return;
  std::string list;
  // A kind may be named by a damaged file: only what reads as text shows.
  for (const auto& [kind, count] : leftOut)
    list += (list.empty() ? "" : ", ") + ReadableCp932(kind) + " " + std::to_string(count);
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(texts.TextById(read_text::kLeftOut) + list, texts.TextById(read_text::kCaption),
                  MessageIcon::Information, MessageButtons::Ok);
}

void ShowReplacedCharacters(const std::string& fileName, std::size_t count) {
  if (count == 0) return;
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(ReadableCp932(fileName) + "\n" + texts.TextById(read_text::kReplacedCharacters) +
                      std::to_string(count),
                  texts.TextById(read_text::kCaption), MessageIcon::Exclamation, MessageButtons::Ok);
}

void ShowNumberedLayers(const std::string& fileName, std::size_t count) {
  if (count == 0) return;
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(ReadableCp932(fileName) + "\n" + texts.TextById(read_text::kNumberedLayers) +
                      std::to_string(count),
                  texts.TextById(read_text::kCaption), MessageIcon::Exclamation, MessageButtons::Ok);
}

namespace {

void SayCodePage(const std::string& fileName, int textId, const std::string& codePage) {
  if (codePage.empty()) return;
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(ReadableCp932(fileName) + "\n" + texts.TextById(textId) + ReadableCp932(codePage),
                  texts.TextById(read_text::kCaption), MessageIcon::Exclamation, MessageButtons::Ok);
}

void ShowReference(const std::string& name, int textId) {
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(ReadableCp932(name) + "\n" + texts.TextById(textId), texts.TextById(read_text::kCaption),
                  MessageIcon::Exclamation, MessageButtons::Ok);
}

}  // namespace

void ShowUnreadCodePage(const std::string& fileName, const std::string& codePage) {
  SayCodePage(fileName, read_text::kUnreadCodePage, codePage);
}

void ShowAssumedCodePage(const std::string& fileName, const std::string& codePage) {
  SayCodePage(fileName, read_text::kAssumedCodePage, codePage);
}

void ShowReferenceUnread(const std::string& name) { ShowReference(name, read_text::kReferenceUnread); }
void ShowReferenceNotFollowed(const std::string& name) { ShowReference(name, read_text::kReferenceNotFollowed); }

void ShowShortened(const std::string& fileName, bool shortened) {
  if (!shortened) return;
  const LanguageTexts& texts = ProgramTexts();
  Ui().MessageBox(ReadableCp932(fileName) + "\n" + texts.TextById(read_text::kShortened),
                  texts.TextById(read_text::kCaption), MessageIcon::Exclamation, MessageButtons::Ok);
}

namespace {

void AddNamedKind(std::map<std::string, int>& leftOut, int textId, std::size_t count) {
  if (count == 0) return;
  int& held = leftOut[ProgramTexts().TextById(textId)];
  held = static_cast<int>(std::min<std::size_t>(held + count, std::numeric_limits<int>::max()));
}

}  // namespace

void AddNonFiniteKind(std::map<std::string, int>& leftOut, std::size_t count) {
  AddNamedKind(leftOut, read_text::kNonFinite, count);
}

void AddPaperSpaceKind(std::map<std::string, int>& leftOut, std::size_t count) {
  AddNamedKind(leftOut, read_text::kPaperSpace, count);
}

}  // namespace jv
