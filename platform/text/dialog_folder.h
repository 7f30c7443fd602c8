// The folder a file dialog starts in. Qt opens a folder by its text, so it
// cannot open one whose path is no UTF-8 (a program folder unpacked with
// CP932 names) and starts beside it. Such a folder is opened through a link
// in a private temporary folder, named by the folder's reading and living
// as long as the DialogFolder; a path the dialog gives back through the
// link is the folder's bytes again. Every file dialog of the program starts
// so (QtUiServices).
#pragma once

#include <QString>
#include <span>
#include <string>

namespace jv {

// Removes the private folders that programs of this user killed while a
// file dialog was open left in the temporary folder: only the user's own,
// and only those whose program is gone. Called at the start.
void RemoveStaleDialogFolders();

class DialogFolder {
 public:
  explicit DialogFolder(std::string folder);
  ~DialogFolder();
  DialogFolder(const DialogFolder&) = delete;
  DialogFolder& operator=(const DialogFolder&) = delete;

  // What the dialog is given: the folder as Qt spells it, or the link.
  QString Text() const;
  // The path of the file system that the dialog's text of a path stands
  // for (PathFromQt, with `proposed` as there).
  std::string PathOf(const QString& path, std::span<const std::string> proposed = {}) const;

 private:
  std::string folder_;
  std::string standIn_;   // the private folder of the link, "" when none was made
  int standInLock_ = -1;  // held while it lives
  std::string link_;  // the link's path, "" when the folder opens by its text
};

}  // namespace jv
