// The one rule of every road that opens a file by name (File > Open, the
// start-up read, the history, a second start's hand-over, a drop, the read
// items, NC > Open, a picture to trace, a symbol): regular files only. A
// folder, a named pipe, a device or a socket is refused at once, the box
// naming what it is, before any reader could wait on it or read without end.
#pragma once

#include <string>

namespace jv {

// True, having said so, when `path` names something other than a regular
// file. A name that leads to nothing is left to the road, which says that
// the file is not found in its own way.
bool RefusedAsNoRegularFile(const std::string& path);

// The same rule as the check of a file dialog (FileDialogRequest::takes):
// false, having said what the name is, inside the dialog that stays open.
bool RegularFileTaken(const std::string& path);

// Save of a file that the user made read-only, in the drawing window and
// in the NC editor: the file is not replaced; as editors do, the save says
// so and offers another name. Whether `path` is such a file, and the
// user's answer.
enum class ReadOnlySave { NotReadOnly, SaveAs, Kept };
ReadOnlySave AskOverReadOnly(const std::string& path, const std::string& caption);

// The name Save As proposes for the file `path`: `path` itself, or, for a
// file the user made read-only (which the save would only refuse), the
// first free "NAME-2.EXT", "NAME-3.EXT", ... beside it.
std::string SaveAsProposal(const std::string& path);

}  // namespace jv
