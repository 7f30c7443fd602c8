// Byte-level facts of CP932 texts that byte-walking code needs.
#pragma once

namespace jv {

// A lead byte starts a double-byte character; its trail byte (0x40-0xFC)
// may look like an ASCII letter or a backslash and must be passed over.
inline bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace jv
