#include "platform/ui/error_boxes.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/ui_services.h"

namespace jv {

namespace {

int typingDepth = 0;
long refusalsWhileTyping = 0;

// The box's lines on one line of the status bar. CP932 has no line break
// byte inside a character, so the bytes can be read one by one.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
  }
  return line;
}

}  // namespace

TypingScope::TypingScope() : saidBefore_(refusalsWhileTyping) { ++typingDepth; }
TypingScope::~TypingScope() { --typingDepth; }
bool TypingScope::Refused() const { return refusalsWhileTyping != saidBefore_; }

bool ChoiceTaken(const TakesChoice& takes, const std::string& chosen) {
  const long before = refusalsWhileTyping;
  bool taken = false;
  {
    const TypingScope typing;
    taken = takes(chosen);
  }
  // Said and mended inside the query: the key that opened it (a corner
  // typed into the input box) was not refused.
  refusalsWhileTyping = before;
  return taken;
}

DialogScope::DialogScope() : typingDepth_(typingDepth) { typingDepth = 0; }
DialogScope::~DialogScope() { typingDepth = typingDepth_; }

namespace {

// While a key is handled the refusal goes to the status bar; false when
// no key is.
bool SaidWhileTyping(const std::string& text) {
  if (typingDepth == 0) return false;
  ++refusalsWhileTyping;
  Ui().Note(OneLine(text));
  return true;
}

}  // namespace

void ShowErrorMessage(const std::string& text) {
  static const std::string caption = Cp932Literal("オペレーションエラー");
  Ui().Beep();
  if (!SaidWhileTyping(text)) Ui().MessageBox(text, caption, MessageIcon::Exclamation, MessageButtons::Ok);
}

void ShowPlainRefusal(const std::string& text) {
  if (!SaidWhileTyping(text)) Ui().ShowMessage(text);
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

void AddUnplacedCircleSolidKind(std::map<std::string, int>& leftOut, std::size_t count) {
  AddNamedKind(leftOut, read_text::kUnplacedCircleSolids, count);
}

void AddParagraphsTakenKind(std::map<std::string, int>& leftOut, std::size_t count) {
  AddNamedKind(leftOut, read_text::kParagraphsTaken, count);
}

}  // namespace jv
