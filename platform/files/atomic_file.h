// Saving through a temporary file renamed over the target, so that a failed
// or interrupted save never harms the old file. Every writer of the program
// (drawings, exports, NC programs, the ini file) saves this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace jv {

// Writes a temporary file beside the target, flushes it to the disk and
// renames it over the target. False, with the target untouched and no
// temporary file left behind, when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace jv
