#pragma once
// A folder only this user can write, for what the program keeps where other
// users of the machine could otherwise put something first (the socket a
// later start hands its file to).
#include <filesystem>
#include <optional>

namespace jv {

// True when `folder` is a folder itself (not a link to one), this user's,
// that no other user may enter or write.
bool IsPrivateFolder(const std::filesystem::path& folder);

// The user's runtime folder ($XDG_RUNTIME_DIR) when it is a private folder;
// else "jorvak-UID" in the temporary folder, made with mode 0700 when it is
// not there, and taken only while it is a private folder. Nullopt when
// neither is to be had (another user made that name first).
std::optional<std::filesystem::path> PrivateRuntimeFolder();

}  // namespace jv
