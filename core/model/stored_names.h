// Page, layer and frame names live in 256-byte fields of the drawing files
// (.jv1 and QX7): 255 bytes and a zero. Every road that makes or writes such
// a name keeps to this one limit, and one that must shorten a name cuts it
// between characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"

namespace jv {

inline constexpr std::size_t kStoredNameBytes = 255;
// The words for a name past the limit; the limit is in them.
inline constexpr int kNameTooLongTextId = 0x0407;

inline bool FitsStoredName(std::string_view name) { return name.size() <= kStoredNameBytes; }
// The name itself, or its longest start of whole characters that fits.
inline std::string StoredName(std::string_view name) {
  return std::string(Cp932FitBytes(name, kStoredNameBytes));
}

}  // namespace jv
