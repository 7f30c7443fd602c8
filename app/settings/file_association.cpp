/*
 * Registers the program as the opener of a file type by writing a MIME package and a desktop
 * entry, then running the desktop's database tools. AssociationFilesFor builds names, paths and
 * texts without touching the disk; AssociateFileType writes them and stops at the first step that
 * fails, returning its error text. Tools are run and looked up through functions the caller may
 * replace.
 */
#include "app/settings/file_association.h"

#include "platform/files/atomic_file.h"
#include "platform/text/xml_escape.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

namespace jv {

namespace {

struct KindFacts {
  const char* extension;  // without the dot
  const char* mimeType;
  const char* description;  // UTF-8
  const char* desktopName;
  const char* packageName;
};

constexpr KindFacts kJv1{"jv1", "application/x-jorvak-drawing", "ジョルヴァク図面", "jorvak-jv1.desktop",
                         "jorvak-jv1.xml"};
// DXF already has a registered type; the package only makes sure the glob is known.
constexpr KindFacts kDxf{"dxf", "image/vnd.dxf", "DXFファイル", "jorvak-dxf.desktop", "jorvak-dxf.xml"};

// A kind other than Jv1 gets the DXF facts, so a new kind needs its own case here.
const KindFacts& FactsOf(AssociationKind kind) { return kind == AssociationKind::Jv1 ? kJv1 : kDxf; }

// Written as every file of the program is: whole, through a link only onto
// a regular file, never over one the user made read-only.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  std::error_code ec;
  // The error code keeps this call from throwing; a folder that could not be made shows up as a
  // failed write below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (const SaveResult written = WriteFileAtomically(std::filesystem::path(path), text); !written) {
    error = path + ": " + written.Reason();
    return false;
  }
  return true;
}

}  // namespace

// The reader undoes two layers of escaping, first that of the string value, then that of the
// quoted argument. A $ is therefore written with two backslashes before it: the first layer leaves
// one, the second leaves the bare $.
std::string DesktopExecArgument(const std::string& programPath) {
  // Inside a quoted argument '"', '`', '$' and '\' take a backslash; the
  // string value then doubles every backslash; '%' is a field code unless doubled.
  std::string quoted = "\"";
  for (char c : programPath) {
    if (c == '"' || c == '`' || c == '$') {
      quoted += "\\\\";
      quoted += c;
    } else if (c == '\\') {
      // One backslash becomes four: doubled for the quoted argument, then each doubled again for
      // the string value.
      quoted += "\\\\\\\\";
    } else if (c == '%') {
      quoted += "%%";
    } else if (c == '\n' || c == '\r') {
      quoted += ' ';  // a line break would end the key
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

AssociationFiles AssociationFilesFor(AssociationKind kind, const std::string& programPath,
                                     const std::string& dataHome) {
  const KindFacts& k = FactsOf(kind);
  AssociationFiles f;
  f.mimeType = k.mimeType;
  f.desktopName = k.desktopName;
  f.desktopPath = dataHome + "/applications/" + k.desktopName;
  f.mimePath = dataHome + "/mime/packages/" + k.packageName;
  // In the Exec line %f stays outside the quotes and undoubled, so that the launcher replaces it
  // with the file to open.
  f.desktopText = std::string("[Desktop Entry]\n") +
                  "Type=Application\n"
                  "Name=ジョルヴァク\n"
                  "Comment=" + k.description + "\n" +
                  "Exec=" + DesktopExecArgument(programPath) + " %f\n" +
                  "MimeType=" + k.mimeType + ";\n" +
                  "NoDisplay=true\n"
                  "Terminal=false\n";
  f.mimeText = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n" +
               "  <mime-type type=\"" + k.mimeType + "\">\n" +
               "    <comment>" + XmlEscaped(k.description) + "</comment>\n" +
               "    <glob pattern=\"*." + k.extension + "\"/>\n" +
               "  </mime-type>\n"
               "</mime-info>\n";
  return f;
}

bool RunTool(const std::string& program, const std::vector<std::string>& args, std::string& error) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess process;
  process.start(QString::fromStdString(program), list);
  if (!process.waitForStarted(10000)) {
    error = program + ": " + process.errorString().toStdString();
    return false;
  }
  // The exit code means something only after a normal exit, so it is tested last.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    error = program + ": " + QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString();
    // Still running here means the minute ran out; what the tool had written to its error output
    // by then is already in the message.
    if (process.state() != QProcess::NotRunning) process.kill();
    return false;
  }
  return true;
}

bool ToolExists(const std::string& program) {
  return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
}

std::string AssociateFileType(AssociationKind kind, const std::string& programPath, const std::string& dataHome,
                              const ToolRunner& run, const ToolFinder& exists) {
  const AssociationFiles f = AssociationFilesFor(kind, programPath, dataHome);
  std::string error;
  // Both files come before the tools, which build their databases from these folders. Files
  // already written stay when a later step fails, and a repeated call writes them anew.
  if (!WriteWhole(f.mimePath, f.mimeText, error)) return error;
  if (!WriteWhole(f.desktopPath, f.desktopText, error)) return error;
  // The tool takes the mime folder, not the packages folder inside it. It is run without asking
  // the finder, so its absence is an error.
  if (!run("update-mime-database", {dataHome + "/mime"}, error)) return error;
  if (exists("update-desktop-database") && !run("update-desktop-database", {dataHome + "/applications"}, error))
    return error;
  if (exists("xdg-mime") && !run("xdg-mime", {"default", f.desktopName, f.mimeType}, error)) return error;
  return {};
}

std::string UserDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

}  // namespace jv
