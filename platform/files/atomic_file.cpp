#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/name_hash.h"

namespace jv {
namespace {

// Temporary files are named NAME + this + six random characters, so that
// the leftovers of a killed save are recognised and nothing else is.
constexpr std::string_view kSavingInfix = ".saving-";
constexpr std::size_t kRandomChars = 6;
// A name too long for that (the folder's names end at 255 bytes) gets
// "." + NameHash(NAME) + the same ending instead: 31 bytes, which any
// folder takes.
constexpr std::size_t kLongestName = 255;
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
// Without a target, the error that stopped the search.
std::optional<std::filesystem::path> SaveTarget(std::filesystem::path path, int& error) {
  for (int k = 0; k < kMaxLinks; ++k) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) {
      error = ec.value();
      return std::nullopt;
    }
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  error = ELOOP;
  return std::nullopt;
}

// What stands at `name` of the folder `dirfd` keeps a save from it: no
// regular file, or (when `askWrite`) one the user may not write. `error` is
// then the error number the save returns. A name that leads nowhere yet,
// or that cannot be looked up, is left to the save's own steps.
SaveRefusal RefusalAt(int dirfd, const char* name, bool askWrite, int& error) {
  struct stat st {};
  error = 0;
  if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return SaveRefusal::None;
  SaveRefusal refusal = SaveRefusal::None;
  if (S_ISDIR(st.st_mode)) {
    // The rename would fail so; the system's words say what it is.
    error = EISDIR;
  } else if (S_ISFIFO(st.st_mode)) {
    refusal = SaveRefusal::NamedPipe;
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    refusal = SaveRefusal::Device;
  } else if (!S_ISREG(st.st_mode)) {
    refusal = SaveRefusal::SpecialFile;
  } else if (askWrite && (::geteuid() == 0
                              ? (st.st_mode & (st.st_uid == 0 ? S_IWUSR : (S_IWUSR | S_IWGRP | S_IWOTH))) == 0
                              : ::faccessat(dirfd, name, W_OK, AT_EACCESS) != 0 && errno == EACCES)) {
    // Root passes every access check: a file whose mode gives its owner no
    // write right (of root's own), or nobody (of another user's), is taken
    // for the read-only file the user made it.
    refusal = SaveRefusal::ReadOnly;
    error = EACCES;
  }
  if (refusal != SaveRefusal::None && error == 0) error = EPERM;
  return refusal;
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

// The folder of a save: every step names its files relative to it, so that
// a target whose whole path just fits is saved with a temporary file of
// the same folder whatever the length of its name.
struct Folder {
  std::filesystem::path path;
  int fd = -1;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  explicit Folder(std::filesystem::path p) : path(std::move(p)) {
    // O_PATH: a folder the user may write into but not list still takes saves.
    fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~Folder() {
    if (fd >= 0) ::close(fd);
  }
};

// The new file takes the old one's permissions and, where the user may set
// it, its group; a new name gets what creating a file would give it. A
// copy's file takes the mode it is given, whatever stood at the name.
bool TakeOldMode(int fd, const Folder& folder, const std::string& target, std::optional<mode_t> copyMode) {
  if (copyMode) return ::fchmod(fd, *copyMode & 07777) == 0;
  struct stat st {};
  if (::fstatat(folder.fd, target.c_str(), &st, 0) != 0) return ::fchmod(fd, 0666 & ~CurrentUmask()) == 0;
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

// The two forms a temporary name of `target` takes, without the random part.
std::string LongPrefix(const std::string& target) { return target + std::string(kSavingInfix); }
std::string ShortPrefix(const std::string& target) { return "." + NameHash(target) + std::string(kSavingInfix); }

std::string RandomPart() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomChars];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No randomness to be had yet: the clock and a count differ enough,
    // and a name taken already is tried again.
    static std::atomic<uint64_t> count{0};
    uint64_t v = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<uint64_t>(::getpid()) << 32) ^ (count++ * 0x9e3779b97f4a7c15ULL);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(v), v = (v >> 8) | (v << 56);
  }
  std::string s;
  for (unsigned char b : bytes) s += kChars[b % (sizeof kChars - 1)];
  return s;
}

// Whether `fd` and `name` are the same file: a name removed, or removed and
// made again, no longer leads to what was opened.
bool NameLeadsTo(const Folder& folder, const std::string& name, int fd) {
  struct stat byName {}, byFd {};
  return ::fstatat(folder.fd, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
         byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

bool IsLeftoverName(std::string_view name, const std::string& prefix) {
  return name.size() == prefix.size() + kRandomChars && name.compare(0, prefix.size(), prefix) == 0 &&
         IsRandomPart(name.substr(prefix.size()));
}

// Temporary files of saves of the same name that never reached their
// rename: a killed save leaves them, they help nobody. A writer holds a
// lock on its temporary file from its making to its rename (see
// MakeTemporary); a file locked is another save still running, in this
// program or another one on the same folder, and stays. The lock goes with
// the writer when it dies, so a killed save's file is free to take.
void RemoveLeftovers(const Folder& folder, const std::string& target) {
  const std::string longPrefix = LongPrefix(target), shortPrefix = ShortPrefix(target);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsLeftoverName(name, longPrefix) && !IsLeftoverName(name, shortPrefix)) continue;
    const int fd = ::openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Held by the lock, the name cannot pass to another writer's file
    // before it is removed: a writer checks its name once it holds it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && NameLeadsTo(folder, name, fd))
      ::unlinkat(folder.fd, name.c_str(), 0);
    ::close(fd);
  }
}

// Tries for a temporary file often enough to outlast any run of removals
// that could take a new one before it is locked.
constexpr int kTemporaryTries = 16;

struct Temporary {
  int fd = -1;    // written through
  int lock = -1;  // a second descriptor of the same open file: the lock outlives the close of `fd`
  std::string name;  // in the folder
};

// A new temporary file beside `target`, locked as a live save's. A
// removal of leftovers may take the file between its making and its lock:
// then it is made anew. A folder whose file system has no locks gets the
// file unlocked; its removals take nothing, as they cannot lock either.
std::optional<Temporary> MakeTemporary(const Folder& folder, const std::string& target, int& error) {
  bool shortName = LongPrefix(target).size() + kRandomChars > kLongestName;
  for (int k = 0; k < kTemporaryTries; ++k) {
    Temporary t;
    t.name = (shortName ? ShortPrefix(target) : LongPrefix(target)) + RandomPart();
    t.fd = ::openat(folder.fd, t.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (t.fd < 0) {
      error = errno;
      // A folder of shorter names than most.
      if (error == ENAMETOOLONG && !shortName) shortName = true;
      else if (error != EEXIST) return std::nullopt;
      continue;
    }
    while (::flock(t.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (NameLeadsTo(folder, t.name, t.fd)) {
      t.lock = ::fcntl(t.fd, F_DUPFD_CLOEXEC, 0);
      if (t.lock >= 0) return t;
      error = errno;
      ::unlinkat(folder.fd, t.name.c_str(), 0);
      ::close(t.fd);
      return std::nullopt;
    }
    ::close(t.fd);
    error = EAGAIN;
  }
  return std::nullopt;
}

// The first failing step's error, kept over the clean-up after it.
struct FirstError {
  int value = 0;
  bool ok() const { return value == 0; }
  void Fail(int e) {
    if (value == 0) value = e != 0 ? e : EIO;
  }
};

}  // namespace

std::string SaveResult::Reason() const {
  if (error == 0) return std::string();
  if (refusal != SaveRefusal::None) {
    // The language file's words; the English ones where none is loaded.
    struct Words {
      int id;
      const char* fallback;
    };
    static constexpr Words kWords[] = {{0x0460, "The target is a named pipe (FIFO). Only regular files are saved to."},
                                       {0x0461, "The target is a device. Only regular files are saved to."},
                                       {0x0462, "The target is a socket or another special file. Only regular "
                                                "files are saved to."},
                                       {0x0463, "The file is read-only."}};
    const Words& w = kWords[static_cast<int>(refusal) - 1];
    const std::string text = ProgramTexts().TextById(w.id);
    return text.empty() ? std::string(w.fallback) : Utf8FromCp932(text);
  }
  char buf[256];
  // The GNU form: the text may be a fixed one rather than the buffer.
  return ::strerror_r(error, buf, sizeof buf);
}

FolderSync ReplaceFolderSync(FolderSync sync) { return std::exchange(CurrentFolderSync(), std::move(sync)); }

SaveStep ReplaceBeforeRename(SaveStep step) { return std::exchange(CurrentBeforeRename(), std::move(step)); }

SaveRefusal RefusalToSave(const std::filesystem::path& path) {
  int error = 0;
  const auto target = SaveTarget(path, error);
  return target ? RefusalAt(AT_FDCWD, target->c_str(), true, error) : SaveRefusal::None;
}

mode_t CopyMode(const std::filesystem::path& source) {
  struct stat st {};
  if (source.empty() || ::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0600;
  return st.st_mode & 0777;
}

namespace {

// A save, and with `copyMode` a copy's (WriteCopyAtomically).
SaveResult Write(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::optional<mode_t> copyMode) {
  // Saved relative to its folder, a longer path would be written but could
  // be opened by nothing.
  if (path.native().size() >= PATH_MAX) return {ENAMETOOLONG};
  int error = 0;
  const auto target = SaveTarget(path, error);
  if (!target) return {error};
  const std::string name = target->filename().string();
  if (name.empty() || name == "." || name == "..") return {EISDIR};
  const Folder folder(target->parent_path().empty() ? std::filesystem::path(".") : target->parent_path());
  if (folder.fd < 0) return {errno};
  // What is no regular file is never written to; a file the user may not
  // write is refused once the folder took the new file (a folder that
  // takes none says so first, the reason of any user's refusal there).
  if (const SaveRefusal refusal = RefusalAt(folder.fd, name.c_str(), false, error); error != 0)
    return {error, refusal};
  std::optional<Temporary> made = MakeTemporary(folder, name, error);
  if (!made) return {error};
  const Temporary& tmp = *made;
  if (const SaveRefusal refusal = RefusalAt(folder.fd, name.c_str(), true, error); error != 0) {
    ::unlinkat(folder.fd, tmp.name.c_str(), 0);
    ::close(tmp.fd);
    ::close(tmp.lock);
    return {error, refusal};
  }
  FirstError failed;
  std::size_t done = 0;
  while (failed.ok() && done < bytes.size()) {
    const ssize_t n = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed.Fail(errno);
    else if (n == 0) failed.Fail(EIO);
    else done += static_cast<std::size_t>(n);
  }
  // The temporary file is made for the owner only.
  if (failed.ok() && !TakeOldMode(tmp.fd, folder, name, copyMode)) failed.Fail(errno);
  if (failed.ok() && ::fsync(tmp.fd) != 0) failed.Fail(errno);
  if (::close(tmp.fd) != 0) failed.Fail(errno);
  if (failed.ok() && CurrentBeforeRename()) CurrentBeforeRename()((folder.path / tmp.name).string());
  if (failed.ok() && ::renameat(folder.fd, tmp.name.c_str(), folder.fd, name.c_str()) != 0) failed.Fail(errno);
  if (!failed.ok()) ::unlinkat(folder.fd, tmp.name.c_str(), 0);
  ::close(tmp.lock);
  if (!failed.ok()) return {failed.value};
  // The rename reaches the disk only with its folder; a folder that cannot
  // be flushed still holds the new file.
  if (const FolderSync& sync = CurrentFolderSync()) sync(folder.path);
  RemoveLeftovers(folder, name);
  return {};
}

}  // namespace

SaveResult WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  return Write(path, bytes, std::nullopt);
}

SaveResult WriteCopyAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode) {
  return Write(path, bytes, mode);
}

SaveResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace jv
