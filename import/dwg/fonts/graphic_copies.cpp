/*
 * Sizes a bitmap or metafile target from a picture, hands it the picture's palette and lets the
 * picture paint itself over the whole target. For the two plain records the painting goes through
 * a canvas class defined here: one turns lines, areas and rasters into pixels, the other appends
 * the same calls to a byte stream. A host's own target supplies its canvas between BeginDraw and
 * EndDraw. The size is settled before a canvas is used, since the drawing rectangle and the
 * clipping depend on it.
 */
#include "import/dwg/fonts/graphic_copies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace jv::dwg {

namespace {

// A * B / C rounded to the nearest, halves away from zero.
int MulDiv(int A, int B, int C) {
  // The product is formed in 64 bits, as two large ints would overflow 32. Half the divisor is
  // added before the truncating division: 10 * 3 / 4 gives (30 + 2) / 4 = 8, and -10 * 3 / 4 gives
  // (-30 - 2) / 4 = -8. C must not be 0.
  const long long p = static_cast<long long>(A) * B;
  const long long half = std::llabs(C) / 2;
  return static_cast<int>(((p < 0) == (C < 0) ? p + half : p - half) / C);
}

// The size a target takes from the picture: its own when 0 x 0, one
// missing side from the picture's aspect ratio.
void SizeFrom(const TGraphic& Graphic, int& W, int& H) {
  // Divides by the picture's width or height, so callers test Drawable first. A 200 x 100 picture
  // gives a 50 x 0 target the height 50 * 100 / 200 = 25. Two sides already set are kept, whatever
  // the picture's proportions.
  const int w = Graphic.GetWidth(), h = Graphic.GetHeight();
  if (W == 0 && H == 0) {
    W = w;
    H = h;
  } else if (H == 0) {
    H = MulDiv(W, h, w);
  } else if (W == 0) {
    W = MulDiv(H, w, h);
  }
}

bool Drawable(const TGraphic& Graphic) {
  return !Graphic.GetEmpty() && Graphic.GetWidth() != 0 && Graphic.GetHeight() != 0;
}

// Steps shared by both records; false when the target was cleared.
template <class Target> bool SizeTarget(const TGraphic& Graphic, Target& T) {
  // A fresh record resets size, palette and contents together, and the false result keeps the
  // caller from drawing.
  if (!Drawable(Graphic)) {
    T = Target{};
    return false;
  }
  SizeFrom(Graphic, T.Width, T.Height);
  if (const TPaletteEntries* palette = Graphic.GetPalette()) T.Palette = *palette;
  return true;
}

// Lines into the record's pixels, clipped to it.
class TBitmapRecordCanvas : public TGraphicCanvas {
 public:
  explicit TBitmapRecordCanvas(TBitmapRecord& Bitmap) : bitmap_(Bitmap) {}
  void Polyline(const TPoint* Points, size_t Count, uint32_t Color) override {
    // A single point forms no segment, so the loop below would leave it out.
    if (Count == 1) Plot(Points[0].X, Points[0].Y, Color);
    for (size_t i = 1; i < Count; ++i) Line(Points[i - 1], Points[i], Color);
  }
  // Pixels whose centres lie inside, row by row over the rows the loops
  // reach within the bitmap; then the outlines.
  void PolyPolygon(const TPoint* Points, const int* Counts, size_t Loops, uint32_t Color, TFillRule Rule) override {
    struct Edge {
      double x0, y0, x1, y1;
      int wind;
    };
    std::vector<Edge> edges;
    double top = 1e300, bottom = -1e300;
    size_t at = 0;
    for (size_t l = 0; l < Loops; ++l) {
      const size_t n = Counts[l] > 0 ? static_cast<size_t>(Counts[l]) : 0;
      for (size_t i = 0; i < n; ++i) {
        const TPoint& a = Points[at + i];
        const TPoint& b = Points[at + (i + 1) % n];
        // A horizontal edge crosses no row's centre line and adds nothing to the fill; the outline
        // pass still draws it.
        if (a.Y == b.Y) continue;
        // The sign is +1 for an edge towards larger Y and -1 for the other way, so loops of
        // opposite direction cancel under the winding rule.
        edges.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y), a.Y < b.Y ? 1 : -1});
        top = std::min({top, double(a.Y), double(b.Y)});
        bottom = std::max({bottom, double(a.Y), double(b.Y)});
      }
      at += n;
    }
    const long long first = std::max(0LL, static_cast<long long>(std::floor(top)));
    const long long last = std::min(static_cast<long long>(bitmap_.Height) - 1, static_cast<long long>(std::ceil(bottom)));
    std::vector<std::pair<double, int>> crossings;
    for (long long y = first; y <= last; ++y) {
      const double cy = static_cast<double>(y) + 0.5;
      crossings.clear();
      // Using <= for both ends counts a corner on the centre line for just one of two edges that
      // continue through it, which keeps the crossings of a closed loop paired.
      for (const Edge& e : edges)
        if ((e.y0 <= cy) != (e.y1 <= cy)) crossings.push_back({e.x0 + (cy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.wind});
      std::sort(crossings.begin(), crossings.end());
      int wind = 0;
      for (size_t k = 0; k + 1 < crossings.size(); ++k) {
        // For two nested squares wound the same way the total runs 1, 2, 1 from left to right. The
        // winding rule fills all three spans; the alternate rule leaves the middle one empty, as 2
        // is even.
        wind += Rule == TFillRule::frWinding ? crossings[k].second : 1;
        const bool inside = Rule == TFillRule::frWinding ? wind != 0 : (wind & 1) != 0;
        if (!inside) continue;
        // Subtracting 0.5 and rounding up finds the first pixel whose centre is not left of the
        // crossing. Crossings at 2.0 and 5.0 give pixels 2, 3 and 4; the right end is exclusive,
        // so neighbouring spans share no pixel.
        const double from = std::max(0.0, std::ceil(crossings[k].first - 0.5));
        const double to = std::min(static_cast<double>(bitmap_.Width), std::ceil(crossings[k + 1].first - 0.5));
        for (long long x = static_cast<long long>(from); x < static_cast<long long>(to); ++x) Plot(x, y, Color);
      }
    }
    at = 0;
    for (size_t l = 0; l < Loops; ++l) {
      const size_t n = Counts[l] > 0 ? static_cast<size_t>(Counts[l]) : 0;
      // The modulo joins the last point to the first. Parts too thin to hold a pixel centre get no
      // fill and show through this outline alone.
      for (size_t i = 0; i < n; ++i) Line(Points[at + i], Points[at + (i + 1) % n], Color);
      at += n;
    }
  }
  // Every pixel whose centre falls inside the raster's parallelogram takes
  // the raster pixel under it; transparency is laid on white.
  bool StretchRaster(const TPoint Corners[3], int Width, int Height, const uint32_t* Pixels) override {
    const double ox = Corners[0].X, oy = Corners[0].Y;
    // (ax, ay) is the step in the bitmap for one raster column, (bx, by) the step for one raster
    // row. Together they map raster to bitmap, and det tells whether that mapping can be inverted.
    const double ax = (Corners[1].X - ox) / Width, ay = (Corners[1].Y - oy) / Width;
    const double bx = (Corners[2].X - ox) / Height, by = (Corners[2].Y - oy) / Height;
    const double det = ax * by - ay * bx;
    if (det == 0) return true;  // no area: nothing shows
    // The fourth corner is the second plus the third less the first; the box round all four bounds
    // the pixels to test.
    const double xs[4] = {ox, double(Corners[1].X), double(Corners[2].X), Corners[1].X + Corners[2].X - ox};
    const double ys[4] = {oy, double(Corners[1].Y), double(Corners[2].Y), Corners[1].Y + Corners[2].Y - oy};
    const long long left = std::max(0LL, static_cast<long long>(std::floor(*std::min_element(xs, xs + 4))));
    const long long right = std::min<long long>(bitmap_.Width - 1, static_cast<long long>(std::ceil(*std::max_element(xs, xs + 4))));
    const long long top = std::max(0LL, static_cast<long long>(std::floor(*std::min_element(ys, ys + 4))));
    const long long bottom = std::min<long long>(bitmap_.Height - 1, static_cast<long long>(std::ceil(*std::max_element(ys, ys + 4))));
    for (long long y = top; y <= bottom; ++y)
      for (long long x = left; x <= right; ++x) {
        const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
        // The inverse mapping, from a pixel's centre to raster column u and row v. A 5 x 5 raster
        // over a 10 x 10 square has ax = by = 2 and det = 4, so pixel 3 gives u = 3.5 * 2 / 4 =
        // 1.75, column 1.
        const double u = (dx * by - dy * bx) / det, v = (ax * dy - ay * dx) / det;
        if (u < 0 || v < 0 || u >= Width || v >= Height) continue;
        Plot(x, y, OnWhite(Pixels[static_cast<size_t>(v) * static_cast<size_t>(Width) + static_cast<size_t>(u)]));
      }
    return true;
  }

 private:
  // 0xAARRGGBB over white as 0x00BBGGRR.
  static uint32_t OnWhite(uint32_t Argb) {
    const uint32_t a = Argb >> 24;
    // The added 127 rounds to the nearest: alpha 255 returns c itself, alpha 0 returns 255, and
    // black at alpha 128 gives 32512 / 255 = 127.
    const auto mix = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return mix(Argb >> 16 & 0xFF) | mix(Argb >> 8 & 0xFF) << 8 | mix(Argb & 0xFF) << 16;
  }
  void Plot(long long X, long long Y, uint32_t Color) {
    // The bounds test comes before the allocation, so drawing that falls wholly outside leaves
    // Pixels empty.
    if (X < 0 || Y < 0 || X >= bitmap_.Width || Y >= bitmap_.Height) return;
    if (bitmap_.Pixels.empty())
      bitmap_.Pixels.assign(static_cast<size_t>(bitmap_.Width) * static_cast<size_t>(bitmap_.Height), 0xFFFFFF);
    bitmap_.Pixels[static_cast<size_t>(Y) * static_cast<size_t>(bitmap_.Width) + static_cast<size_t>(X)] = Color;
  }
  void Line(TPoint A, TPoint B, uint32_t Color) {
    long long x0 = A.X, y0 = A.Y, x1 = B.X, y1 = B.Y;
    // Far ends are cut at the bitmap's side first, so the steps stay few.
    if (!ClipToBox(x0, y0, x1, y1)) return;
    // Bresenham's steps with dy held negative, so one error term serves all directions. From (0,
    // 0) to (3, 1) it plots (0, 0), (1, 0), (2, 1) and (3, 1).
    const long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    for (;;) {
      Plot(x0, y0, Color);
      if (x0 == x1 && y0 == y1) break;
      const long long e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // Liang-Barsky against the bitmap's box grown by one pixel.
  bool ClipToBox(long long& X0, long long& Y0, long long& X1, long long& Y1) const {
    const double x0 = static_cast<double>(X0), y0 = static_cast<double>(Y0);
    const double dx = static_cast<double>(X1 - X0), dy = static_cast<double>(Y1 - Y0);
    double t0 = 0, t1 = 1;
    // Each pair p, q stands for one side, met at t = q / p along the line. In a bitmap 100 wide a
    // level line from x = -100 to 200 is cut to -1 and 100, both just outside the visible pixels.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + 1, bitmap_.Width - x0, y0 + 1, bitmap_.Height - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        // The line runs parallel to this side: it is either wholly beyond it or not limited by it.
        if (q[i] < 0) return false;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    X0 = std::llround(x0 + t0 * dx);
    Y0 = std::llround(y0 + t0 * dy);
    X1 = std::llround(x0 + t1 * dx);
    Y1 = std::llround(y0 + t1 * dy);
    return true;
  }

  TBitmapRecord& bitmap_;
};

// The drawing calls as the metafile record's records (see the header).
class TMetafileRecordCanvas : public TGraphicCanvas {
 public:
  explicit TMetafileRecordCanvas(TMetafileRecord& Metafile) : out_(Metafile.Records) {}
  void Polyline(const TPoint* Points, size_t Count, uint32_t Color) override {
    const size_t at = Begin(kMetaPolyline);
    Put(Color);
    Put(static_cast<uint32_t>(Count));
    for (size_t i = 0; i < Count; ++i) PutPoint(Points[i]);
    End(at);
  }
  void PolyPolygon(const TPoint* Points, const int* Counts, size_t Loops, uint32_t Color, TFillRule Rule) override {
    const size_t at = Begin(kMetaPolyPolygon);
    Put(Color);
    Put(static_cast<uint32_t>(Rule == TFillRule::frWinding ? 1 : 0));
    Put(static_cast<uint32_t>(Loops));
    size_t points = 0;
    for (size_t l = 0; l < Loops; ++l) {
      // A negative count is written as 0, which keeps the stored counts in step with the number of
      // points that follow.
      const uint32_t n = Counts[l] > 0 ? static_cast<uint32_t>(Counts[l]) : 0;
      Put(n);
      points += n;
    }
    for (size_t i = 0; i < points; ++i) PutPoint(Points[i]);
    End(at);
  }
  bool StretchRaster(const TPoint Corners[3], int Width, int Height, const uint32_t* Pixels) override {
    if (Width <= 0 || Height <= 0) return true;
    const size_t at = Begin(kMetaRaster);
    for (int i = 0; i < 3; ++i) PutPoint(Corners[i]);
    Put(static_cast<uint32_t>(Width));
    Put(static_cast<uint32_t>(Height));
    const size_t n = static_cast<size_t>(Width) * static_cast<size_t>(Height);
    for (size_t i = 0; i < n; ++i) Put(Pixels[i]);
    End(at);
    return true;
  }

 private:
  size_t Begin(uint32_t Kind) {
    // An index, not a pointer, marks the record's start, because later appends may move the
    // vector's storage.
    const size_t at = out_.size();
    Put(Kind);
    Put(0);  // the record's size, set by End
    return at;
  }
  void End(size_t At) {
    const auto size = static_cast<uint32_t>(out_.size() - At);
    // Overwrites the zero word after the kind. A polyline of two points has 8 words, so 32 is
    // stored.
    for (int k = 0; k < 4; ++k) out_[At + 4 + k] = static_cast<uint8_t>(size >> (8 * k));
  }
  void Put(uint32_t V) {
    for (int k = 0; k < 4; ++k) out_.push_back(static_cast<uint8_t>(V >> (8 * k)));
  }
  void PutPoint(const TPoint& P) {
    // Negative coordinates wrap to two's complement: -1 is stored as four FF bytes.
    Put(static_cast<uint32_t>(P.X));
    Put(static_cast<uint32_t>(P.Y));
  }
  std::vector<uint8_t>& out_;
};

void AssignToTarget(const TGraphic& Graphic, TGraphicTarget& T) {
  if (!Drawable(Graphic)) {
    T.Clear();
    return;
  }
  int w = T.Width(), h = T.Height();
  SizeFrom(Graphic, w, h);
  T.SetSize(w, h);
  if (const TPaletteEntries* palette = Graphic.GetPalette()) T.SetPalette(*palette);
  TGraphicCanvas& canvas = T.BeginDraw();
  // The rectangle uses the size the target reports after SetSize, not the one asked for.
  Graphic.StretchDraw(canvas, {0, 0, T.Width(), T.Height()});
  T.EndDraw();
}

}  // namespace

TRect ImgRect(const TGraphic& Graphic) { return {0, 0, Graphic.GetWidth(), Graphic.GetHeight()}; }

void AssignToBitmap(const TGraphic& Graphic, TBitmapRecord& Bitmap) {
  if (!SizeTarget(Graphic, Bitmap)) return;
  // Plot allocates only when Pixels is empty, so pixels kept from an earlier size would be indexed
  // with the wrong row length.
  Bitmap.Pixels.clear();
  TBitmapRecordCanvas canvas(Bitmap);
  Graphic.StretchDraw(canvas, {0, 0, Bitmap.Width, Bitmap.Height});
}

void AssignToMetafile(const TGraphic& Graphic, TMetafileRecord& Metafile) {
  if (!SizeTarget(Graphic, Metafile)) return;
  // The canvas appends, so an earlier drawing would otherwise stay in front of the new one.
  Metafile.Records.clear();
  TMetafileRecordCanvas canvas(Metafile);
  Graphic.StretchDraw(canvas, {0, 0, Metafile.Width, Metafile.Height});
}

void AssignToBitmap(const TGraphic& Graphic, TGraphicTarget& Bitmap) { AssignToTarget(Graphic, Bitmap); }
void AssignToMetafile(const TGraphic& Graphic, TGraphicTarget& Metafile) { AssignToTarget(Graphic, Metafile); }

}  // namespace jv::dwg
