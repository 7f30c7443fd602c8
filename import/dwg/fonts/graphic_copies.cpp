#include "import/dwg/fonts/graphic_copies.h"

#include <cstdlib>

namespace jv::dwg {

namespace {

// A * B / C rounded to the nearest, halves away from zero.
int MulDiv(int A, int B, int C) {
  const long long p = static_cast<long long>(A) * B;
  const long long half = std::llabs(C) / 2;
  return static_cast<int>(((p < 0) == (C < 0) ? p + half : p - half) / C);
}

// Steps shared by both targets; false when the target was cleared.
template <class Target> bool SizeTarget(const TGraphic& Graphic, Target& T) {
  const int w = Graphic.GetWidth(), h = Graphic.GetHeight();
  if (Graphic.GetEmpty() || w == 0 || h == 0) {
    T = Target{};
    return false;
  }
  if (T.Width == 0 && T.Height == 0) {
    T.Width = w;
    T.Height = h;
  } else if (T.Height == 0) {
    T.Height = MulDiv(T.Width, h, w);
  } else if (T.Width == 0) {
    T.Width = MulDiv(T.Height, w, h);
  }
  if (const TPaletteEntries* palette = Graphic.GetPalette()) T.Palette = *palette;
  // The stretch-draw belongs to the pictures' drawing routines; until
  // they draw, the target holds the background only.
  return true;
}

}  // namespace

TRect ImgRect(const TGraphic& Graphic) { return {0, 0, Graphic.GetWidth(), Graphic.GetHeight()}; }

void AssignToBitmap(const TGraphic& Graphic, TBitmapRecord& Bitmap) {
  if (SizeTarget(Graphic, Bitmap)) Bitmap.Pixels.clear();
}

void AssignToMetafile(const TGraphic& Graphic, TMetafileRecord& Metafile) {
  if (SizeTarget(Graphic, Metafile)) Metafile.Records.clear();
}

}  // namespace jv::dwg
