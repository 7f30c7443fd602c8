// The panel's TrueType text: characters of TTFont as stroke lines.
#include "import/panel/cad_panel.h"

namespace {

// Glyph units are 1/1024 em; lines get a tenth of them.
constexpr double kGlyphUnit = 10.0;

TGlyphFontRequest GlyphRequest(const QFont& font) {
  TGlyphFontRequest request;
  request.Family = font.family().toStdString();
  request.Bold = font.bold();
  request.Italic = font.italic();
  request.PointSize = 1024;
  return request;
}

}  // namespace

std::unique_ptr<TStrokeCollection> TCADPanel::GetCharacterGlyphs(char16_t charCode) {
  TTFont.setPointSize(1024);
  return CharacterGlyphStrokes(GlyphRequest(TTFont), charCode, Precision());
}

void TCADPanel::GetVectorFont(const std::u16string& text) {
  const double xf = TTXfac() / 100.0, yf = TTYfac() / 100.0, interval = TTInterval() / 100.0;
  double x = 0;
  for (char16_t c : text) {
    const auto glyphs = GetCharacterGlyphs(c);
    if (!glyphs) {
      // A blank moves the pen by the font's own advance, so the words
      // after it keep their place.
      x += CharacterAdvance(GlyphRequest(TTFont), c) / kGlyphUnit * xf * interval;
      continue;
    }
    const TStrokeBounds b = glyphs->GetBounds();
    const double advance = interval * xf * ((b.Right - b.Left) / kGlyphUnit);
    glyphs->EnumStrokes([&](int32_t, const TFontStroke& s) {
      AddLine(x + s.X1 / kGlyphUnit * xf, s.Y1 / kGlyphUnit * yf, x + s.X2 / kGlyphUnit * xf,
              s.Y2 / kGlyphUnit * yf, 0, 1, 0, "0");
      return true;
    });
    x += advance;
  }
}
