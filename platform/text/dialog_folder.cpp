#include "platform/text/dialog_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/text/path_text.h"

namespace jv {
namespace {

bool Below(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

DialogFolder::DialogFolder(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  if (folder_.empty() || QFile::encodeName(QtSpelling(folder_)).toStdString() == folder_) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder_, ec)) return;
  // Made by mkdtemp: the user's own, so nobody else's link takes its place.
  auto standIn = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/jorvak-dialog-XXXXXX"));
  if (!standIn->isValid()) return;
  const std::string name = std::filesystem::path(folder_).filename().string();
  QString shown = QStringFromPath(name).replace(QLatin1Char('/'), QLatin1Char('_'));
  if (shown.isEmpty() || shown == QLatin1String(".") || shown == QLatin1String("..")) shown = QStringLiteral("folder");
  const std::string link = QFile::encodeName(standIn->path() + QLatin1Char('/') + shown).toStdString();
  std::filesystem::create_directory_symlink(folder_, link, ec);
  if (ec) return;
  standIn_ = std::move(standIn);
  link_ = link;
}

DialogFolder::~DialogFolder() {
  // The link goes first, by itself: the folder it leads to stays untouched.
  std::error_code ec;
  if (!link_.empty()) std::filesystem::remove(link_, ec);
}

QString DialogFolder::Text() const { return QtSpelling(link_.empty() ? folder_ : link_); }

std::string DialogFolder::PathOf(const QString& path, std::span<const std::string> proposed) const {
  if (link_.empty()) return PathFromQt(path, proposed);
  // The proposals and the answer through the link, then the folder's bytes.
  std::vector<std::string> linked;
  for (const std::string& p : proposed) linked.push_back(Below(p, folder_) ? link_ + p.substr(folder_.size()) : p);
  const std::string through = PathFromQt(path, linked);
  if (through == link_) return folder_;
  if (Below(through, link_)) return folder_ + through.substr(link_.size());
  return through;
}

}  // namespace jv
