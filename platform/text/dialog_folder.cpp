#include "platform/text/dialog_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/text/path_text.h"

namespace jv {
namespace {

bool Below(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The private folders are named "jorvak-dialog-PID-XXXXXX" in the
// temporary folder, and their maker holds a lock on each while it lives.
constexpr std::string_view kStandInPrefix = "jorvak-dialog-";

std::string TemporaryFolder() { return QFile::encodeName(QDir::tempPath()).toStdString(); }

// The pid a stand-in's name carries; nothing for another name.
std::optional<pid_t> MakerOf(std::string_view name) {
  if (!name.starts_with(kStandInPrefix)) return std::nullopt;
  name.remove_prefix(kStandInPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || name.size() - dash - 1 != 6) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

void RemoveStaleDialogFolders() {
  const std::filesystem::path temp = TemporaryFolder();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<pid_t> maker = MakerOf(name);
    // Its maker lives (a pid taken again keeps a stale one, which harms
    // nobody): a running program's folder.
    if (!maker || ::kill(*maker, 0) == 0 || errno != ESRCH) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Only the user's own; a lock still held is a program of another pid
    // namespace (a container sharing the folder), and its folder stays.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code gone;
      // The link inside goes, never what it leads to.
      std::filesystem::remove_all(it->path(), gone);
    }
    ::close(fd);
  }
}

DialogFolder::DialogFolder(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  if (folder_.empty() || QFile::encodeName(QtSpelling(folder_)).toStdString() == folder_) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder_, ec)) return;
  // Made by mkdtemp: the user's own, so nobody else's link takes its place.
  // Its name carries this program's pid and it is locked while this lives:
  // a later start removes it when the program was killed with it open.
  std::string made = TemporaryFolder() + "/" + std::string(kStandInPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(made.data())) return;
  standIn_ = made;
  standInLock_ = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (standInLock_ >= 0) ::flock(standInLock_, LOCK_EX | LOCK_NB);
  const std::string name = std::filesystem::path(folder_).filename().string();
  QString shown = QStringFromPath(name).replace(QLatin1Char('/'), QLatin1Char('_'));
  if (shown.isEmpty() || shown == QLatin1String(".") || shown == QLatin1String("..")) shown = QStringLiteral("folder");
  const std::string link = standIn_ + "/" + QFile::encodeName(shown).toStdString();
  std::filesystem::create_directory_symlink(folder_, link, ec);
  if (ec) return;
  link_ = link;
}

DialogFolder::~DialogFolder() {
  // The link goes first, by itself: the folder it leads to stays untouched.
  std::error_code ec;
  if (!link_.empty()) std::filesystem::remove(link_, ec);
  if (!standIn_.empty()) ::rmdir(standIn_.c_str());
  if (standInLock_ >= 0) ::close(standInLock_);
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
