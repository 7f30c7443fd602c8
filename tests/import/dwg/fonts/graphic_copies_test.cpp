// Copying a picture into the engine's bitmap and metafile records.
#include "import/dwg/fonts/graphic_copies.h"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace jv::dwg {
namespace {

// A picture of a chosen size that draws nothing itself; the classes derived from it add the
// drawing. Loading and saving do nothing, as copying needs only the size, the palette and the
// drawing.
class StandInGraphic : public TGraphic {
 public:
  StandInGraphic(int w, int h, bool empty = false) : w_(w), h_(h), empty_(empty) {}
  bool GetEmpty() const override { return empty_; }
  int GetWidth() const override { return w_; }
  int GetHeight() const override { return h_; }
  // Null means the picture has no palette, and the target then keeps its own.
  const TPaletteEntries* GetPalette() const override { return palette.empty() ? nullptr : &palette; }
  void LoadFromStream(std::istream&) override {}
  void SaveToStream(std::ostream&) const override {}
  TPaletteEntries palette;

 private:
  int w_, h_;
  bool empty_;
};

// The right and bottom sides equal the width and height; they are not the last pixel's 199 and 99.
TEST(GraphicCopies, ImgRectIsThePictureSize) {
  const TRect r = ImgRect(StandInGraphic(200, 100));
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Right, 200);
  EXPECT_EQ(r.Bottom, 100);
}

// A zero side in the target means it is still open. With one side given, the other follows the
// picture's 2 to 1 shape: width 50 gives height 50 * 100 / 200 = 25, and height 30 gives width 60.
// With both given, the shape is not kept.
struct SizeCase {
  const char* name;
  int w, h;          // the target before
  int wantW, wantH;  // after copying a 200 x 100 picture
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
class TargetSizeTest : public testing::TestWithParam<SizeCase> {};
// The bitmap and the metafile must settle their size by the same rule, so each case runs through
// both.
TEST_P(TargetSizeTest, FollowsThePicture) {
  const SizeCase& c = GetParam();
  const StandInGraphic g(200, 100);
  TBitmapRecord bitmap{c.w, c.h, {}, {}};
  AssignToBitmap(g, bitmap);
  EXPECT_EQ(bitmap.Width, c.wantW);
  EXPECT_EQ(bitmap.Height, c.wantH);
  TMetafileRecord metafile{c.w, c.h, {}, {}};
  AssignToMetafile(g, metafile);
  EXPECT_EQ(metafile.Width, c.wantW);
  EXPECT_EQ(metafile.Height, c.wantH);
}
const SizeCase kSizes[] = {
    {"zero_takes_the_picture_size", 0, 0, 200, 100},
    {"height_from_aspect", 50, 0, 50, 25},
    {"width_from_aspect", 0, 30, 60, 30},
    {"both_sides_kept", 40, 40, 40, 40},
    {"aspect_rounds", 0, 1, 2, 1},
};
INSTANTIATE_TEST_SUITE_P(Graphics, TargetSizeTest, testing::ValuesIn(kSizes),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(GraphicCopies, EmptyPictureClearsTheTarget) {
  // The empty flag or a single zero side is enough to count as empty. The targets start out
  // filled, so the checks show that old contents are removed and not merely left unset.
  for (const StandInGraphic& g : {StandInGraphic(200, 100, true), StandInGraphic(0, 100), StandInGraphic(200, 0)}) {
    TBitmapRecord bitmap{10, 10, {1, 2}, std::vector<uint32_t>(100, 7)};
    AssignToBitmap(g, bitmap);
    EXPECT_EQ(bitmap.Width, 0);
    EXPECT_EQ(bitmap.Height, 0);
    EXPECT_TRUE(bitmap.Palette.empty());
    EXPECT_TRUE(bitmap.Pixels.empty());
    TMetafileRecord metafile{10, 10, {1}, {1, 2, 3}};
    AssignToMetafile(g, metafile);
    EXPECT_EQ(metafile.Width, 0);
    EXPECT_TRUE(metafile.Records.empty());
  }
}

TEST(GraphicCopies, PaletteIsCopiedWhenThePictureHasOne) {
  StandInGraphic g(200, 100);
  TBitmapRecord bitmap{10, 10, {5}, std::vector<uint32_t>(100, 7)};
  AssignToBitmap(g, bitmap);
  EXPECT_EQ(bitmap.Palette, TPaletteEntries{5});
  EXPECT_TRUE(bitmap.Pixels.empty());  // drawn over: the background
  // From here the picture has a palette, which replaces the target's entry 5 instead of being
  // added to it.
  g.palette = {0x0000FF, 0x00FF00};
  AssignToBitmap(g, bitmap);
  EXPECT_EQ(bitmap.Palette, g.palette);
  TMetafileRecord metafile;
  AssignToMetafile(g, metafile);
  EXPECT_EQ(metafile.Palette, g.palette);
}

// Two squares, the inner one wound either way, filled over the bitmap.
struct FillCase {
  const char* name;
  TFillRule rule;
  bool innerReversed;
  bool middleFilled;  // the inner square's pixels
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// The first four points are the outer square and the last four the inner one, both going round the
// same way.
class SquaresGraphic : public StandInGraphic {
 public:
  explicit SquaresGraphic(const FillCase& c) : StandInGraphic(20, 20), c_(c) {}
  void StretchDraw(TGraphicCanvas& Canvas, const TRect&) const override {
    std::vector<TPoint> p = {{2, 2}, {17, 2}, {17, 17}, {2, 17}, {7, 7}, {12, 7}, {12, 12}, {7, 12}};
    // Swapping the second and fourth corner turns the inner loop round without moving its outline,
    // so only the direction differs between the cases.
    if (c_.innerReversed) std::swap(p[5], p[7]);
    const int counts[2] = {4, 4};
    Canvas.PolyPolygon(p.data(), counts, 2, 0x0000FF, c_.rule);
  }

 private:
  FillCase c_;
};

// A ray from the middle crosses both squares. The alternate rule counts 2 crossings, an even
// number, and leaves the middle empty whichever way the loops run. The winding rule adds
// directions: 1 + 1 = 2 fills it, 1 - 1 = 0 leaves it empty.
class BitmapFillTest : public testing::TestWithParam<FillCase> {};
TEST_P(BitmapFillTest, CoversTheInsideByTheRule) {
  const FillCase& c = GetParam();
  // The record starts with no size, so it takes the picture's 20 x 20 and must end up with 400
  // pixels.
  TBitmapRecord bitmap;
  AssignToBitmap(SquaresGraphic(c), bitmap);
  ASSERT_EQ(bitmap.Pixels.size(), 400u);
  const auto at = [&](int x, int y) { return bitmap.Pixels[static_cast<size_t>(y) * 20 + x]; };
  EXPECT_EQ(at(4, 4), 0x0000FFu);    // between the squares
  EXPECT_EQ(at(15, 10), 0x0000FFu);
  EXPECT_EQ(at(2, 10), 0x0000FFu);   // on the outline
  EXPECT_EQ(at(0, 0), 0xFFFFFFu);    // outside
  EXPECT_EQ(at(19, 19), 0xFFFFFFu);
  EXPECT_EQ(at(7, 10), 0x0000FFu);   // the inner outline is drawn either way
  EXPECT_EQ(at(9, 9), c.middleFilled ? 0x0000FFu : 0xFFFFFFu);
  EXPECT_EQ(at(10, 10), c.middleFilled ? 0x0000FFu : 0xFFFFFFu);
}
INSTANTIATE_TEST_SUITE_P(
    Rules, BitmapFillTest,
    testing::Values(FillCase{"AlternateLeavesTheIsland", TFillRule::frAlternate, false, false},
                    FillCase{"AlternateLeavesAReversedIsland", TFillRule::frAlternate, true, false},
                    FillCase{"WindingFillsASameWayIsland", TFillRule::frWinding, false, true},
                    FillCase{"WindingLeavesAReversedIsland", TFillRule::frWinding, true, false}),
    [](const auto& i) { return std::string(i.param.name); });

// The metafile record keeps what the picture draws, in the order drawn,
// over the size the target took.
TEST(GraphicCopies, MetafileRecordsWhatThePictureDraws) {
  struct Drawing : StandInGraphic {
    Drawing() : StandInGraphic(20, 10) {}
    void StretchDraw(TGraphicCanvas& Canvas, const TRect& Rect) const override {
      // The line ends at the corner of the rectangle passed in, so the record reveals the size the
      // target settled on. The square and the raster use fixed numbers and must come through
      // unscaled.
      const TPoint line[2] = {{0, 0}, {Rect.Right, Rect.Bottom}};
      Canvas.Polyline(line, 2, 0x0000FF);
      const TPoint square[4] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
      const int counts[1] = {4};
      Canvas.PolyPolygon(square, counts, 1, 0x00FF00, TFillRule::frWinding);
      const TPoint corners[3] = {{0, 0}, {2, 0}, {0, 1}};
      const uint32_t pixels[2] = {0xFF112233, 0xFF445566};
      Canvas.StretchRaster(corners, 2, 1, pixels);
    }
  };
  // Width 40 with an open height gives 40 * 10 / 20 = 20. The two old bytes must be gone
  // afterwards, or every word read below would be shifted.
  TMetafileRecord metafile{40, 0, {}, {9, 9}};
  AssignToMetafile(Drawing(), metafile);
  EXPECT_EQ(metafile.Height, 20);
  std::vector<uint32_t> words;
  ASSERT_EQ(metafile.Records.size() % 4, 0u);
  // Words are stored with the low byte first. The top byte is widened to unsigned before the
  // shift, since shifting it by 24 as an int could run into the sign bit.
  for (size_t i = 0; i < metafile.Records.size(); i += 4)
    words.push_back(metafile.Records[i] | metafile.Records[i + 1] << 8 | metafile.Records[i + 2] << 16 |
                    static_cast<uint32_t>(metafile.Records[i + 3]) << 24);
  // Each record starts with its kind and its length in bytes, both words included: the polyline
  // has 8 words, so 32, the polygon 14, so 56, and the raster 12, so 48.
  const std::vector<uint32_t> expected = {
      kMetaPolyline, 32, 0x0000FF, 2, 0, 0, 40, 20,
      kMetaPolyPolygon, 56, 0x00FF00, 1, 1, 4, 1, 1, 5, 1, 5, 5, 1, 5,
      kMetaRaster, 48, 0, 0, 2, 0, 0, 1, 2, 1, 0xFF112233, 0xFF445566};
  EXPECT_EQ(words, expected);
}

// A fill far outside the bitmap, or of loops without points, touches nothing.
TEST(GraphicCopies, FillOutsideTheBitmapLeavesItBlank) {
  struct Far : StandInGraphic {
    Far() : StandInGraphic(10, 10) {}
    void StretchDraw(TGraphicCanvas& Canvas, const TRect&) const override {
      // The loop lies wholly to the left but spans every row of the bitmap, so the rows alone do
      // not rule it out. Products of such coordinates reach 4e18, which fits in 64 bits but not in
      // 32.
      const TPoint p[4] = {{-2000000000, -5}, {-1000000000, -5}, {-1000000000, 2000000000}, {-2000000000, 2000000000}};
      // The first loop uses up all four points, so the loops of 0 and -1 points must not read any
      // further.
      const int counts[3] = {4, 0, -1};
      Canvas.PolyPolygon(p, counts, 3, 0, TFillRule::frAlternate);
    }
  };
  TBitmapRecord bitmap;
  AssignToBitmap(Far(), bitmap);
  // A blank bitmap may hold white pixels or none at all; both pass.
  for (uint32_t px : bitmap.Pixels) EXPECT_EQ(px, 0xFFFFFFu);
}

// A raster of 2 x 2 pixels (red, green over blue, half-transparent black)
// on three corners of a 20 x 20 bitmap.
struct RasterCase {
  const char* name;
  TPoint corners[3];
  // The bitmap at (5, 5), (15, 5), (5, 15) and (15, 15).
  uint32_t seen[4];
};
void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }

class RasterGraphic : public StandInGraphic {
 public:
  explicit RasterGraphic(const RasterCase& c) : StandInGraphic(20, 20), c_(c) {}
  void StretchDraw(TGraphicCanvas& Canvas, const TRect&) const override {
    // Raster pixels hold alpha, red, green and blue from the high byte down, while the bitmap has
    // red in the low byte, so 0xFFFF0000 is seen as 0x0000FF.
    const uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80000000};
    EXPECT_TRUE(Canvas.StretchRaster(c_.corners, 2, 2, pixels));
  }

 private:
  RasterCase c_;
};

// Grey is black at alpha 0x80 over the white background: 255 - 128 = 127, which is 0x7F in each
// channel.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x7F7F7F, kWhite = 0xFFFFFF;

class BitmapRasterTest : public testing::TestWithParam<RasterCase> {};
TEST_P(BitmapRasterTest, PixelsLandUnderTheirCorners) {
  const RasterCase& c = GetParam();
  TBitmapRecord bitmap;
  AssignToBitmap(RasterGraphic(c), bitmap);
  ASSERT_EQ(bitmap.Pixels.size(), 400u);
  const auto at = [&](int x, int y) { return bitmap.Pixels[static_cast<size_t>(y) * 20 + x]; };
  EXPECT_EQ(at(5, 5), c.seen[0]);
  EXPECT_EQ(at(15, 5), c.seen[1]);
  EXPECT_EQ(at(5, 15), c.seen[2]);
  EXPECT_EQ(at(15, 15), c.seen[3]);
}
// In the slanted case a point is x = 10u + 10v, y = 20v, with u and v running from 0 to 1 across
// and down the raster. (15, 5) gives v = 0.25 and u = 1.25, which is outside and stays white; (15,
// 15) gives 0.75 for both, the grey pixel.
INSTANTIATE_TEST_SUITE_P(
    Corners, BitmapRasterTest,
    testing::Values(RasterCase{"Upright", {{0, 0}, {20, 0}, {0, 20}}, {kRed, kGreen, kBlue, kGrey}},
                    RasterCase{"Mirrored", {{20, 0}, {0, 0}, {20, 20}}, {kGreen, kRed, kGrey, kBlue}},
                    RasterCase{"TurnedAQuarter", {{0, 20}, {0, 0}, {20, 20}}, {kGreen, kGrey, kRed, kBlue}},
                    RasterCase{"HalfOutside", {{10, 0}, {30, 0}, {10, 20}}, {kWhite, kRed, kWhite, kBlue}},
                    RasterCase{"Slanted", {{0, 0}, {10, 0}, {10, 20}}, {kRed, kWhite, kWhite, kGrey}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv::dwg
