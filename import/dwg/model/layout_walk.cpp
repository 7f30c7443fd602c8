#include "import/dwg/model/layout_walk.h"

namespace jv::dwg {

int FRectClipState(const TFRect& Box, const TFRect& Clip, const TFMatrix4x3& M) {
  if (IsBadRect(Box) || IsBadRect(Clip)) return -1;
  const TFPoint a = PtXMat(Box.TopLeft(), M), b = PtXMat(Box.BottomRight(), M);
  TFRect r{a.X, a.Y, a.Z, b.X, b.Y, b.Z};
  NormalizeFRect(r);
  if (Clip.Left > r.Right || Clip.Right < r.Left || Clip.Bottom > r.Top || Clip.Top < r.Bottom)
    return -1;
  if (Clip.Left <= r.Left && r.Right <= Clip.Right && Clip.Bottom <= r.Bottom && r.Top <= Clip.Top)
    return 1;
  return 0;
}

}  // namespace jv::dwg
