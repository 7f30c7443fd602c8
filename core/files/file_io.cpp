/*
 * Loads a file into memory in one piece after checking its size against a limit, and tells whether
 * two paths reach one file.
 */
#include "core/files/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/files/file_kind.h"

namespace jv {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) > limit) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> data(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file shrank while we read: keep what is there
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // The buffer took its size from fstat: if that said 100 bytes and 60 came, the 40 zero bytes
  // left over must not pass as content.
  data.resize(got);
  return data;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace jv
