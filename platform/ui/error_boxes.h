#pragma once
// The operation-error box every command uses: a beep, then a box titled
// "オペレーションエラー" with the exclamation icon.
#include <cstddef>
#include <map>
#include <string>

#include "platform/ui/ui_services.h"

namespace jv {

void ShowErrorMessage(const std::string& text);  // text in CP932
void ShowErrorText(int textId);                  // the text of a text id

// A refusal some steps say in a plain box, without the beep; in the status
// bar while a key is handled, as the operation-error box is.
void ShowPlainRefusal(const std::string& text);

// While a key is being handled (the drawing window's keys, Enter in the
// command input box), the operation-error box is said in the status bar
// instead, with its beep: a box would take the keys typed after the one
// that brought it up, and close on the next blank or Enter. Scopes nest.
class TypingScope {
 public:
  TypingScope();
  ~TypingScope();
  TypingScope(const TypingScope&) = delete;
  TypingScope& operator=(const TypingScope&) = delete;
  // Whether a refusal was said while this scope was open.
  bool Refused() const;

 private:
  long saidBefore_;
};

// Undoes the open TypingScopes for its life: a key that opened a dialog or
// a question is in a conversation again, and the refusals said then and
// after it, until the key is handled, are boxes.
class DialogScope {
 public:
  DialogScope();
  ~DialogScope();
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;

 private:
  int typingDepth_;
};

// Asks `takes` whether a query or a file dialog takes `chosen`. Its
// refusal is said as a key's is, a note, which the query in front shows by
// its field: a box would stand over the query and take the keys typed
// after it.
bool ChoiceTaken(const TakesChoice& takes, const std::string& chosen);

// One box after an import names the kinds it turned into no element, each
// with its count ("LINE 2, INSERT 6"); nothing when there are none.
void ShowLeftOutKinds(const std::map<std::string, int>& leftOut);
// The box of elements an edit left out or left as they were because their
// numbers would pass the doubles, with their count.
void ShowNotFiniteLeftOut(std::size_t count);
// The box after an import whose texts held `count` characters CP932 lacks,
// read as "?", with the file's name; nothing when there were none.
void ShowReplacedCharacters(const std::string& fileName, std::size_t count);
// The box after an import that kept `count` layers apart by a number, their
// names having met once characters were replaced; nothing for none.
void ShowNumberedLayers(const std::string& fileName, std::size_t count);
// The file names a code page the program cannot read: its texts were read
// as the system's. Nothing is said for an empty name.
void ShowUnreadCodePage(const std::string& fileName, const std::string& codePage);
// The file's header is too short to name a code page: its texts were read
// in `codePage`, named. Nothing is said for an empty name.
void ShowAssumedCodePage(const std::string& fileName, const std::string& codePage);
// The box naming a drawing the file refers to that the import left out,
// unread (not found, or no drawing it reads); `name` is as the file gives
// it. A reader that follows no reference names each with the second.
void ShowReferenceUnread(const std::string& name);
void ShowReferenceNotFollowed(const std::string& name);
// The box after an import that cut texts or layer names to what a drawing
// keeps, with the file's name; nothing when it cut none.
void ShowShortened(const std::string& fileName, bool shortened);
// Adds `count` elements holding NaN or an infinity to what that box names.
void AddNonFiniteKind(std::map<std::string, int>& leftOut, std::size_t count);
// Adds `count` entities of the paper space (layouts), left out as the
// model was read, to what that box names.
void AddPaperSpaceKind(std::map<std::string, int>& leftOut, std::size_t count);
// Adds `count` circle solids a read could not place (no radius, a fill kind
// it does not know) to what that box names.
void AddUnplacedCircleSolidKind(std::map<std::string, int>& leftOut, std::size_t count);
// Names, among the kinds left out, the multi-line texts a code of which,
// its ";" past a paragraph break, took those paragraphs in.
void AddParagraphsTakenKind(std::map<std::string, int>& leftOut, std::size_t count);

}  // namespace jv
