#pragma once
// Makes the program the opener of its drawings (.jv1) or of DXF files for
// the current user: a freedesktop .desktop entry and a MIME package under the
// user's data folder, then the desktop's update tools.
#include <functional>
#include <string>
#include <vector>

namespace jv {

enum class AssociationKind { Jv1, Dxf };

struct AssociationFiles {
  std::string mimeType;
  std::string desktopName;  // file name of the entry, also its desktop id
  std::string desktopPath;  // UTF-8 paths under the data folder
  std::string desktopText;
  std::string mimePath;
  std::string mimeText;
};

// The program path as one argument of an Exec key: always quoted, with the
// characters the entry format reserves escaped, so a path with a blank or a
// quote still starts this program and nothing else.
std::string DesktopExecArgument(const std::string& programPath);

AssociationFiles AssociationFilesFor(AssociationKind kind, const std::string& programPath,
                                     const std::string& dataHome);

// Runs a tool with an argument list (never through a shell). True when it
// ran and exited with 0; otherwise error says why.
using ToolRunner =
    std::function<bool(const std::string& program, const std::vector<std::string>& args, std::string& error)>;
bool RunTool(const std::string& program, const std::vector<std::string>& args, std::string& error);
// Whether a tool can be found on the PATH.
using ToolFinder = std::function<bool(const std::string& program)>;
bool ToolExists(const std::string& program);

// Writes both files and runs the update tools: update-mime-database always,
// update-desktop-database and xdg-mime (which makes the entry the default)
// when they are installed. Returns an empty text on success, else what failed.
std::string AssociateFileType(AssociationKind kind, const std::string& programPath, const std::string& dataHome,
                              const ToolRunner& run = RunTool, const ToolFinder& exists = ToolExists);

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
std::string UserDataHome();

}  // namespace jv
