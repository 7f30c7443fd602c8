// Whole-file reading with a size bound, and saving through a temporary file
// renamed over the target so that a failed save never harms the old file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/files/atomic_file.h"

namespace jv {

// Drawings, frames and work files are far smaller; a larger file is damage
// or not one of ours, and reading it would only exhaust memory.
inline constexpr std::uintmax_t kMaxFileBytes = 512u * 1024 * 1024;

// The file's bytes; nothing when it cannot be opened or read, or is larger
// than the limit.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  std::uintmax_t limit = kMaxFileBytes);

// True when both names lead to the same existing file (links followed).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

using jv::WriteFileAtomically;

}  // namespace jv
