// An element's texts live in the drawing files (.jv1, QX7, the work file)
// behind 16-bit lengths: 32 767 bytes each at most. Every road that brings
// a text in keeps to this one limit and says where it cut one; a save that
// meets a longer text cuts it, between characters, and says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"

namespace jv {

inline constexpr std::size_t kStoredTextBytes = 32767;

inline bool FitsStoredText(std::string_view text) { return text.size() <= kStoredTextBytes; }
// The text itself, or its longest start of whole characters that fits.
inline std::string_view StoredText(std::string_view text) { return Cp932FitBytes(text, kStoredTextBytes); }
// Cuts `text` to what a drawing keeps; true where it was longer.
inline bool CutToStoredText(std::string& text) {
  if (FitsStoredText(text)) return false;
  text = std::string(StoredText(text));
  return true;
}

}  // namespace jv
