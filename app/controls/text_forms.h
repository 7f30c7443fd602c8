#pragma once
// Small conversions of CP932 texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace jv {

// Removes / : * ? < > | (every occurrence); backslashes stay.
std::string RemoveFileNameChars(std::string_view text);

// The full-width CP932 code (lead byte high) of a single-byte code 32..126
// or 160..223; other codes come back unchanged.
uint16_t ToFullWidthChar(uint16_t code);

// Every single-byte character made full-width; double-byte characters are
// copied. A byte that has no full-width form (a control character, 127,
// 128, 253-255) ends the text, and so does a lead byte without its trail.
std::string ToFullWidthText(std::string_view text);

// n blanks, n limited to 0..255.
std::string SpaceString(int n);

}  // namespace jv
