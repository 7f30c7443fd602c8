/*
 * Finds folders and fonts from the environment, the XDG settings, the program's ini file and
 * fontconfig. Small helpers read one source each and return an empty string when it gives nothing,
 * and the public functions try the sources in order until one answers. The program folder is the
 * one setting kept between calls; it decides which ini file and which own font folder the SHX
 * search reads. Everything else is looked up again on each call, so changes on disk show at once,
 * at the price of directory walks.
 */
#include "import/dwg/fonts/font_paths.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "import/dwg/fonts/font_name_codec.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace fs = std::filesystem;

namespace {

// A local static is built on first use, so the setting can be stored even while other static
// objects are still being constructed.
std::string& ProgramFolderSetting() {
  static std::string folder;
  return folder;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The casts to unsigned char matter: isspace is undefined for negative values, which CP932 and
// UTF-8 bytes can be where char is signed.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// A value of a Windows-style ini file: sections and keys compare without
// case; the first match wins. Empty when the file or key is missing.
std::string ReadIniValue(const fs::path& file, std::string_view section, std::string_view key) {
  // A file that cannot be opened makes the first getline fail, which leads to the empty result.
  // Carriage returns of Windows line ends go with Trim.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[') {
      const size_t close = t.find(']');
      // For "[FOLDER]" the bracket is found at 7, so 6 characters from 1 are compared. A header
      // without ']' ends the current section and opens none.
      in_section = close != std::string::npos && jv::AsciiEqualNoCase(Trim(t.substr(1, close - 1)), section);
      continue;
    }
    if (!in_section) continue;
    const size_t eq = t.find('=');
    if (eq != std::string::npos && jv::AsciiEqualNoCase(Trim(t.substr(0, eq)), key))
      return Trim(t.substr(eq + 1));
  }
  return {};
}

// The extension is given with its dot and compares without case, so "A.TTF" matches ".ttf". A
// folder that is missing or cannot be read counts as holding no such file.
bool HasFileWithExtension(const fs::path& folder, std::string_view ext, bool recursive) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  auto matches = [&](const fs::directory_entry& e) {
    // A separate error code keeps one unreadable entry from ending the walk, whose loops stop as
    // soon as ec is set.
    std::error_code ec2;
    return e.is_regular_file(ec2) && jv::AsciiEqualNoCase(e.path().extension().string(), ext);
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
      if (matches(*it)) return true;
  } else {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (matches(*it)) return true;
  }
  return false;
}

std::string WithSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p.push_back('/');
  return p;
}

std::string Home() { return Env("HOME"); }

// A relative path in the variable is ignored, as the XDG rules ask, and the folder below HOME is
// used. Without HOME the result is empty.
std::string XdgBase(const char* var, const char* fallback_below_home) {
  std::string v = Env(var);
  if (!v.empty() && v[0] == '/') return v;
  const std::string home = Home();
  return home.empty() ? std::string() : home + "/" + fallback_below_home;
}

// XDG_<NAME>_DIR from user-dirs.dirs, with $HOME expanded.
std::string XdgUserDir(std::string_view name) {
  std::ifstream in(fs::path(XdgBase("XDG_CONFIG_HOME", ".config")) / "user-dirs.dirs");
  const std::string key = "XDG_" + std::string(name) + "_DIR";
  std::string line, found;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.rfind(key + "=", 0) != 0) continue;
    std::string v = t.substr(key.size() + 1);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // "$HOME/Documents" keeps "/Documents" after the 5 characters of "$HOME". A later line with
    // the same key replaces an earlier one.
    if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
    found = v;
  }
  if (found.empty() && name == "DESKTOP" && !Home().empty()) found = Home() + "/Desktop";
  return found;
}

// The user's font folder when it holds TrueType files, else the first
// shared font folder that does.
std::string FontsFolder() {
  const fs::path user = fs::path(XdgBase("XDG_DATA_HOME", ".local/share")) / "fonts";
  if (HasFileWithExtension(user, ".ttf", true)) return user.string();
  std::string dirs = Env("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  size_t from = 0;
  // The last entry has no colon, so its end is the string's length; from then becomes length + 1
  // and the loop ends. Empty entries between colons are skipped.
  while (from <= dirs.size()) {
    size_t colon = dirs.find(':', from);
    if (colon == std::string::npos) colon = dirs.size();
    const std::string d = dirs.substr(from, colon - from);
    if (!d.empty() && HasFileWithExtension(fs::path(d) / "fonts", ".ttf", true))
      return (fs::path(d) / "fonts").string();
    from = colon + 1;
  }
  return {};
}

}  // namespace

void SetProgramFolder(std::string Folder) { ProgramFolderSetting() = std::move(Folder); }

void LoadFontConfiguration() {
  // The reference taken below is given back at once; the configuration itself stays loaded as the
  // library's current one.
  FcInit();
  // Also makes the lock the library takes on each use of its configuration.
  if (FcConfig* config = FcConfigReference(nullptr)) FcConfigDestroy(config);
}

// The folder set by the host wins over JORVAK_HOME, which wins over the folder of the running
// executable. Empty when even the link to the executable cannot be read.
std::string ProgramFolder() {
  if (!ProgramFolderSetting().empty()) return ProgramFolderSetting();
  const std::string home = Env("JORVAK_HOME");
  if (!home.empty()) return home;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

bool FindAutoCADSHXPaths(std::vector<std::string>* List) {
  if (!List) return false;
  const std::string program = ProgramFolder();
  if (!program.empty()) {
    const std::string value = ReadIniValue(fs::path(program) / "Jorvak.ini", "FOLDER", "SHXFolders");
    size_t from = 0;
    while (from < value.size()) {
      size_t semi = value.find(';', from);
      if (semi == std::string::npos) semi = value.size();
      const std::string folder = Trim(std::string_view(value).substr(from, semi - from));
      // Paths are UTF-8; a file of an older program may hold them as CP932.
      for (const std::string& path : {folder, Cp932ToUtf8(folder)}) {
        // The text is tried as it stands first, then decoded from CP932. A failed decoding is
        // empty and is passed over here, and the break keeps one entry from being added under both
        // readings.
        if (path.empty() || !HasFileWithExtension(path, ".shx", false)) continue;
        List->push_back(path);
        break;
      }
      from = semi + 1;
    }
    const fs::path own = fs::path(program) / "Fonts";
    if (HasFileWithExtension(own, ".shx", false)) List->push_back(own.string());
  }
  return !List->empty();
}

// Path is cleared first and filled only on success, so it is empty whenever the result is false.
// Apart from the font folder, nothing checks that the folder exists.
bool GetSpecialFolderPath(int FolderID, std::string& Path) {
  Path.clear();
  std::string p;
  switch (FolderID) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: p = XdgUserDir("DESKTOP"); break;
    case CSIDL_PERSONAL: p = XdgUserDir("DOCUMENTS"); break;
    case CSIDL_TEMPLATES: p = XdgUserDir("TEMPLATES"); break;
    case CSIDL_PROGRAMS: p = XdgBase("XDG_DATA_HOME", ".local/share") + "/applications"; break;
    case CSIDL_STARTUP: p = XdgBase("XDG_CONFIG_HOME", ".config") + "/autostart"; break;
    case CSIDL_APPDATA: p = XdgBase("XDG_CONFIG_HOME", ".config"); break;
    case CSIDL_INTERNET_CACHE: p = XdgBase("XDG_CACHE_HOME", ".cache"); break;
    case CSIDL_FONTS: p = FontsFolder(); break;
    default: break;
  }
  // With HOME unset, an entry such as "$HOME/" expands to the bare root, which is not taken for a
  // user folder.
  if (p.empty() || p == "/") return false;
  Path = WithSlash(p);
  return true;
}

bool DirectoryExists(const std::string& Name) {
  std::error_code ec;
  return !Name.empty() && fs::is_directory(Name, ec);
}

bool IsExistingLocalFile(const std::string& Name) {
  if (Name.rfind("//", 0) == 0 || Name.rfind("\\\\", 0) == 0) return false;
  std::error_code ec;
  // A directory satisfies this test too, since exists asks only whether the name is there.
  return !Name.empty() && fs::exists(Name, ec);
}

bool IsSystemNotRasterFont(std::string_view Name) {
  const std::string name = Cp932ToUtf8(Name);
  if (name.empty()) return false;
  // An empty pattern matches every installed font, so the list is the whole set, reduced to the
  // two properties asked for.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SCALABLE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, os);
  bool result = false;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    bool matched = false;
    // A font can carry several family names, for instance one per language. The family is searched
    // inside the given name with case respected, so "Liberation Sans Bold" matches the family
    // "Liberation Sans".
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
      if (family && *family && name.find(reinterpret_cast<const char*>(family)) != std::string::npos)
        matched = true;
    if (!matched) continue;
    FcBool scalable = FcFalse;
    FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
    result = scalable == FcTrue;
    // The first matching font decides, even when a later one would answer differently.
    break;
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace jv::dwg
