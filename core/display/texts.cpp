#include "core/display/draw_context.h"

#include "platform/gdi/canvas.h"
#include "platform/text/cp932_qt.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

namespace jv {

namespace {

// Rounded half away from zero, then cut, clamped to the pixel range.
std::int32_t RoundPixel(double v) { return CutToPixel(std::round(v)); }

// A lead byte as the text display splits long texts: the character takes two
// bytes (0xFD-0xFF count as lead bytes here too, as drawings were made so).
bool IsLeadByte(unsigned char b) { return (b > 0x80 && b < 0xA0) || b >= 0xE0; }

// Fonts of the drawing window: fixed pitch TrueType faces, Shift-JIS set.
void SetFont(Canvas& canvas, std::string_view face, int height, int escapement, bool italic) {
  // A drawing's texts name a few faces: each is converted once in a row.
  thread_local std::string lastFace;
  thread_local QString lastConverted;
  if (face != lastFace || lastConverted.isNull()) {
    lastConverted = QStringFromCp932(face);
    lastFace = face;
  }
  canvas.Font.Face = lastConverted;
  canvas.Font.Height = height;
  canvas.Font.Escapement = escapement;
  canvas.Font.Italic = italic;
}

}  // namespace

void DrawContext::DrawLabel(double x, double y, int heightPixels, int color, std::string_view text) {
  const DPoint p = View.WorldToScreenRounded(x, y);
  if (!CurrentCanvas || View.ClipOutcode(p.x, p.y) != 0) return;
  SetFont(*CurrentCanvas, FontName, heightPixels, 0, false);
  CurrentCanvas->Font.Color = Rgb(color);
  CurrentCanvas->Brush.Clear = true;
  CurrentCanvas->TextOut(CutToPixel(p.x) + 3, CutToPixel(p.y) - 3, text);
}

bool DrawContext::DrawPrimitiveText(double x, double y, double angle, double height, std::string_view text, bool slant) {
  return DrawText(x, y, angle, height, text, slant, {});
}

bool DrawContext::DrawText(double x, double y, double angle, double height, std::string_view text, bool slant,
                           std::string_view face) {
  if (text.empty()) return false;
  // A damaged record's NaN has no place or direction on the screen.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle) || !std::isfinite(height)) return false;
  // The exact screen point: each piece is rounded once where it is set
  // (rounding the already rounded point again would shift half the texts).
  const DPoint p = View.WorldToScreen(x, y);
  const double hp = SizeFactor * View.ViewScale * double(kPixelFactor) * height;
  const double w = hp * 0.5 * double(text.size());
  // Screen directions: along the text and up from its base (y reversed).
  const DPoint along{std::cos(angle), -std::sin(angle)};
  const DPoint up{std::cos(angle + std::numbers::pi / 2), -std::sin(angle + std::numbers::pi / 2)};
  const std::array<DPoint, 4> box = {
      p,
      DPoint{p.x + hp * up.x, p.y + hp * up.y},
      DPoint{p.x + hp * up.x + w * along.x, p.y + hp * up.y + w * along.y},
      DPoint{p.x + w * along.x, p.y + w * along.y},
  };
  int common = 15;
  for (const DPoint& q : box) common &= View.ClipOutcode(q.x, q.y);
  if (common != 0) return false;
  if (!CurrentCanvas) return true;

  const double f = std::round(hp);
  if (!(f >= 4 && f <= 1000) || CurrentCanvas->Pen.Mode == CanvasPenMode::NotXor) {
    // Too small to read, too large to rasterise, or a rubber band that must
    // invert exactly: the outline box stands for the text.
    CurrentCanvas->Pen.Width = 1;
    for (int i = 0; i < 4; ++i) DrawScreenSegment(box[i], box[(i + 1) % 4]);
    return true;
  }
  // The canvas turns escapements modulo a full turn; folding the angle first
  // keeps a damaged angle from overflowing the conversion.
  double a = std::isfinite(angle) ? std::fmod(angle, 2 * std::numbers::pi) : 0.0;
  if (a < 0) a += 2 * std::numbers::pi;
  const int escapement = int(std::round(a * 180 / std::numbers::pi * 10));
  SetFont(*CurrentCanvas, face.empty() ? std::string_view(FontName) : face, int(f), escapement, slant);
  CurrentCanvas->Font.Color = Rgb(ActiveColor);
  if (ActiveColor == kColorErase) {
    // Erasing wipes the text's own background as well.
    CurrentCanvas->Brush.Clear = false;
    CurrentCanvas->Brush.Color = Rgb(kColorErase);
  } else {
    CurrentCanvas->Brush.Clear = true;
  }
  if (text.size() <= 6) {
    CurrentCanvas->TextOut(RoundPixel(p.x), RoundPixel(p.y), text);
    return true;
  }
  // Character by character at the program's own pitch, handed to the
  // canvas a batch at a time.
  const double e = SizeFactor * height * View.ViewScale;
  std::array<CanvasTextPiece, 64> batch;
  std::size_t pieces = 0;
  DPoint at = p;
  for (std::size_t i = 0; i < text.size();) {
    const bool wide = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    const std::size_t n = wide ? 2 : 1;
    batch[pieces++] = {RoundPixel(at.x), RoundPixel(at.y), text.substr(i, n)};
    if (pieces == batch.size()) {
      CurrentCanvas->TextOut(batch);
      pieces = 0;
    }
    const double advance = (wide ? 3.58 : 1.79) * e;
    at.x += advance * along.x;
    at.y += advance * along.y;
    i += n;
  }
  if (pieces != 0) CurrentCanvas->TextOut(std::span<const CanvasTextPiece>(batch.data(), pieces));
  return true;
}

}  // namespace jv
