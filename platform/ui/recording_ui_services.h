#pragma once
// The test double of UiServices: counts beeps, records every box and
// answers from queues. An empty queue answers Cancel / nothing.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui_services.h"

namespace jv {

class RecordingUiServices : public UiServices {
 public:
  struct Message {
    std::string text;     // CP932
    std::string caption;  // CP932; empty for plain messages
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool plain = false;   // ShowMessage rather than MessageBox
  };
  struct Query {
    std::string caption, prompt, value;
  };

  int beeps = 0;
  int busyDepth = 0;  // SetBusy(true) calls not yet ended
  std::vector<ClipboardItem> clipboard;
  std::vector<Message> messages;
  std::vector<std::string> notes;  // CP932, in the status bar
  std::vector<std::string> waits;  // CP932, the texts of the waiting boxes
  std::vector<FileDialogRequest> fileRequests;
  std::vector<Query> queries;
  std::vector<std::string> openedUrls;
  bool browserInstalled = true;  // false: OpenUrl opens nothing, as with no browser
  // Set: OpenUrl keeps its failure here, as an opener that fails after it
  // started; the test runs it when it likes.
  bool openerFailsLater = false;
  std::vector<std::function<void()>> laterFailures;
  std::vector<FontChoice> fontRequests;  // the initial font of each font dialog

  std::deque<MessageResult> answers;                 // for MessageBox with a choice
  // The answers of the file dialogs and queries, each typed into the one
  // open; a choice its check refuses leaves it open for the next answer.
  std::deque<std::optional<std::string>> fileNames;  // for Open/SaveFileName
  std::deque<std::optional<std::string>> inputs;     // for InputQuery; nullopt = Cancel
  std::deque<std::optional<FontChoice>> fonts;       // for ChooseFont; nullopt = Cancel

  void Beep() override { ++beeps; }
  void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
  void SetClipboard(const std::vector<ClipboardItem>& items) override { clipboard = items; }
  std::optional<std::string> ClipboardData(const std::string& type) override {
    for (const ClipboardItem& item : clipboard)
      if (item.type == type) return item.bytes;
    return std::nullopt;
  }
  MessageResult MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                           MessageButtons buttons) override;
  void ShowMessage(const std::string& text) override;
  void Note(const std::string& text) override { notes.push_back(text); }
  // A queued Cancel stops the wait at once; without one, the user waits
  // (`done` must come true, from another thread or program).
  bool WaitWithBox(const std::string& text, const std::function<bool()>& done) override;
  std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  const TakesChoice& takes = {}) override;
  void OpenUrl(const std::string& url, std::function<void()> failed) override {
    if (!browserInstalled) return failed();
    if (openerFailsLater) return laterFailures.push_back(std::move(failed));
    openedUrls.push_back(url);
  }
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override {
    fontRequests.push_back(initial);
    if (fonts.empty()) return std::nullopt;
    auto r = fonts.front();
    fonts.pop_front();
    return r;
  }
};

}  // namespace jv
