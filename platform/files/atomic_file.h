// Saving through a temporary file renamed over the target, so that a failed
// or interrupted save never harms the old file. Every writer of the program
// (drawings, exports, NC programs, the ini file) saves this way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace jv {

// Why a save left its target alone before writing anything: what stands at
// the name is no regular file (a link to /dev/zero would become a plain
// file, and the device of that name with it), or a file the user made
// read-only.
enum class SaveRefusal { None, NamedPipe, Device, SpecialFile, ReadOnly };

// What a save came to: the system's error number of the step that failed,
// 0 when the file was written.
struct SaveResult {
  int error = 0;
  SaveRefusal refusal = SaveRefusal::None;
  explicit operator bool() const { return error == 0; }
  // The words for the failure in UTF-8: the language file's for a refusal,
  // else the system's (in its locale's encoding, UTF-8 on any current
  // system); empty when the save succeeded.
  std::string Reason() const;
};

// What a save of `path` would refuse, asked before the save: a symbolic
// link is followed as the save follows it. None also when the name leads
// nowhere yet or cannot be looked up (the save then says why it fails).
SaveRefusal RefusalToSave(const std::filesystem::path& path);

// Writes a temporary file beside the target, flushes it to the disk,
// renames it over the target and flushes the folder. The new file keeps the
// old one's mode (and group where allowed); a target that is a symbolic link
// stays one and the file it leads to is replaced. Only a regular file is
// replaced, and only one the user may write: a folder, a named pipe, a
// device or a socket at the name, or at the end of its links, is refused,
// and so is a file without a write right for the user, as the file's mode
// gives it (root too is refused a file that nobody may write: its rename
// would pass where the user made the file read-only). Temporary files that
// killed saves of the same name left behind are removed; those of saves
// still running, in this program or another, are not: two programs saving
// one name at once both succeed, the later rename's content staying. Any
// name the folder takes can be saved: the temporary file gets a short name
// where the long one does not fit. A failure leaves the target untouched
// and no temporary file behind, and says which error stopped it.
SaveResult WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
SaveResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A copy the program makes of a user's file (the backup of a drawing, the
// work file of copied elements) is no more open than that file: it takes
// `mode` (from CopyMode) whatever stood at its name before, so that the
// backup of a private drawing in a folder others may read stays private.
SaveResult WriteCopyAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode);
// The permissions of `source` (a link followed), or 0600 where there is no
// such regular file (an untitled drawing).
mode_t CopyMode(const std::filesystem::path& source);

// How the folder is flushed after the rename; tests put their own in place
// to see that it happens, and in which order. Returns the one replaced.
using FolderSync = std::function<bool(const std::filesystem::path& folder)>;
FolderSync ReplaceFolderSync(FolderSync sync);

// Called with the temporary file's name once it is written and closed,
// just before its rename: tests hold a save there, or end the process in
// the middle of it. None by default. Returns the one replaced.
using SaveStep = std::function<void(const std::string& temporary)>;
SaveStep ReplaceBeforeRename(SaveStep step);

}  // namespace jv
