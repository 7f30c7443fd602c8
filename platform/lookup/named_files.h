// Files that a drawing names (symbols, frames, fonts, referenced drawings,
// images), looked up inside the folder where their kind of file lives. A
// name is bytes in the drawing's code page; on this system files are named
// in UTF-8, but a folder unpacked from an archive made on Japanese Windows
// keeps the names' own bytes (CP932), so both spellings are tried.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace jv {

// Code page of names that are already UTF-8.
inline constexpr int kUtf8NameCodePage = 65001;

// The regular file `name` names inside `folder`: a relative name whose
// parts '/' and '\' separate (never the second byte of a two-byte
// character: "ソ" is 83 5C and "表" 95 5C in CP932), no empty, "." or
// ".." part, no drive; each part matched without regard to the case of
// ASCII letters. Looked for as the file system spells it (the name read in
// `codePage`, 0 the system's, written in UTF-8), then by its own bytes.
// Nothing when it is not there or its real place lies outside the folder.
std::optional<std::filesystem::path> FindNamedFile(const std::filesystem::path& folder, std::string_view name,
                                                   int codePage);

}  // namespace jv
