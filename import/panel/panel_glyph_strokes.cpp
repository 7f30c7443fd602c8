/*
 * Turns a font character into straight strokes through FreeType and answers questions about the
 * resulting list. CharacterGlyphStrokes opens the face, loads the unhinted outline and has
 * FT_Outline_Decompose call the callbacks, which convert the coordinates and hand them to a
 * StrokeWalk. The walk carries the pen position and contour number from call to call and adds
 * rounded strokes to the collection. Lookups by contour rely on strokes being added in contour
 * order.
 */
#include "import/panel/panel_glyph_strokes.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "platform/fonts/font_faces.h"
#include "platform/fonts/font_files.h"

int32_t TStrokeCollection::StartOfGlyph(int32_t glyph) const {
  if (glyph < 0 || glyph >= GetNumGlyphs()) return -1;
  const auto it = std::find_if(strokes_.begin(), strokes_.end(), [&](const TFontStroke& s) { return s.Glyph == glyph; });
  return static_cast<int32_t>(it - strokes_.begin());
}

int32_t TStrokeCollection::GlyphNumStrokes(int32_t glyph) const {
  const int32_t start = StartOfGlyph(glyph);
  if (start < 0) return -1;
  // The last contour has no successor, so StartOfGlyph gives -1 and the count runs to the end of
  // the list: contours 0, 0, 0, 1, 1 give 5 - 3 = 2 strokes for contour 1.
  const int32_t next = StartOfGlyph(glyph + 1);
  return (next < 0 ? Count() : next) - start;
}

bool TStrokeCollection::EnumStrokes(const TEnumStrokesCallback& callback) const {
  // An empty callback counts as never having said stop, as does a list without strokes.
  if (!callback) return true;
  bool go = true;
  for (size_t i = 0; i < strokes_.size() && go; ++i) go = callback(static_cast<int32_t>(i), strokes_[i]);
  return go;
}

TStrokeBounds TStrokeCollection::GetBounds() const {
  if (strokes_.empty()) return {};
  // Starting from a real point rather than from zeros keeps the origin out of the box when the
  // glyph lies away from it.
  TStrokeBounds b{strokes_[0].X1, strokes_[0].Y1, strokes_[0].X1, strokes_[0].Y1};
  for (const TFontStroke& s : strokes_) {
    b.Left = std::min({b.Left, s.X1, s.X2});
    b.Right = std::max({b.Right, s.X1, s.X2});
    b.Top = std::min({b.Top, s.Y1, s.Y2});
    b.Bottom = std::max({b.Bottom, s.Y1, s.Y2});
  }
  return b;
}

namespace {

// Outlines are taken at 1024 units per em: a 1024-point font at 72 dpi.
constexpr int kDpi = 72;

// Owns the library and its face, so every early return after OpenFace frees them. The face goes
// first, because FT_Done_FreeType also destroys the faces that belong to the library.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Walks the outline: straight segments as they are, each quadratic one
// (control point, end point) in `precision` pieces.
struct StrokeWalk {
  TStrokeCollection* out = nullptr;
  int precision = 5;
  // MoveTo raises this before the first stroke, so the first contour is numbered 0.
  int contour = -1;
  double px = 0, py = 0;

  // Only the stored ends are rounded; the walk keeps its exact position. Errors therefore do not
  // add up, and neighbouring strokes still meet, since the shared point rounds the same way both
  // times.
  void Stroke(double x1, double y1, double x2, double y2) {
    out->Add({contour, static_cast<int32_t>(std::nearbyint(x1)), static_cast<int32_t>(std::nearbyint(y1)),
              static_cast<int32_t>(std::nearbyint(x2)), static_cast<int32_t>(std::nearbyint(y2))});
  }
  void LineTo(double x, double y) {
    if (x != px || y != py) Stroke(px, py, x, y);
    px = x, py = y;
  }
  void ConicTo(double bx, double by, double ex, double ey) {
    double lx = px, ly = py;
    for (int i = 1; i <= precision; ++i) {
      const double t = i == precision ? 1.0 : static_cast<double>(i) / precision;
      // The quadratic Bézier formula gathered by powers of t. From 0 by control 10 back to 0, t =
      // 0.5 gives 0 + 0.25 * (-20) + 0.5 * 20 = 5.
      const double qx = px + t * t * (px - 2 * bx + ex) + t * (2 * bx - 2 * px);
      const double qy = py + t * t * (py - 2 * by + ey) + t * (2 * by - 2 * py);
      if (qx != lx || qy != ly) Stroke(lx, ly, qx, qy);
      lx = qx, ly = qy;
    }
    // The pen moves only after the loop, because every piece is computed from the curve's start in
    // px and py.
    px = ex, py = ey;
  }
  // Cubic pieces (CFF outlines) are cut like the quadratic ones.
  void CubicTo(double c1x, double c1y, double c2x, double c2y, double ex, double ey) {
    double lx = px, ly = py;
    for (int i = 1; i <= precision; ++i) {
      const double t = i == precision ? 1.0 : static_cast<double>(i) / precision, u = 1 - t;
      const double qx = u * u * u * px + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * ex;
      const double qy = u * u * u * py + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * ey;
      if (qx != lx || qy != ly) Stroke(lx, ly, qx, qy);
      lx = qx, ly = qy;
    }
    px = ex, py = ey;
  }
};

// FreeType gives 26.6 fixed-point pixels.
double Px(FT_Pos v) { return v / 64.0; }

// Starts a new contour without drawing. FreeType itself emits the closing line back to the start,
// so nothing here has to close a contour. A callback returning anything but 0 would stop the
// decomposition.
int MoveTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<StrokeWalk*>(user);
  ++w->contour;
  w->px = Px(to->x), w->py = Px(to->y);
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  static_cast<StrokeWalk*>(user)->LineTo(Px(to->x), Px(to->y));
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  static_cast<StrokeWalk*>(user)->ConicTo(Px(control->x), Px(control->y), Px(to->x), Px(to->y));
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  static_cast<StrokeWalk*>(user)->CubicTo(Px(c1->x), Px(c1->y), Px(c2->x), Px(c2->y), Px(to->x), Px(to->y));
  return 0;
}

// Opens the face of the request at its size; false when there is none.
bool OpenFace(const TGlyphFontRequest& font, FreeTypeFace& f) {
  int index = 0;
  const std::string path =
      jv::MatchFontFile(jv::SubstituteFontFaceUtf8(font.Family), font.Bold, font.Italic, index);
  if (path.empty()) return false;
  if (FT_Init_FreeType(&f.library) != 0 || FT_New_Face(f.library, path.c_str(), index, &f.face) != 0)
    return false;
  // Bitmap-only fonts have no outlines to walk.
  if (!FT_IS_SCALABLE(f.face)) return false;
  // The size is in 26.6 points, hence the 64, and a width of 0 means the same as the height. At 72
  // dpi a point is a pixel, so 1024 points give 1024 units per em.
  return FT_Set_Char_Size(f.face, 0, static_cast<FT_F26Dot6>(font.PointSize) * 64, kDpi, kDpi) == 0;
}

}  // namespace

std::unique_ptr<TStrokeCollection> CharacterGlyphStrokes(const TGlyphFontRequest& font, char16_t code,
                                                         int precision) {
  FreeTypeFace f;
  if (!OpenFace(font, f)) return nullptr;
  // 1 + 1/65536 on the diagonal and 1/65536 off it, in 16.16.
  FT_Matrix matrix{0x10001, 1, 1, 0x10001};
  // FreeType applies the transform while loading a glyph, so it must be set before FT_Load_Char.
  FT_Set_Transform(f.face, &matrix, nullptr);
  if (FT_Load_Char(f.face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
  const FT_GlyphSlot g = f.face->glyph;
  if (g->format != FT_GLYPH_FORMAT_OUTLINE || g->outline.n_contours <= 0) return nullptr;
  auto strokes = std::make_unique<TStrokeCollection>();
  // At least one piece is needed, or a curve would leave no stroke at all.
  StrokeWalk walk{strokes.get(), std::clamp(precision, 1, 10)};
  FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  if (FT_Outline_Decompose(&g->outline, &funcs, &walk) != 0) return nullptr;
  return strokes;
}

double CharacterAdvance(const TGlyphFontRequest& font, char16_t code) {
  FreeTypeFace f;
  if (!OpenFace(font, f)) return 0;
  if (FT_Load_Char(f.face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0;
  // The advance is in 26.6 pixels too: 32768 gives 512 units.
  return Px(f.face->glyph->advance.x);
}
