// What a name given as a file to read stands for. The readers take regular
// files only: a named pipe waits for a writer for ever, a device such as
// /dev/zero never ends, and a folder reads as nothing sensible.
#pragma once

#include <filesystem>

namespace jv {

enum class FileKind { Regular, Missing, Folder, NamedPipe, Device, Socket, Other };

// Symbolic links followed (a link to /dev/zero is a device); a link that
// leads nowhere, and a name that cannot be looked up, is Missing. Never
// waits: nothing is opened.
FileKind KindOfFile(const std::filesystem::path& path);

// A descriptor of the file opened for reading when it is a regular file,
// else -1. Opened without waiting, so that a named pipe cannot hold the
// reader; the kind is asked of what was opened, so a name changed in
// between cannot slip past.
int OpenRegularFile(const std::filesystem::path& path);

}  // namespace jv
