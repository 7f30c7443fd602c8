// Reads arbitrary bytes as an SHX font, draws its first shapes both ways and
// lays a short text out with it as main and as big font.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/dwg/fonts/shx_font.h"
#include "import/dwg/fonts/shx_text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jv::dwg;
  TcdSHXFont font;
  if (!font.LoadFromMemory(std::vector<uint8_t>(data, data + size))) return 0;
  size_t n = std::min<size_t>(font.Shapes.size(), 64);
  for (size_t i = 0; i < n; ++i) {
    for (bool vertical : {false, true}) {
      ShxPoly out;
      double x = 0, y = 0;
      font.GetSymbol(font.Shapes[i].Number, 0, 0, vertical, false, true, true, out, x, y);
    }
  }
  static const std::string kText = "\x01" "AB \x82\xA0?\x03\x0A" "C";
  static const std::u16string kWide = u"A\x3042\x82A0";
  static const std::u16string kNoWide;
  static const std::string kNone;
  for (bool vertical : {false, true}) {
    ShxPoly out;
    ShxTextExtent extent;
    LayoutShxText(font, &font, {kText, kNoWide}, vertical, false, out, extent);
    LayoutShxText(font, nullptr, {kNone, kWide}, vertical, false, out, extent);
    MeasureShxText(font, &font, {kText, kNoWide}, vertical);
  }
  font.GetLineFeed();
  return 0;
}
