#include "platform/paths/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace jv {

bool IsPrivateFolder(const std::filesystem::path& folder) {
  struct stat st {};
  // Not through a link: one in a shared folder could be turned elsewhere.
  return !folder.empty() && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::optional<std::filesystem::path> PrivateRuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
    return std::filesystem::path(runtime);
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  const std::filesystem::path own = temp / ("jorvak-" + std::to_string(::geteuid()));
  // A folder of that name made by anyone else, or left open to others, is
  // not taken: what lies in it may be another user's.
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!IsPrivateFolder(own)) return std::nullopt;
  return own;
}

}  // namespace jv
