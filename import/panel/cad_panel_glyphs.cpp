// The panel's TrueType text: characters of TTFont as stroke lines.
#include "import/panel/cad_panel.h"

namespace {

// Glyph units are pixels of a 1024-point font; lines get a tenth of them.
constexpr double kGlyphUnit = 10.0;

}  // namespace

std::unique_ptr<TStrokeCollection> TCADPanel::GetCharacterGlyphs(char16_t charCode) {
  TTFont.setPointSize(1024);
  TGlyphFontRequest request;
  request.Family = TTFont.family().toStdString();
  request.Bold = TTFont.bold();
  request.Italic = TTFont.italic();
  request.PointSize = 1024;
  return CharacterGlyphStrokes(request, charCode, Precision());
}

void TCADPanel::GetVectorFont(const std::u16string& text) {
  const double xf = TTXfac() / 100.0, yf = TTYfac() / 100.0;
  double x = 0;
  for (char16_t c : text) {
    const auto glyphs = GetCharacterGlyphs(c);
    if (!glyphs) return;  // a character without outline ends the text
    const TStrokeBounds b = glyphs->GetBounds();
    const double advance = TTInterval() / 100.0 * xf * ((b.Right - b.Left) / kGlyphUnit);
    glyphs->EnumStrokes([&](int32_t, const TFontStroke& s) {
      AddLine(x + s.X1 / kGlyphUnit * xf, s.Y1 / kGlyphUnit * yf, x + s.X2 / kGlyphUnit * xf,
              s.Y2 / kGlyphUnit * yf, 0, 1, 0, "0");
      return true;
    });
    x += advance;
  }
}
