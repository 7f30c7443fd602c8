#pragma once
// Locale string mapping of CP932 texts, as the QX4 preview reader needs it.
#include <cstdint>
#include <string>
#include <string_view>

// The mapping flag that turns half-width characters into full-width ones.
inline constexpr uint32_t kMapFullWidth = 0x00800000;

// `text` (CP932 bytes, up to its first zero byte) mapped by `flags`; of the
// mappings only the full-width one is known, other flags leave the text as
// it is. Texts of any length are mapped whole.
std::string MapString(std::string_view text, uint32_t flags);

// Printable ASCII, the blank and half-width katakana become their
// full-width CP932 forms; double-byte characters stay.
std::string ToFullWidth(std::string_view text);
