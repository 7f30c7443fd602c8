/*
 * Sorts names by the mode bits the system reports, and hands out read descriptors for regular
 * files alone.
 */
#include "platform/files/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv {

FileKind KindOfFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  if (S_ISDIR(st.st_mode)) return FileKind::Folder;
  if (S_ISFIFO(st.st_mode)) return FileKind::NamedPipe;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return FileKind::Device;
  if (S_ISSOCK(st.st_mode)) return FileKind::Socket;
  return FileKind::Other;
}

int OpenRegularFile(const std::filesystem::path& path) {
  // O_NONBLOCK makes opening a pipe without a writer return at once; O_CLOEXEC keeps the
  // descriptor out of programs started by exec.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // The caller owns the descriptor and must close it.
  return fd;
}

}  // namespace jv
