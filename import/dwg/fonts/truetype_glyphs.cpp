/*
 * Turns outline buffers into flattened contours, stores them by character code, and measures and
 * draws runs of text from them. Loading a text opens the face, makes the glyphs not yet in the set
 * and sets the size coefficient if it has none; measuring then only reads what is loaded. The pen
 * moves by box widths in both measuring and drawing, so the two agree as long as the same glyphs
 * are present. The container holds such sets by font name and style, and its users share them
 * through one global instance.
 */
#include "import/dwg/fonts/truetype_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jv::dwg {

namespace {

// The number is put together from single bytes, so neither the buffer's alignment nor the host's
// byte order matters.
uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

// A 16.16 number: an unsigned fraction followed by a signed integer part.
TcdPoint2D FixedPoint(const uint8_t* p) {
  auto fixed = [](const uint8_t* q) {
    // Only the integer part carries the sign and the fraction is added to it: -0.25 is stored as
    // the fraction 0xC000 and the integer -1, that is -1 + 0.75.
    return static_cast<float>(static_cast<int16_t>(Le16(q + 2)) + Le16(q) / 65536.0);
  };
  return {fixed(p), fixed(p + 4)};
}

TcdPoint2D Mid(const TcdPoint2D& a, const TcdPoint2D& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

// Points are row vectors: rows 0 and 1 of the matrix multiply x and y, and row 3 is the shift. The
// text's own z counts as 0.
TPoint Device(float x, float y, const TFMatrix4x3& m) {
  return {static_cast<int>(std::lround(x * m.M[0][0] + y * m.M[1][0] + m.M[3][0])),
          static_cast<int>(std::lround(x * m.M[0][1] + y * m.M[1][1] + m.M[3][1]))};
}

}  // namespace

// --- one glyph ---

void TcdGlyph::MoveTo(const TcdPoint2D& P) {
  // Starting a contour closes the one before it, so only the last contour needs a separate
  // AddFirstPoint, which Decompose gives it.
  if (!Contours.empty()) AddFirstPoint();
  Contours.push_back({P});
}

void TcdGlyph::LineTo(const TcdPoint2D& P) {
  if (Contours.empty()) Contours.emplace_back();
  Contours.back().push_back(P);
}

void TcdGlyph::AddFirstPoint() {
  // The first point is repeated even if the contour already ends there, as after a closing curve,
  // so the last two points may coincide.
  if (!Contours.empty() && !Contours.back().empty()) Contours.back().push_back(Contours.back().front());
}

void TcdGlyph::CurveTo(const TcdPoint2D& Control, const TcdPoint2D& End) {
  // A curve needs a current point to start from; without one it shrinks to its end point.
  if (Contours.empty() || Contours.back().empty()) {
    LineTo(End);
    return;
  }
  // A copy, not a reference: the push_back calls that follow may move the contour's storage.
  const TcdPoint2D start = Contours.back().back();
  // The recursion adds inner points only, so both ends are added here. The start was already the
  // last point and now stands twice; a flat curve adds start, middle and end.
  Contours.back().push_back(start);
  Curve3DivRecursiveBezierPt(start, Control, End, 0);
  Contours.back().push_back(End);
}

// Halves the curve until each piece is flat to about 0.7 units (a control
// point off the chord) or, for a control point on the chord's line, until
// it lies near the chord's middle.
void TcdGlyph::Curve3DivRecursiveBezierPt(TcdPoint2D P1, TcdPoint2D P2, TcdPoint2D P3, uint16_t Depth) {
  // Bounds the recursion for curves that do not become flat, for instance because of their size; a
  // piece at this depth adds no point.
  if (Depth > 16) return;
  const TcdPoint2D m12 = Mid(P1, P2), m23 = Mid(P2, P3), m = Mid(m12, m23);
  const float dx = P3.X - P1.X, dy = P3.Y - P1.Y;
  const float bx = P2.X - P3.X, by = P2.Y - P3.Y;
  // The cross product is the chord's length times the control point's distance from the chord.
  const float c = std::fabs(bx * dy - by * dx);
  bool subdivide;
  if (c > 1e-30f) {
    // Squaring both sides avoids the root and the division. For a chord from (0,0) to (10,0), a
    // control point at (5,1) gives 100 > 50 and splits, while one at (5,0.5) gives 25 and does
    // not.
    subdivide = c * c > (dx * dx + dy * dy) * 0.5f;
  } else {
    // This is twice the control point's offset from the chord's middle, so 4 stands for 2 units.
    // Curves whose ends coincide come here too, as they have no chord to measure from.
    const float sx = (P2.X - P1.X) + (P2.X - P3.X), sy = (P2.Y - P1.Y) + (P2.Y - P3.Y);
    subdivide = std::fabs(sx) + std::fabs(sy) > 4;
  }
  if (!subdivide) {
    // Only the middle of a flat piece is added; the points where the curve was split are not.
    Contours.back().push_back(m);
    return;
  }
  // The first half goes first, so that the points are added in their order along the curve.
  Curve3DivRecursiveBezierPt(P1, m12, m, Depth + 1);
  Curve3DivRecursiveBezierPt(m, m23, P3, Depth + 1);
}

void TcdGlyph::Decompose(const uint8_t* Buffer, size_t Size) {
  constexpr size_t kHeader = 16, kPoint = 8;
  size_t at = 0;
  bool any = false;
  while (Buffer && Size - at >= kHeader) {
    const size_t polygon = Le32(Buffer + at);
    // A polygon smaller than its header is refused, since a size of 0 would leave the position
    // unchanged and the loop would not end.
    if (polygon < kHeader || polygon > Size - at) break;
    MoveTo(FixedPoint(Buffer + at + 8));
    any = true;
    const size_t end = at + polygon;
    size_t r = at + kHeader;
    while (end - r >= 4) {
      const uint32_t type = Le16(Buffer + r), n = Le16(Buffer + r + 2);
      if (n > (end - r - 4) / kPoint) break;  // a record longer than its polygon
      const uint8_t* pts = Buffer + r + 4;
      if (type == 1) {
        for (uint32_t i = 0; i < n; ++i) LineTo(FixedPoint(pts + i * kPoint));
      } else if (type == 2) {
        // All points but the last are control points, and the curve passes through the middle of
        // each neighbouring pair. The points A, B, E give one curve by A to the middle of A and B,
        // then one by B to E.
        for (uint32_t i = 0; i + 1 < n; ++i) {
          const TcdPoint2D p = FixedPoint(pts + i * kPoint), q = FixedPoint(pts + (i + 1) * kPoint);
          CurveTo(p, i + 2 == n ? q : Mid(p, q));
        }
      }
      // Records of other types add nothing and are stepped over by their length.
      r += 4 + n * kPoint;
    }
    at = end;
  }
  if (any) AddFirstPoint();
}

void TcdGlyph::CalcBox() {
  // Starts inside out, so that the first point sets all four sides. Y runs upwards, so Top is the
  // largest value.
  Box = {1e20f, -1e20f, -1e20f, 1e20f};
  for (const auto& contour : Contours)
    for (const TcdPoint2D& p : contour) {
      Box.Left = std::min(Box.Left, p.X);
      Box.Right = std::max(Box.Right, p.X);
      Box.Top = std::max(Box.Top, p.Y);
      Box.Bottom = std::min(Box.Bottom, p.Y);
    }
}

TFRect TcdGlyph::GetBox(const TFMatrix4x3& M) const {
  TFRect r = BadRect();
  // All four corners are transformed, since under a rotation two opposite ones no longer bound the
  // glyph.
  for (float x : {Box.Left, Box.Right})
    for (float y : {Box.Top, Box.Bottom})
      ExpandFRect(r, {x * M.M[0][0] + y * M.M[1][0] + M.M[3][0], x * M.M[0][1] + y * M.M[1][1] + M.M[3][1], 0});
  return r;
}

void TcdGlyph::Draw(TcdGlyphCanvas& Canvas, float XOffset, const TFMatrix4x3& M) const {
  std::vector<TPoint> points;
  std::vector<int> counts;
  for (const auto& contour : Contours) {
    if (contour.empty()) continue;
    // The offset is added before the matrix, so the pen follows the baseline of rotated text too.
    for (const TcdPoint2D& p : contour) points.push_back(Device(p.X + XOffset, p.Y, M));
    counts.push_back(static_cast<int>(contour.size()));
  }
  // The contours go out in one call, which lets the canvas fill inner and outer ones together.
  if (!counts.empty()) Canvas.PolyPolygon(points, counts);
}

// --- glyph sets ---

TcdTextGlyph::TcdTextGlyph() : Glyphs(256) {}

void TcdTextGlyph::AddGlyph(const TcdFontFace& Face, uint32_t Code) { AddGlyphW(Face, false, Code); }

void TcdTextGlyph::AddGlyphW(const TcdFontFace& Face, bool Wide, uint32_t Code) {
  // Each code is made once. A character without an outline is stored as well, with whatever
  // measures were found, so it is not looked up in the faces again.
  if (GetGlyph(Code)) return;
  auto glyph = std::make_unique<TcdGlyph>();
  TcdGlyphOutline outline;
  // A character the face lacks (a Japanese one in a Latin face) is as wide
  // and high as in the Japanese face, as the system's font linking draws
  // it, rather than measured as nothing. Its measures are all the layout
  // needs: its shape is not made.
  bool measuredOnly = false;
  if (!Face.GetOutline(Code, Wide, outline) && Code >= 0x80) {
    const TcdFontFace* fallback = Fallback();
    measuredOnly = fallback && fallback != &Face && fallback->GetOutline(Code, Wide, outline, false);
  }
  if (!outline.Buffer.empty()) {
    glyph->Decompose(outline.Buffer.data(), outline.Buffer.size());
    glyph->CalcBox();
  } else if (measuredOnly && outline.Top > outline.Bottom) {
    glyph->Box.Top = static_cast<float>(outline.Top);
    glyph->Box.Bottom = static_cast<float>(outline.Bottom);
  }
  // The sides of the ink found by CalcBox are replaced by 0 and the advance, because the box width
  // is the pen step in layout. Top and Bottom still follow the ink.
  glyph->Box.Left = 0;
  glyph->Box.Right = static_cast<float>(outline.Advance);
  if (Code <= 255) {
    Glyphs[Code] = std::move(glyph);
  } else {
    // Codes above 255 are appended to both lists together, so entry k of UniCodes belongs to slot
    // 256 + k of Glyphs. GetGlyphUni relies on this, and neither list may be reordered alone.
    if (!UniCodes) UniCodes = std::make_unique<std::vector<uint32_t>>();
    UniCodes->push_back(Code);
    Glyphs.push_back(std::move(glyph));
  }
}

TcdGlyph* TcdTextGlyph::GetGlyph(uint32_t Code) const {
  return Code <= 255 ? Glyphs[Code].get() : GetGlyphUni(Code);
}

TcdGlyph* TcdTextGlyph::GetGlyphUni(uint32_t Code) const {
  if (!UniCodes) return nullptr;
  const auto it = std::find(UniCodes->begin(), UniCodes->end(), Code);
  if (it == UniCodes->end()) return nullptr;
  const size_t slot = 256 + static_cast<size_t>(it - UniCodes->begin());
  return slot < Glyphs.size() ? Glyphs[slot].get() : nullptr;
}

// The size coefficient takes the face to the height of a reference
// character that the face's classification suggests.
void TcdTextGlyph::InitKoef(const TcdFontFace& Face) {
  const auto& panose = Face.Panose();
  char ref;
  switch (panose[0]) {
    case 2: ref = panose[9] == 1 ? 'Q' : 'W'; break;
    case 3: ref = panose[6] == 6 ? 'H' : 'W'; break;
    case 4: ref = panose[6] == 7 ? 'X' : 'h'; break;
    case 5:
      if (panose[6] == 1 && Face.Ascent() > 0) {
        Koef = double(kGlyphHeight) / Face.Ascent();
        return;
      }
      ref = 'h';
      break;
    default: ref = 'W'; break;
  }
  TcdGlyphOutline outline;
  // The result needs no test: on failure the outline is cleared, and its height of 0 leads on to
  // the next attempt.
  Face.GetOutline(static_cast<unsigned char>(ref), false, outline);
  if (outline.BlackBoxHeight != 0) {
    // A reference character 3648 units high gives 5472 / 3648 = 1.5.
    Koef = double(kGlyphHeight) / outline.BlackBoxHeight;
    return;
  }
  // This leaves the reference character in the set even if no text has used it.
  AddGlyph(Face, static_cast<unsigned char>(ref));
  const TcdGlyph* g = GetGlyph(static_cast<unsigned char>(ref));
  const double h = g ? double(g->Box.Top) - g->Box.Bottom : 0;
  if (std::fabs(h) >= 1e-6) {
    Koef = kGlyphHeight / h;
    return;
  }
  // A face without the reference character (a stand-in symbol face of no
  // Latin letters) or with a blank one is measured by its ascent, as the
  // symbol faces above are: a height of 1e-6 would make each of its texts
  // billions of units high, and a picture of them draws nothing else.
  Koef = Face.Ascent() > 0 ? double(kGlyphHeight) / Face.Ascent() : 1.0;
}

uint8_t GlyphStyleOf(const TmvFont& Font) {
  return static_cast<uint8_t>(Font.Style().to_ulong() & 0x0F);  // bold, italic, underline, strike-out
}

const TcdFontFace* TcdTextGlyph::Fallback() {
  // The flag records the attempt, not its success, so a fallback face that cannot be opened is not
  // tried again for each missing character.
  if (!fallback_tried_) {
    fallback_tried_ = true;
    fallback_ = TcdFontFace::Open(kFallbackFace, face_style_);
  }
  return fallback_.get();
}

void TcdTextGlyph::UseFont(const TmvFont& Font) {
  // Underline and strike-out are drawn as lines and need no other face, so they are left out of
  // the comparison.
  const uint8_t style = GlyphStyleOf(Font) & (kStyleBold | kStyleItalic);
  // Without an open face the test fails, so each call tries to open it again.
  if (face_ && face_name_ == Font.Name() && face_style_ == style) return;
  face_ = TcdFontFace::Open(Font.Name(), style);
  face_name_ = Font.Name();
  face_style_ = style;
  // The fallback was opened in the old style and must be found anew. Glyphs already made and the
  // coefficient stay, so a set should be kept to one font.
  fallback_.reset();
  fallback_tried_ = false;
}

std::vector<uint32_t> TcdTextGlyph::Codes(const std::string& Text, const std::u16string& WideText, bool& Wide) {
  // Wide text takes precedence when it is not empty. Each UTF-16 unit or each byte becomes one
  // code; reading the bytes as unsigned keeps those from 0x80 up from becoming huge codes.
  std::vector<uint32_t> codes;
  Wide = !WideText.empty();
  if (Wide)
    for (char16_t c : WideText) codes.push_back(c);
  else
    for (unsigned char c : Text) codes.push_back(c);
  return codes;
}

void TcdTextGlyph::Loaded(const std::string& Text, const TmvFont& Font) { LoadedW(Text, u"", Font); }

void TcdTextGlyph::LoadedW(const std::string& Text, const std::u16string& WideText, const TmvFont& Font) {
  UseFont(Font);
  // Without a face nothing is loaded and the coefficient stays as it was.
  if (!face_) return;
  // The codes as Codes gives them, without a list made for each text.
  if (!WideText.empty())
    for (char16_t c : WideText) AddGlyphW(*face_, true, c);
  else
    for (unsigned char c : Text) AddGlyphW(*face_, false, c);
  // Set once per glyph set and reached for an empty text too, which AddTextGlyphsByFont relies on.
  if (Koef <= 0) InitKoef(*face_);
}

TFRect TcdTextGlyph::GetBox(const std::string& Text, const TFMatrix4x3& M) const {
  return GetBoxW(Text, u"", M);
}

bool TcdTextGlyph::RunBoxW(const std::string& Text, const std::u16string& WideText, TcdGlyphBox& Box) const {
  TcdGlyphBox box{1e20f, -1e20f, -1e20f, 1e20f};
  float pen = 0;
  bool any = false;
  const auto add = [&](uint32_t code) {
    const TcdGlyph* g = GetGlyph(code);
    if (!g) return;  // not loaded: measured as nothing rather than read from nowhere
    any = true;
    box.Left = std::min(box.Left, g->Box.Left + pen);
    box.Right = std::max(box.Right, g->Box.Right + pen);
    box.Top = std::max(box.Top, g->Box.Top);
    box.Bottom = std::min(box.Bottom, g->Box.Bottom);
    // With boxes 3000 and 2000 units wide, the second glyph is measured from 3000 to 5000.
    pen += g->Box.Right - g->Box.Left;
  };
  if (!WideText.empty())
    for (char16_t c : WideText) add(c);
  else
    for (unsigned char c : Text) add(c);
  // Written even when no glyph was found; the box is then still inside out, so callers must look
  // at the result first, as GetBoxW does.
  Box = box;
  return any;
}

TFRect TcdTextGlyph::RunBoxThrough(const TcdGlyphBox& Box, const TFMatrix4x3& M) {
  TFRect r{Box.Left, Box.Top, 0, Box.Right, Box.Bottom, 0};
  TransRectCorners(r, M);
  r.Z1 = r.Z2 = M.M[3][2];
  return r;
}

TFRect TcdTextGlyph::GetBoxW(const std::string& Text, const std::u16string& WideText,
                             const TFMatrix4x3& M) const {
  TcdGlyphBox box;
  return RunBoxW(Text, WideText, box) ? RunBoxThrough(box, M) : BadRect();
}

// Returns the pen's final position in glyph units, before the matrix is applied, which is the form
// DrawStyleLines expects for the end of its lines.
float TcdTextGlyph::DrawCodes(TcdGlyphCanvas& Canvas, const std::vector<uint32_t>& Codes, bool Wide,
                              bool MakeMissing, const TFMatrix4x3& M) {
  const uint32_t color = Canvas.FontColor();
  Canvas.SetPenAndBrush(color, 0);
  float offset = 0;
  for (uint32_t code : Codes) {
    if (MakeMissing && face_ && !GetGlyph(code)) AddGlyphW(*face_, Wide, code);
    const TcdGlyph* g = GetGlyph(code);
    // A code without a glyph takes no width, just as in RunBoxW.
    if (!g) continue;
    g->Draw(Canvas, offset, M);
    offset += g->Box.Right - g->Box.Left;
  }
  return offset;
}

void TcdTextGlyph::DrawStyleLines(TcdGlyphCanvas& Canvas, uint8_t Style, float End, const TFMatrix4x3& M) {
  if (!(Style & (kStyleUnderline | kStyleStrikeOut))) return;
  if (face_) {
    // The lines are placed by these two letters, which the text itself may not contain. They are
    // added before the look-ups below.
    AddGlyph(*face_, 'y');
    AddGlyph(*face_, 'Q');
  }
  const TcdGlyph* y = GetGlyph('y');
  const TcdGlyph* q = GetGlyph('Q');
  Canvas.SetPenAndBrush(Canvas.FontColor(), 1);
  if ((Style & kStyleUnderline) && y)
    Canvas.Line(Device(0, y->Box.Bottom, M), Device(End, y->Box.Bottom, M));
  if ((Style & kStyleStrikeOut) && y && q) {
    // Halfway between the top of Q and the bottom of y: with 3900 and -1100 the line lies at 1400.
    const float mid = (q->Box.Top + y->Box.Bottom) / 2;
    Canvas.Line(Device(0, mid, M), Device(End, mid, M));
  }
}

void TcdTextGlyph::DrawText(TcdGlyphCanvas& Canvas, const std::string& Text, const TFMatrix4x3& M) {
  bool wide;
  DrawCodes(Canvas, Codes(Text, u"", wide), false, true, M);
}

void TcdTextGlyph::DrawTextW(TcdGlyphCanvas& Canvas, const std::string& Text, const std::u16string&,
                             const TFMatrix4x3& M) {
  bool wide;
  // Glyphs are not made here, so codes that were not loaded beforehand are left out of the
  // drawing.
  DrawCodes(Canvas, Codes(Text, u"", wide), false, false, M);
}

void TcdTextGlyph::DrawTextExt(TcdGlyphCanvas& Canvas, uint8_t Style, const std::string& Text,
                               const TFMatrix4x3& M) {
  DrawTextExtW(Canvas, Style, Text, u"", M);
}

void TcdTextGlyph::DrawTextExtW(TcdGlyphCanvas& Canvas, uint8_t Style, const std::string& Text,
                                const std::u16string& WideText, const TFMatrix4x3& M) {
  bool wide;
  const std::vector<uint32_t> codes = Codes(Text, WideText, wide);
  // The drawn width becomes the length of the style lines, so the text has to be drawn first.
  const float end = DrawCodes(Canvas, codes, wide, true, M);
  DrawStyleLines(Canvas, Style, end, M);
}

void TcdTextGlyph::ClearPointsInGplyphs() {
  // The glyphs stay in their slots, so AddGlyphW still finds them and does not decode their
  // outlines again.
  for (auto& g : Glyphs)
    if (g) g->ClearPoints();
}

// --- the container ---

TcdTextGlyph* TcdContainerOfTextGlyphs::GetTextGlyph(int Index) const {
  // An index out of range gives null, so the -1 of IndexOf can be passed in directly.
  if (Index < 0 || Index >= GetCount()) return nullptr;
  return Cells[Index]->TextGlyph.get();
}

// Names are compared exactly and the style with all four bits, so plain and underlined text of one
// font use separate sets.
int TcdContainerOfTextGlyphs::IndexOf(const std::string& FontName, uint8_t Style) const {
  for (int i = 0; i < GetCount(); ++i)
    if (Cells[i]->Style == Style && Cells[i]->FontName == FontName) return i;
  return -1;
}

TcdTextGlyph* TcdContainerOfTextGlyphs::AddTextGlyphsByFont(const TmvFont& Font) {
  // No search is made for an equal cell, so callers ask IndexOf first to avoid a duplicate.
  auto cell = std::make_unique<TCellOfContainer>();
  cell->FontName = Font.Name();
  cell->Style = GlyphStyleOf(Font);
  cell->TextGlyph = std::make_unique<TcdTextGlyph>();
  cell->TextGlyph->Loaded("", Font);  // sets the size coefficient only
  Cells.push_back(std::move(cell));
  // The set is held through pointers, so the returned address stays valid while Cells grows, until
  // its cell is removed.
  return Cells.back()->TextGlyph.get();
}

void TcdContainerOfTextGlyphs::Release() {
  // The count does not fall below 0, and a release at 0 clears the container as well.
  if (RefCount > 0) --RefCount;
  if (RefCount <= 0) Clear();
}

TcdContainerOfTextGlyphs& ContainerOfTextGlyphs() {
  // Made at the first call and shared by the whole process.
  static TcdContainerOfTextGlyphs container;
  return container;
}

}  // namespace jv::dwg
