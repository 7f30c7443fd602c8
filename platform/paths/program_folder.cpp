#include "platform/paths/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace jv {
namespace fs = std::filesystem;
namespace {

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool Writable(const std::string& folder) {
  return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

// Copies the language files that the target lacks; an existing file is the
// user's and is never replaced.
void SeedLanguageFiles(const std::string& folder, const std::string& exeFolder) {
  std::error_code ec;
  fs::path target = fs::path(folder) / "Lang";
  for (const std::string& shipped : ShippedFolders(exeFolder)) {
    const fs::path src = fs::path(shipped) / "Lang";
    if (!fs::is_directory(src, ec)) continue;
    fs::create_directories(target, ec);
    for (const auto& entry : fs::directory_iterator(src, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      fs::path to = target / entry.path().filename();
      if (!fs::exists(to, ec)) fs::copy_file(entry.path(), to, ec);
    }
    return;
  }
}

}  // namespace

std::string ResolveProgramFolder(const ProgramFolderInputs& in) {
  std::string folder;
  if (!in.jorvakHome.empty()) {
    folder = in.jorvakHome;
  } else if (Writable(in.exeFolder)) {
    return WithSlash(in.exeFolder);
  } else if (!in.xdgDataHome.empty()) {
    folder = WithSlash(in.xdgDataHome) + "jorvak";
  } else {
    folder = WithSlash(in.home) + ".local/share/jorvak";
  }
  folder = WithSlash(folder);
  std::error_code ec;
  fs::create_directories(fs::path(folder), ec);
  if (fs::weakly_canonical(fs::path(folder), ec) != fs::weakly_canonical(fs::path(in.exeFolder), ec)) {
    SeedLanguageFiles(folder, in.exeFolder);
  }
  return folder;
}

std::vector<std::string> ShippedFolders(const std::string& exeFolder) {
  return {WithSlash(exeFolder), WithSlash(exeFolder) + "../share/jorvak/"};
}

std::string FirstHolding(const std::vector<std::string>& folders, const std::string& name) {
  std::error_code ec;
  for (const std::string& folder : folders) {
    const std::string path = WithSlash(folder) + name;
    if (fs::exists(fs::u8path(path), ec)) return path;
  }
  return {};
}

bool MakeFolderWhenMissing(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path path = fs::u8path(folder);
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return WithSlash(fs::current_path(ec).string());
  return WithSlash(exe.parent_path().string());
}

const std::string& ProgramFolder() {
  static const std::string folder =
      ResolveProgramFolder({ExecutableFolder(), Env("JORVAK_HOME"), Env("XDG_DATA_HOME"), Env("HOME")});
  return folder;
}

}  // namespace jv
