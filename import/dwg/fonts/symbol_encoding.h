// Texts in the Windows "Symbol" face are bytes of the Symbol encoding
// (0x61 is alpha, 0xC6 the empty set the diameter sign is drawn with), not
// of the text's code page: a face that stands in for it reads them here.
#pragma once

#include <cstdint>

namespace jv::dwg {

// The Unicode character of a byte of the Symbol encoding; 0 for a byte the
// encoding leaves empty.
char32_t SymbolCodeToUnicode(uint8_t Code);

}  // namespace jv::dwg
