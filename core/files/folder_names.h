// File names stored inside drawings (frame files, symbol files, title
// blocks) are looked up inside their configured folder only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace jv {

// The existing regular file that `name` names inside `folder`: relative
// names only, '/' or '\' between parts, no "." or ".." parts, each part
// matched without regard to ASCII letter case. Anything else is not found.
// `name` is in the file system's encoding (UTF-8).
std::optional<std::filesystem::path> ResolveInFolder(const std::filesystem::path& folder, const std::string& name);
// The same for a name as a drawing stores it (CP932): found under its
// UTF-8 spelling, else by its own bytes (FindNamedFile), as references are.
std::optional<std::filesystem::path> ResolveStoredName(const std::filesystem::path& folder, const std::string& name);
// Where a file of `name` is written inside `folder`: the existing file that
// ResolveInFolder finds, else the name's parts below the folder. Nothing for
// a name that ResolveInFolder would refuse whatever the folder holds.
std::optional<std::filesystem::path> TargetInFolder(const std::filesystem::path& folder, const std::string& name);
// What of `path` a drawing names a file of `folder` by: the path below the
// folder, or the file name of a file that lies elsewhere.
std::filesystem::path PartBelowFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace jv
