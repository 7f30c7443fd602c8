#pragma once
// The program's real user-interface services: Qt boxes and dialogs.
#include <QString>
#include <functional>

#include "platform/ui/ui_services.h"

class QFileDialog;
class QWidget;

namespace jv {

class QtUiServices : public UiServices {
 public:
  QString title;  // caption of plain messages: the application's title
  // Makes the dialog of a request that asks for the drawing preview; while
  // unset, such requests get the plain dialog.
  std::function<QFileDialog*(const FileDialogRequest&, bool save, QWidget* parent)> PreviewDialog;

  void Beep() override;
  void SetBusy(bool busy) override;
  void SetClipboard(const std::vector<ClipboardItem>& items) override;
  std::optional<std::string> ClipboardData(const std::string& type) override;
  MessageResult MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                           MessageButtons buttons) override;
  void ShowMessage(const std::string& text) override;
  void Note(const std::string& text) override;
  bool WaitWithBox(const std::string& text, const std::function<bool()>& done) override;
  std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  const TakesChoice& takes = {}) override;
  void OpenUrl(const std::string& url, std::function<void()> failed) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;

 private:
  std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save);
};

// "Drawings|*.jv1|All|*.*" -> "Drawings (*.jv1);;All (*.*)"; a name that
// ends in its own patterns keeps one copy: "D (*.a;*.b)|*.a;*.b" -> "D (*.a *.b)"
std::string QtFilterFromPipes(const std::string& utf8Filter);

}  // namespace jv
