/*
 * Holds the pointer through which the program reaches its user interface, and gives the recording
 * double its scripted dialogs. Ui() looks the pointer up on each call, so a swap by SetUi or
 * ScopedUi shows at the next one. The double logs a request first, then answers from queues filled
 * beforehand: `answers` for boxes and waits, `fileNames` for both file dialogs, `inputs` for
 * queries. An empty queue counts as a Cancel, except in a wait, which then runs until `done` gives
 * true.
 */
#include "platform/ui/ui_services.h"

#include "platform/ui/recording_ui_services.h"

#include "platform/ui/error_boxes.h"

#include <chrono>
#include <thread>

namespace jv {
namespace {

RecordingUiServices& Fallback() {
  static RecordingUiServices services;
  return services;
}

// Not owned: an installed object must stay alive until it is replaced here.
UiServices* current = nullptr;

// The first answer of `queue` the check takes, as a user types one after
// another into the dialog that stays open; nothing at a Cancel or at the
// end of the queue.
std::optional<std::string> FirstTaken(std::deque<std::optional<std::string>>& queue, const TakesChoice& takes) {
  while (!queue.empty()) {
    std::optional<std::string> answer = std::move(queue.front());
    queue.pop_front();
    // With "a", "b" queued and a check that refuses "a", both are used up and "b" is returned. A
    // queued nullopt returns at once, unchecked, and leaves the later answers for the next dialog.
    if (!answer || !takes || ChoiceTaken(takes, *answer)) return answer;
  }
  return std::nullopt;
}

}  // namespace

UiServices& Ui() { return current ? *current : Fallback(); }

void SetUi(UiServices* services) { current = services; }

// The old pointer is saved before the body overwrites it; nested scopes must end in reverse order,
// or a stale pointer comes back.
ScopedUi::ScopedUi(UiServices& services) : previous_(current) { current = &services; }

ScopedUi::~ScopedUi() { current = previous_; }

MessageResult RecordingUiServices::MessageBox(const std::string& text, const std::string& caption,
                                              MessageIcon icon, MessageButtons buttons) {
  messages.push_back({text, caption, icon, buttons, false});
  // A box with one possible answer takes nothing from the queue, so tests queue answers for real
  // questions alone.
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  if (answers.empty()) return MessageResult::Cancel;
  MessageResult r = answers.front();
  answers.pop_front();
  return r;
}

void RecordingUiServices::ShowMessage(const std::string& text) {
  messages.push_back({text, "", MessageIcon::None, MessageButtons::Ok, true});
}

bool RecordingUiServices::WaitWithBox(const std::string& text, const std::function<bool()>& done) {
  waits.push_back(text);
  // Another answer at the front stays queued for the next box, and the wait goes on.
  if (!answers.empty() && answers.front() == MessageResult::Cancel) {
    answers.pop_front();
    return false;
  }
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return true;
}

std::optional<std::string> RecordingUiServices::OpenFileName(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  return FirstTaken(fileNames, request.takes);
}

// Not through the virtual call: a derived recorder would count one dialog twice.
std::optional<std::string> RecordingUiServices::SaveFileName(const FileDialogRequest& request) {
  return RecordingUiServices::OpenFileName(request);
}

bool RecordingUiServices::InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                                     const TakesChoice& takes) {
  queries.push_back({caption, prompt, value});
  const std::optional<std::string> taken = FirstTaken(inputs, takes);
  if (!taken) return false;
  value = *taken;
  return true;
}

}  // namespace jv
