#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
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

SaveStep& CurrentBeforeRename() {
  static SaveStep step;
  return step;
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

// Whether `fd` and `name` are the same file: a name removed, or removed and
// made again, no longer leads to what was opened.
bool NameLeadsTo(const std::filesystem::path& name, int fd) {
  struct stat byName {}, byFd {};
  return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && byName.st_dev == byFd.st_dev &&
         byName.st_ino == byFd.st_ino;
}

// Temporary files of saves of the same name that never reached their
// rename: a killed save leaves them, they help nobody. A writer holds a
// lock on its temporary file from its making to its rename (see
// MakeTemporary); a file locked is another save still running, in this
// program or another one on the same folder, and stays. The lock goes with
// the writer when it dies, so a killed save's file is free to take.
void RemoveLeftovers(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + std::string(kSavingInfix);
  std::error_code ec;
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!IsRandomPart(std::string_view(name).substr(prefix.size()))) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Held by the lock, the name cannot pass to another writer's file
    // before it is removed: a writer checks its name once it holds it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && NameLeadsTo(it->path(), fd))
      ::unlink(it->path().c_str());
    ::close(fd);
  }
}

// Tries for a temporary file often enough to outlast any run of removals
// that could take a new one before it is locked.
constexpr int kTemporaryTries = 16;

struct Temporary {
  int fd = -1;    // written through
  int lock = -1;  // a second descriptor of the same open file: the lock outlives the close of `fd`
  std::string name;
};

// A new temporary file beside `target`, locked as a live save's. A
// removal of leftovers may take the file between its making and its lock:
// then it is made anew. A folder whose file system has no locks gets the
// file unlocked; its removals take nothing, as they cannot lock either.
std::optional<Temporary> MakeTemporary(const std::filesystem::path& target) {
  for (int k = 0; k < kTemporaryTries; ++k) {
    Temporary t;
    t.name = target.string() + std::string(kSavingInfix) + std::string(kRandomChars, 'X');
    t.fd = ::mkstemp(t.name.data());
    if (t.fd < 0) return std::nullopt;
    while (::flock(t.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (NameLeadsTo(t.name, t.fd)) {
      t.lock = ::fcntl(t.fd, F_DUPFD_CLOEXEC, 0);
      if (t.lock >= 0) return t;
      ::unlink(t.name.c_str());
      ::close(t.fd);
      return std::nullopt;
    }
    ::close(t.fd);
  }
  return std::nullopt;
}

}  // namespace

FolderSync ReplaceFolderSync(FolderSync sync) { return std::exchange(CurrentFolderSync(), std::move(sync)); }

SaveStep ReplaceBeforeRename(SaveStep step) { return std::exchange(CurrentBeforeRename(), std::move(step)); }

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const auto target = SaveTarget(path);
  if (!target) return false;
  std::optional<Temporary> made = MakeTemporary(*target);
  if (!made) return false;
  const Temporary& tmp = *made;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file for the owner only.
  if (ok) ok = TakeOldMode(tmp.fd, *target);
  if (ok) ok = ::fsync(tmp.fd) == 0;
  if (::close(tmp.fd) != 0) ok = false;
  if (ok && CurrentBeforeRename()) CurrentBeforeRename()(tmp.name);
  if (ok) ok = ::rename(tmp.name.c_str(), target->c_str()) == 0;
  if (!ok) ::unlink(tmp.name.c_str());
  ::close(tmp.lock);
  if (!ok) return false;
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
