// Reads arbitrary bytes as a TrueType file's name table and as a native
// glyph outline, then boxes the glyph.
#include <cstddef>
#include <cstdint>
#include <span>

#include "import/dwg/fonts/truetype_fonts.h"
#include "import/dwg/fonts/truetype_glyphs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jv::dwg;
  (void)ReadTrueTypeFullName(std::span<const uint8_t>(data, size));
  TcdGlyph glyph;
  glyph.Decompose(data, size);
  glyph.CalcBox();
  (void)glyph.GetBox(IdentityMat());
  return 0;
}
