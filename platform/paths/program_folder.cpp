/*
 * Settles which folder the process works from and finds language files there or among those
 * shipped. ResolveProgramFolder picks the folder from the environment and the executable's place
 * and may fill its Lang folder on the way; ProgramFolder keeps the answer for the rest of the run.
 * LanguageFilePath and LanguageFileNames both look in the program folder's Lang before the shipped
 * ones, so a user's changed copy hides the shipped file of that name. A folder that cannot be read
 * counts as holding nothing, and the search goes on.
 */
#include "platform/paths/program_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/files/atomic_file.h"
#include "platform/text/ascii_case.h"

namespace jv {
namespace fs = std::filesystem;
namespace {

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

// An unset variable and one set to nothing both come back empty, so an empty JORVAK_HOME counts as
// not set.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool Writable(const std::string& folder) {
  return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// A copy cut short by a disk that filled while it was made (by a version
// that copied in place): the shipped file's first bytes, and fewer of them.
// A copy the user changed differs from the shipped file, and stays.
bool IsCutCopy(const fs::path& copy, const fs::path& shipped) {
  std::error_code ec;
  if (!fs::is_regular_file(copy, ec)) return false;
  const auto copySize = fs::file_size(copy, ec);
  // On failure file_size returns the largest value, which gets through the comparison, so `ec` is
  // looked at again after it. With 10 bytes shipped, a copy of 10 or more is turned down here
  // unread; one of 4, or of none, goes on to the byte comparison.
  if (ec || copySize >= fs::file_size(shipped, ec) || ec) return false;
  const std::optional<std::string> bytes = FileBytes(copy), whole = FileBytes(shipped);
  return bytes && whole && bytes->size() < whole->size() && whole->compare(0, bytes->size(), *bytes) == 0;
}

// Copies the language files that the target lacks, or holds cut short; a
// copy is written aside and renamed, so that it is whole or absent (and
// then made at the next start). Any other file is the user's and is never
// replaced.
void SeedLanguageFiles(const std::string& folder, const std::string& exeFolder) {
  std::error_code ec;
  fs::path target = fs::path(folder) / "Lang";
  for (const std::string& shipped : ShippedFolders(exeFolder)) {
    const fs::path src = fs::path(shipped) / "Lang";
    if (!fs::is_directory(src, ec)) continue;
    fs::create_directories(target, ec);
    // Stepped with the error code: a folder that fails in the middle of
    // its listing ends the copy, not the start.
    std::error_code listing;
    for (fs::directory_iterator it(src, listing), end; !listing && it != end; it.increment(listing)) {
      const fs::directory_entry& entry = *it;
      if (!entry.is_regular_file(ec)) continue;
      const fs::path to = target / entry.path().filename();
      // symlink_status looks at the link itself, so a link that leads nowhere counts as there and
      // is left alone.
      const bool there = fs::exists(fs::symlink_status(to, ec));
      if (there && !IsCutCopy(to, entry.path())) continue;
      // A failed copy leaves nothing: the shipped file is read in its place.
      if (const std::optional<std::string> bytes = FileBytes(entry.path())) WriteFileAtomically(to, *bytes);
    }
    // The first shipped folder with a Lang folder is the one source; a later one is not mixed in.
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
  // Both are resolved first, as JORVAK_HOME may name the executable's folder through a link or
  // "..", and that folder gets no copies.
  if (fs::weakly_canonical(fs::path(folder), ec) != fs::weakly_canonical(fs::path(in.exeFolder), ec)) {
    SeedLanguageFiles(folder, in.exeFolder);
  }
  return folder;
}

// "/usr/bin" gives "/usr/bin/" and "/usr/bin/../share/jorvak/"; callers search in this order.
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

namespace {

std::vector<std::string> LanguageFolders(const std::string& programFolder) {
  std::vector<std::string> folders{WithSlash(programFolder) + kLangFolderName + "/"};
  for (const std::string& shipped : ShippedFolders(ExecutableFolder())) folders.push_back(shipped + kLangFolderName + "/");
  return folders;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

// ".txt" alone has 4 bytes and is refused; "a.TXT" passes.
bool TextFileName(const std::string& name) {
  if (name.size() <= 4) return false;
  return AsciiEqualNoCase(std::string_view(name).substr(name.size() - 4), ".txt");
}

}  // namespace

std::string LanguageFilePath(const std::string& programFolder, const std::string& name) {
  if (!TextFileName(name) || name.find('/') != std::string::npos) return {};
  std::error_code ec;
  for (const std::string& folder : LanguageFolders(programFolder)) {
    const std::string path = folder + name;
    if (fs::is_regular_file(fs::u8path(path), ec)) return path;
  }
  return {};
}

// Leaves the program folder out of the search; where that is the executable's own folder, this can
// still name the very file LanguageFilePath finds.
std::string ShippedLanguageFilePath(const std::string& name) {
  if (!TextFileName(name) || name.find('/') != std::string::npos) return {};
  std::error_code ec;
  for (const std::string& shipped : ShippedFolders(ExecutableFolder())) {
    const std::string path = shipped + kLangFolderName + "/" + name;
    if (fs::is_regular_file(fs::u8path(path), ec)) return path;
  }
  return {};
}

std::vector<std::string> LanguageFileNames(const std::string& programFolder) {
  std::vector<std::string> names;
  for (const std::string& folder : LanguageFolders(programFolder)) {
    std::vector<std::string> here;
    std::error_code ec;
    for (fs::directory_iterator it(fs::u8path(folder), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code fileEc;
      // Names are checked byte for byte against earlier folders. With a.txt and b.txt in the
      // program folder and a.txt, A.txt and c.txt shipped, the result is a.txt, b.txt, A.txt,
      // c.txt, as each folder is sorted by itself.
      if (TextFileName(name) && it->is_regular_file(fileEc) && std::ranges::find(names, name) == names.end())
        here.push_back(name);
    }
    std::sort(here.begin(), here.end(), LessIgnoringCase);
    names.insert(names.end(), here.begin(), here.end());
  }
  return names;
}

bool MakeFolderWhenMissing(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path path = fs::u8path(folder);
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  // Asked afresh, as create_directories also returns false when the folder is already there, say
  // made by another program in between.
  return fs::is_directory(path, ec);
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return WithSlash(fs::current_path(ec).string());
  return WithSlash(exe.parent_path().string());
}

// The first call may create the folder and copy language files; later changes to the environment
// have no effect. The initialisers must keep the order of the fields in ProgramFolderInputs.
const std::string& ProgramFolder() {
  static const std::string folder =
      ResolveProgramFolder({ExecutableFolder(), Env("JORVAK_HOME"), Env("XDG_DATA_HOME"), Env("HOME")});
  return folder;
}

}  // namespace jv
