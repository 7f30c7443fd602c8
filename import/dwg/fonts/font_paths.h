// Where the engine finds SHX font folders, the user's folders and local
// files. File names here are file-system names (UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jv::dwg {

// Shell folder identifiers that the look-ups know.
enum : int {
  CSIDL_DESKTOP = 0,
  CSIDL_PROGRAMS = 2,
  CSIDL_PERSONAL = 5,
  CSIDL_STARTUP = 7,
  CSIDL_DESKTOPDIRECTORY = 16,
  CSIDL_FONTS = 20,
  CSIDL_TEMPLATES = 21,
  CSIDL_APPDATA = 26,
  CSIDL_INTERNET_CACHE = 32,
};

// The program folder holds the ini file "Jorvak.ini" and the program's own
// "Fonts" folder. The host sets it at start; unset, JORVAK_HOME or the
// folder of the executable is used.
void SetProgramFolder(std::string Folder);
std::string ProgramFolder();

// Loads the system's font configuration now. Made once before a second
// thread reads through the engine: its first loading from two threads at
// once is left to no library's care.
void LoadFontConfiguration();

// Appends the SHX folders listed in the ini file (section "FOLDER", key
// "SHXFolders", separated by ';') and then the program's "Fonts" folder,
// each only when it holds a "*.shx" file. True when List is non-empty.
bool FindAutoCADSHXPaths(std::vector<std::string>* List);

// The user's folder of a shell folder identifier from the XDG user folders;
// the path ends with '/'.
bool GetSpecialFolderPath(int FolderID, std::string& Path);
bool DirectoryExists(const std::string& Name);
// Network names ("//host/..." and "\\host\...") are never local.
bool IsExistingLocalFile(const std::string& Name);
// Name is a CP932 text; true when the first installed font family whose
// name occurs in it is a scalable (not a bitmap) font.
bool IsSystemNotRasterFont(std::string_view Name);

}  // namespace jv::dwg
