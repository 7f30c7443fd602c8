#pragma once
// What the preview readers share: the look-up of a frame, title or symbol
// file named inside a drawing, and the files' bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The bytes of the file a drawing names, or nothing when it is missing.
using TPreviewFileLookup = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

// Looks a CP932 name up directly inside `folder`: a name with a folder part,
// a drive or ".." counts as missing, as does anything outside the folder.
TPreviewFileLookup PreviewFilesIn(const std::string& folder);

// The file's bytes, or nothing when it is not an existing regular file or
// cannot be read.
std::optional<std::vector<uint8_t>> PreviewFileBytes(const std::string& fileName);
