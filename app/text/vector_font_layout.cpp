/*
 * Places the glyphs of a text one by one and adds their strokes to the panel as lines. Codes
 * splits the bytes into characters, a layout function works out the position and turn of each, and
 * one GlyphPen per call scales, slants, turns and draws them while collecting the missing codes.
 */
#include "app/text/vector_font_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/controls/text_forms.h"
#include "import/panel/panel_store.h"

namespace jv {
namespace {

constexpr double kRad = std::numbers::pi / 180;
constexpr uint16_t kFullWidthBlank = 0x8140;

// The characters of a CP932 text: two-byte codes whole, single bytes in
// their full-width form where they have one.
std::vector<uint16_t> Codes(std::string_view text) {
  std::vector<uint16_t> codes;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // Bytes 0xA0 to 0xDF lie between the two lead ranges and stand alone, among them the
    // half-width katakana.
    if ((b > 0x80 && b < 0xA0) || b >= 0xE0) {
      // A lead byte that ends the text gets trail 0 instead of a read past the end.
      const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[++i]) : 0;
      codes.push_back(static_cast<uint16_t>(b << 8 | trail));
    } else {
      codes.push_back(ToFullWidthChar(b));
    }
  }
  return codes;
}

// Draws glyphs into the panel; the pen's last point carries over from one
// glyph to the next (each glyph begins with a pen-up move).
class GlyphPen {
 public:
  GlyphPen(TPanelStore& panel, const StrokeFont& font, const VectorTextStyle& style)
      : panel_(panel), font_(font), sx_(style.width * 0.01), sy_(style.height * 0.01),
        slant_(std::tan(std::min(std::abs(style.slant), 10.0) * kRad)) {}

  void Draw(uint16_t code, double px, double py, double phi) {
    // A skipped code draws nothing, but the layouts still advance past it, leaving a gap.
    if (!IsDrawableCode(code)) return;
    if (!font_.HasGlyph(code) && code != kFullWidthBlank &&
        std::find(missing.begin(), missing.end(), code) == missing.end())
      missing.push_back(code);
    const double c = std::cos(phi), s = std::sin(phi);
    for (const StrokeEntry& e : font_.Glyph(code)) {
      // The slant is applied before the turn, so it leans along the character's own baseline.
      const double y = e.y * sy_, x = e.x * sx_ + slant_ * y;
      const double X = c * x - s * y + px, Y = s * x + c * y + py;
      if (!e.penUp) panel_.AddLine(lastX_, lastY_, X, Y, 0, 1, 0, "Layer0");
      lastX_ = X, lastY_ = Y;
    }
  }
  MissingGlyphs missing;

 private:
  TPanelStore& panel_;
  const StrokeFont& font_;
  double sx_, sy_, slant_;
  double lastX_ = 0, lastY_ = 0;
};

}  // namespace

MissingGlyphs LayOutOnLine(TPanelStore& panel, const StrokeFont& font, std::string_view text,
                           const VectorTextStyle& style, double angle, double pitch) {
  GlyphPen pen(panel, font, style);
  const double theta = angle * kRad, dx = pitch * std::cos(theta), dy = pitch * std::sin(theta);
  double x = 0, y = 0;
  for (uint16_t code : Codes(text)) {
    pen.Draw(code, x, y, theta);
    x += dx, y += dy;
  }
  return pen.missing;
}

MissingGlyphs LayOutOnArc(TPanelStore& panel, const StrokeFont& font, std::string_view fullWidthText,
                          const VectorTextStyle& style, const VectorTextArc& arc) {
  GlyphPen pen(panel, font, style);
  // k is the number of gaps: five characters over 180 degrees give k = 4 and steps of 45. The max
  // below avoids dividing by zero for a single character.
  const int k = static_cast<int>(fullWidthText.size() / 2) - 1;
  const double step = (arc.endAngle - arc.startAngle) * kRad / std::max(k, 1);
  double alpha = (arc.inwards ? arc.startAngle : arc.endAngle) * kRad;
  for (uint16_t code : Codes(fullWidthText)) {
    // At alpha = 90 degrees an outward character stands unturned with its top away from the
    // centre; an inward one is turned by 180 degrees.
    const double phi = arc.inwards ? alpha + std::numbers::pi / 2 : alpha - std::numbers::pi / 2;
    pen.Draw(code, arc.radius * std::cos(alpha), arc.radius * std::sin(alpha), phi);
    alpha += arc.inwards ? step : -step;
  }
  return pen.missing;
}

}  // namespace jv
