#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace jv {
namespace {

// Temporary files are named NAME + this + six random characters, so that
// the leftovers of a killed save are recognised and nothing else is.
constexpr std::string_view kSavingInfix = ".saving-";
constexpr std::size_t kRandomChars = 6;
// More links in a row than this are a loop.
constexpr int kMaxLinks = 40;

bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

FolderSync& CurrentFolderSync() {
  static FolderSync sync = SyncFolder;
  return sync;
}

// The file a save of `path` really replaces: a symbolic link is followed to
// its target (which may not exist yet), so that the link itself stays.
std::optional<std::filesystem::path> SaveTarget(std::filesystem::path path) {
  for (int k = 0; k < kMaxLinks; ++k) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return std::nullopt;
}

// Read where the system shows it: setting and restoring it would leave
// other threads a moment without it.
mode_t CurrentUmask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned m = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &m) == 1;
    std::fclose(f);
    if (found) return static_cast<mode_t>(m);
  }
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// The new file takes the old one's permissions and, where the user may set
// it, its group; a new name gets what creating a file would give it.
bool TakeOldMode(int fd, const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return ::fchmod(fd, 0666 & ~CurrentUmask()) == 0;
  if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Not a member of the old group: the file keeps the user's group.
  }
  return ::fchmod(fd, st.st_mode & 07777) == 0;
}

bool IsRandomPart(std::string_view s) {
  if (s.size() != kRandomChars) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Temporary files of earlier saves of the same name that never reached
// their rename: a killed save leaves them, they help nobody.
void RemoveLeftovers(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + std::string(kSavingInfix);
  std::error_code ec;
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!IsRandomPart(std::string_view(name).substr(prefix.size()))) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlink(it->path().c_str());
  }
}

}  // namespace

FolderSync ReplaceFolderSync(FolderSync sync) { return std::exchange(CurrentFolderSync(), std::move(sync)); }

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const auto target = SaveTarget(path);
  if (!target) return false;
  std::string tmp = target->string() + std::string(kSavingInfix) + std::string(kRandomChars, 'X');
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file for the owner only.
  if (ok) ok = TakeOldMode(fd, *target);
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(tmp.c_str(), target->c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename reaches the disk only with its folder; a folder that cannot
  // be flushed still holds the new file.
  const std::filesystem::path folder = target->parent_path().empty() ? "." : target->parent_path();
  if (const FolderSync& sync = CurrentFolderSync()) sync(folder);
  RemoveLeftovers(*target);
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace jv
