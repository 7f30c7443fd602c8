#include "platform/ui/ui_services.h"

#include "platform/ui/recording_ui_services.h"

#include <chrono>
#include <thread>

namespace jv {
namespace {

RecordingUiServices& Fallback() {
  static RecordingUiServices services;
  return services;
}

UiServices* current = nullptr;

}  // namespace

UiServices& Ui() { return current ? *current : Fallback(); }

void SetUi(UiServices* services) { current = services; }

ScopedUi::ScopedUi(UiServices& services) : previous_(current) { current = &services; }

ScopedUi::~ScopedUi() { current = previous_; }

MessageResult RecordingUiServices::MessageBox(const std::string& text, const std::string& caption,
                                              MessageIcon icon, MessageButtons buttons) {
  messages.push_back({text, caption, icon, buttons, false});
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
  if (!answers.empty() && answers.front() == MessageResult::Cancel) {
    answers.pop_front();
    return false;
  }
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return true;
}

std::optional<std::string> RecordingUiServices::OpenFileName(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileNames.empty()) return std::nullopt;
  auto r = fileNames.front();
  fileNames.pop_front();
  return r;
}

// Not through the virtual call: a derived recorder would count one dialog twice.
std::optional<std::string> RecordingUiServices::SaveFileName(const FileDialogRequest& request) {
  return RecordingUiServices::OpenFileName(request);
}

bool RecordingUiServices::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  queries.push_back({caption, prompt, value});
  if (inputs.empty() || !inputs.front()) {
    if (!inputs.empty()) inputs.pop_front();
    return false;
  }
  value = *inputs.front();
  inputs.pop_front();
  return true;
}

}  // namespace jv
