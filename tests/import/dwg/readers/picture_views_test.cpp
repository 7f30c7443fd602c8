// The picture's views of sample_2000.dwg: the turn of each named view, the
// extents that follow it, the drawing matrix and its pixel points, and the
// copy of the picture into a bitmap record.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "import/dwg/model/layouts.h"
#include "import/dwg/readers/dwg_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "seed_files.h"
#include "required_inputs.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

fs::path Sample() {
  return fs::path(TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK)) / "dwg/libredwg/sample_2000.dwg";
}

// Loads the sample anew for each test, as the framework makes a new fixture object every time, so
// a turn in one test does not reach the next. A failed assertion in SetUp keeps the test body from
// running, which lets the tests use CurrentLayout without a check.
class SamplePicture : public testing::Test {
 protected:
  void SetUp() override {
    JV_REQUIRE_INPUT(fs::exists(Sample()), "sample " + std::filesystem::path(Sample()).string());
    picture_ = LoadPicture(Sample().string());
    ASSERT_NE(picture_, nullptr);
    ASSERT_NE(picture_->CurrentLayout, nullptr);
  }
  TcdDXFImage& Image() { return *picture_; }

  // The order matters: the scope refers to the services and must come after them. Members go in
  // reverse order, so the picture is released while the services are still in place.
  RecordingUiServices ui_;
  ScopedUi scope_{ui_};
  std::unique_ptr<TcdDXFImage> picture_;
};

// As roots these are 1/√2, 1/√6, 1/√3 and 2/√6. The rows of an isometric matrix therefore have
// length 1: 1/2 + 1/6 + 1/3 for the first two, 2/3 + 1/3 for the third.
constexpr double r = 0.70710678118654752;  // cos 45
constexpr double a = 0.40824829046386302;  // cos 45 * cos 54.7356
constexpr double b = 0.57735026918962576;  // sin 54.7356
constexpr double c = 0.81649658092772603;  // cos 54.7356... * sqrt 2

struct ViewCase {
  const char* name;
  TcdDXFViewDirection direction;
  // Row i is where the drawing's axis i goes; points are multiplied as rows from the left.
  double m[3][3];
  double viewAngle;
  bool showImages;
};
void PrintTo(const ViewCase& v, std::ostream* os) { *os << v.name; }

// In the left view the point (1, 2, 3) goes to (-2, 3, -1): the drawing's Z points up and its Y to
// the left. Bottom and front share the angle 0 with top, so ViewAngle alone does not tell the
// views apart. Raster images stay on in the top view and go off in the others.
const ViewCase kViews[] = {
    {"top", TcdDXFViewDirection::vdTop, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, true},
    {"bottom", TcdDXFViewDirection::vdBottom, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, 0, false},
    {"left", TcdDXFViewDirection::vdLeft, {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, 90, false},
    {"right", TcdDXFViewDirection::vdRight, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, -90, false},
    {"front", TcdDXFViewDirection::vdFront, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, 0, false},
    {"back", TcdDXFViewDirection::vdBack, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, 180, false},
    {"sw_isometric", TcdDXFViewDirection::vdSWIsometric, {{r, a, -b}, {-r, a, -b}, {0, c, b}}, 45, false},
    {"se_isometric", TcdDXFViewDirection::vdSEIsometric, {{r, -a, b}, {r, a, -b}, {0, c, b}}, -45, false},
    {"nw_isometric", TcdDXFViewDirection::vdNWIsometric, {{-r, a, -b}, {-r, -a, b}, {0, c, b}}, 135, false},
    {"ne_isometric", TcdDXFViewDirection::vdNEIsometric, {{-r, -a, b}, {r, -a, b}, {0, c, b}}, -135, false},
};

class PictureViewTest : public SamplePicture, public testing::WithParamInterface<ViewCase> {};

TEST_P(PictureViewTest, TurnsTheLayoutAndItsExtents) {
  const ViewCase& v = GetParam();
  TcdDXFImage& image = Image();
  image.RotToView(v.direction);
  const TFMatrix4x3& m = image.CurrentLayout->RotMatrix;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.M[i][j], v.m[i][j], 1e-9) << i << "," << j;
  EXPECT_NEAR(image.ViewAngle, v.viewAngle, 1e-9);
  EXPECT_EQ(image.ShowImages, v.showImages);
  // The matrix decides, not the angle: bottom has angle 0 and still counts as turned.
  EXPECT_EQ(image.GetIsDrawingRotated(), v.direction != TcdDXFViewDirection::vdTop);

  // The extents are the box around the turned corners of the layout's box,
  // an eighth of each side added around it.
  image.GetExtents();
  const TFRect box = image.CurrentLayout->GetBox();
  // Started inside out, so that the first corner replaces both ends.
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  // All eight corners are turned, because after a turn any of them may be the outermost.
  for (double x : {box.Left, box.Right})
    for (double y : {box.Bottom, box.Top})
      for (double z : {box.Z1, box.Z2})
        for (int k = 0; k < 3; ++k) {
          const double t = x * v.m[0][k] + y * v.m[1][k] + z * v.m[2][k];
          lo[k] = std::min(lo[k], t);
          hi[k] = std::max(hi[k], t);
        }
  const double bx = std::max(0.125 * (hi[0] - lo[0]), 0.0), by = std::max(0.125 * (hi[1] - lo[1]), 0.0);
  // A side without length would get no border, so it gets 1 unit instead. A side of 40 gets 5; a
  // flat drawing seen from the front has no height and reaches 1 above and below.
  const double mx = bx > 0 ? bx : 1, my = by > 0 ? by : 1;
  // The allowance grows with the turned box, since rounding errors grow with the coordinates.
  const double tol = 1e-6 * (1 + hi[0] - lo[0] + hi[1] - lo[1]);
  EXPECT_NEAR(image.Extents.Left, lo[0] - mx, tol);
  EXPECT_NEAR(image.Extents.Right, hi[0] + mx, tol);
  EXPECT_NEAR(image.Extents.Bottom, lo[1] - my, tol);
  EXPECT_NEAR(image.Extents.Top, hi[1] + my, tol);

  // Back to the drawing as loaded.
  image.RotDefault();
  image.GetExtents();
  EXPECT_FALSE(image.GetIsDrawingRotated());
}
INSTANTIATE_TEST_SUITE_P(Views, PictureViewTest, testing::ValuesIn(kViews),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SamplePicture, QuarterTurnOfThePictureTurnsItsExtents) {
  TcdDXFImage& image = Image();
  // A copy, not a reference: RotPict changes the extents in place.
  const TFRect before = image.Extents;
  const int w = image.GetWidth(), h = image.GetHeight();
  image.RotPict(image, 90);
  // (x, y) goes to (-y, x).
  EXPECT_NEAR(image.Extents.Left, -before.Top, 1e-6);
  EXPECT_NEAR(image.Extents.Right, -before.Bottom, 1e-6);
  EXPECT_NEAR(image.Extents.Bottom, before.Left, 1e-6);
  EXPECT_NEAR(image.Extents.Top, before.Right, 1e-6);
  // The sides in pixels trade places, so the turn must leave the scale as it was.
  EXPECT_EQ(image.GetWidth(), h);
  EXPECT_EQ(image.GetHeight(), w);
  EXPECT_TRUE(image.ShowImages);  // a quarter turn keeps raster images
  EXPECT_TRUE(image.GetIsDrawingRotated());
}

struct TurnCase {
  const char* name;
  TcdAxes axis;
  double angle;
  bool yDown;
  // Enough to tell the turn's axis: a quarter turn about Z shows in m01, about Y in m02 and about
  // X in m12.
  double m01, m02, m12;  // the turn's terms above the diagonal
  double viewAngle;
};
void PrintTo(const TurnCase& t, std::ostream* os) { *os << t.name; }
class PictureTurnTest : public SamplePicture, public testing::WithParamInterface<TurnCase> {};
TEST_P(PictureTurnTest, TurnsTheLayoutMatrix) {
  const TurnCase& t = GetParam();
  TcdDXFImage& image = Image();
  // Set before the turn, which reads it to choose the direction: the same 90 degrees about Z give
  // m01 = 1 and angle 90 with Y down, -1 and -90 with Y up.
  image.Converter->DeviceYDown = t.yDown ? 1 : 0;
  image.Rotate(t.axis, t.angle);
  const TFMatrix4x3& m = image.CurrentLayout->RotMatrix;
  EXPECT_NEAR(m.M[0][1], t.m01, 1e-12);
  EXPECT_NEAR(m.M[0][2], t.m02, 1e-12);
  EXPECT_NEAR(m.M[1][2], t.m12, 1e-12);
  EXPECT_NEAR(image.ViewAngle, t.viewAngle, 1e-12);
}
// Turns about X and Y leave ViewAngle at 0. The 3e9 of the last row is 120 degrees beyond whole
// turns, so if it were carried out, m01 and the angle would not be 0.
const TurnCase kTurns[] = {
    {"z_quarter", TcdAxes::axisZ, 90, true, 1, 0, 0, 90},
    {"z_quarter_y_up", TcdAxes::axisZ, 90, false, -1, 0, 0, -90},
    {"y_quarter_y_up", TcdAxes::axisY, 90, false, 0, 1, 0, 0},
    {"x_quarter_y_up_not_negated", TcdAxes::axisX, 90, false, 0, 0, 1, 0},
    {"beyond_the_integer_range_ignored", TcdAxes::axisZ, 3e9, true, 0, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Turns, PictureTurnTest, testing::ValuesIn(kTurns),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SamplePicture, DrawingMatrixCentresAndTurnsYDown) {
  TcdDXFImage& image = Image();
  image.Scale = {2, 3, 1};
  // Has to follow the change of scale, as GetPoint works from the matrix made here.
  image.SetMatrix();
  const TFPoint o = image.Center;
  struct {
    TFPoint p;
    TPoint want;
  } const rows[] = {
      {o, {0, 0}},
      {{o.X + 10, o.Y + 5, o.Z}, {20, -15}},
      {{o.X - 1.26, o.Y - 0.5, o.Z}, {-3, 2}},
      {{1e12, -1e12, 0}, {2147483647, 2147483647}},
      {{-1e12, 1e12, 0}, {-2147483647, -2147483647}},
      {{std::numeric_limits<double>::quiet_NaN(), o.Y, o.Z}, {2147483647, 2147483647}},
  };
  for (const auto& row : rows) {
    const TPoint p = image.GetPoint(row.p);
    EXPECT_EQ(p.X, row.want.X) << row.p.X << " " << row.p.Y;
    EXPECT_EQ(p.Y, row.want.Y) << row.p.X << " " << row.p.Y;
  }
  // The corners keep their names: the drawing's top edge, 2 units up, becomes pixel -6, so Top is
  // less than Bottom as in device coordinates.
  const TRect rect = image.GetRect({o.X - 1, o.Y + 2, 0, o.X + 1, o.Y - 2, 0});
  EXPECT_EQ(rect.Left, -2);
  EXPECT_EQ(rect.Right, 2);
  EXPECT_EQ(rect.Top, -6);
  EXPECT_EQ(rect.Bottom, 6);
}

// Bounds of the pixels that are not white.
TRect DrawnBounds(const TBitmapRecord& B) {
  // Starts inside out, so a blank bitmap comes back with Left greater than Right, which the caller
  // checks for. Right and Bottom are the last drawn pixels themselves, not one beyond.
  TRect r{B.Width, B.Height, -1, -1};
  for (int y = 0; y < B.Height; ++y)
    for (int x = 0; x < B.Width; ++x)
      if (B.Pixels[static_cast<size_t>(y) * B.Width + x] != 0xFFFFFF) r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x), std::max(r.Bottom, y)};
  return r;
}

TEST_F(SamplePicture, BitmapShowsTheEntitiesInsideTheMargins) {
  TcdDXFImage& image = Image();
  TBitmapRecord bitmap;
  // Just the width is asked for; the height is read back from the record after the copy.
  bitmap.Width = 400;
  image.AssignTo(bitmap);
  ASSERT_EQ(bitmap.Width, 400);
  // One entry per pixel without padding at the row ends, which DrawnBounds relies on for its
  // index.
  ASSERT_EQ(bitmap.Pixels.size(), static_cast<size_t>(bitmap.Width) * bitmap.Height);
  const TRect drawn = DrawnBounds(bitmap);
  ASSERT_LE(drawn.Left, drawn.Right) << "nothing drawn";
  // The drawing fills the middle: an eighth of its size added each side
  // leaves a tenth of the bitmap blank around it.
  EXPECT_GE(drawn.Left, 400 / 10 - 2);
  EXPECT_LE(drawn.Right, 400 - 400 / 10 + 2);
  EXPECT_GE(drawn.Top, bitmap.Height / 10 - 2);
  EXPECT_LE(drawn.Bottom, bitmap.Height - bitmap.Height / 10 + 2);
}

}  // namespace
}  // namespace jv::dwg
