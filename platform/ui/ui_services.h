#pragma once
// Everything the program asks of the user goes through UiServices, so that
// tests can count beeps, read the messages and queue the answers instead of
// facing a modal box. Texts are CP932 bytes; file names are UTF-8 paths.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jv {

enum class MessageIcon { None, Information, Exclamation, Stop, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// One representation of what goes on the clipboard: a MIME type and its
// bytes as they stand ("text/plain" for plain text).
struct ClipboardItem {
  std::string type;
  std::string bytes;
};

// Whether a query or a file dialog takes what was chosen there: a query's
// text (CP932), a dialog's file (UTF-8 path). One it does not take has
// been said why by the check itself, and the query or dialog stays open,
// holding it to be typed over; the keys typed after it go there too.
using TakesChoice = std::function<bool(const std::string& chosen)>;

struct FileDialogRequest {
  std::string title;     // CP932
  std::string filter;    // CP932, "Name|*.ext|Other|*.x;*.y"
  std::string folder;    // UTF-8, initial folder
  std::string fileName;  // UTF-8, proposed name
  std::string defaultSuffix;  // added to a typed name without one, e.g. "jvs"
  // The drawing preview beside the file list, which looks the frame files
  // that drawings name up in `titlePath` (UTF-8).
  bool drawingPreview = false;
  std::string titlePath;
  // Empty: any name the dialog allows closes it.
  TakesChoice takes;
};

// A font as the font dialog offers and answers it.
struct FontChoice {
  std::string family;  // UTF-8
  double pointSize = 0;
  bool bold = false, italic = false;
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual void Beep() = 0;
  // The hourglass while a long operation runs; calls nest, each true
  // ended by one false.
  virtual void SetBusy(bool busy) = 0;
  // Replaces the clipboard's contents by these representations.
  virtual void SetClipboard(const std::vector<ClipboardItem>& items) = 0;
  // The clipboard's bytes of that type, nothing when it has none.
  virtual std::optional<std::string> ClipboardData(const std::string& type) = 0;
  virtual MessageResult MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                   MessageButtons buttons) = 0;
  // A plain box with the program's title and an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A box with the text and a Cancel button, up while `done` gives false
  // (asked every so often; it may take what it waits for): true once it
  // gave true, false when the user stopped waiting first.
  virtual bool WaitWithBox(const std::string& text, const std::function<bool()>& done) = 0;
  // A line in the status bar that asks nothing: no box comes up, and the
  // keys typed go on where they went.
  virtual void Note(const std::string& text) = 0;
  // The chosen file (UTF-8 path), or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileName(const FileDialogRequest& request) = 0;
  // A one-line input box near the mouse cursor; value changes only on OK,
  // and only to a text `takes` (when given) took.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                          const TakesChoice& takes = {}) = 0;
  // Asks the desktop to show a document (a "file://" URL, maybe with an
  // anchor) in its own viewer. `failed` runs once, at once or later from
  // the event loop, when nothing could show it: the desktop's opener did
  // not start or said it failed.
  virtual void OpenUrl(const std::string& url, std::function<void()> failed) = 0;
  // The font dialog opened on `initial`; nothing when the user cancelled.
  virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) { return std::nullopt; }
};

// The services in use. Until the program installs its own, a recording
// double with no queued answers serves, so nothing modal ever blocks.
UiServices& Ui();
// nullptr goes back to that default.
void SetUi(UiServices* services);

// Installs services for one scope (a test) and restores the previous ones.
class ScopedUi {
 public:
  explicit ScopedUi(UiServices& services);
  ~ScopedUi();
  ScopedUi(const ScopedUi&) = delete;
  ScopedUi& operator=(const ScopedUi&) = delete;

 private:
  UiServices* previous_;
};

}  // namespace jv
