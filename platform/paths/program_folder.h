#pragma once
// Where the program keeps its ini file, language files, drawings and work
// file. Paths are UTF-8 and end in '/'.
#include <string>
#include <vector>

namespace jv {

// Names inside the program folder. Backup copies go to DRAW/BACKUP under the
// drawing folder: one spelling for the folder that start-up creates and the
// folder the backups are written to, as the file system tells case apart.
inline constexpr char kIniFileName[] = "Jorvak.ini";
inline constexpr char kLangFolderName[] = "Lang";
inline constexpr char kDrawFolderName[] = "DRAW";
inline constexpr char kBackupFolderName[] = "BACKUP";
// The language file a setting falls back to, shipped with the program.
inline constexpr char kDefaultLanguageFile[] = "Japanese.txt";

struct ProgramFolderInputs {
  std::string exeFolder;    // folder of the executable
  std::string jorvakHome;   // $JORVAK_HOME, empty when unset
  std::string xdgDataHome;  // $XDG_DATA_HOME, empty when unset
  std::string home;         // $HOME
};

// JORVAK_HOME when set; else the executable's folder when it is writable
// (a build tree or a portable install); else $XDG_DATA_HOME/jorvak
// (~/.local/share/jorvak). The chosen folder is created when missing, and a
// folder other than the executable's gets the language files copied in from
// beside the executable or from the installed share folder when it has none.
std::string ResolveProgramFolder(const ProgramFolderInputs& in);

// The same for this process; computed once and then kept.
const std::string& ProgramFolder();

// Folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();

// Where what ships with the program lies (language files, help pages):
// beside the executable, then the installed share folder next to it.
std::vector<std::string> ShippedFolders(const std::string& exeFolder);

// The first of the folders that holds `name`, joined with it; empty when
// none does.
std::string FirstHolding(const std::vector<std::string>& folders, const std::string& name);

// The language file `name` (UTF-8) where the program reads it: the Lang
// folder of the program folder, then that of the shipped folders. Empty
// when none holds a file of the name, or the name is no plain file name
// ending in ".txt" (any letter case), the names the settings offer.
std::string LanguageFilePath(const std::string& programFolder, const std::string& name);

// The shipped language file `name`, where the program folder's copy of it
// takes the texts it lacks from; empty when none is shipped.
std::string ShippedLanguageFilePath(const std::string& name);

// The names of the language files (*.txt, any letter case) the program can
// read, in name order without regard to case: those of the program
// folder's Lang, then shipped ones it lacks.
std::vector<std::string> LanguageFileNames(const std::string& programFolder);

// Makes a folder of the program's (drawings, symbols, frames, DXF, NC) the
// first time it is used; false when it is still missing.
bool MakeFolderWhenMissing(const std::string& folder);

}  // namespace jv
