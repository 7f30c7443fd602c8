// The picture host through a stand-in reader: extents and pixel size,
// header values, progress, the layouts, saving and failed loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/stand_in_picture.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// Loads the bytes through the stand-in reader.
void LoadImage(TcdDXFImage& image, const std::string& bytes = "0\nEOF\n") {
  // The stream dies when this helper returns, yet SavingWritesBackTheBytesRead still gets its
  // bytes back, so the picture must not lean on the stream after the load.
  std::istringstream in(bytes);
  image.LoadFromStream(in);
}

// The script has no rows, so nothing gives the model a size. The sides are exactly 1: the box that
// stands in gets no border, which would have made them 1.25.
TEST(PictureHost, EmptyModelGetsTheUnitBox) {
  StandInScript script;
  StandInImage image(script);
  LoadImage(image);
  EXPECT_DOUBLE_EQ(image.AbsWidth(), 1);
  EXPECT_DOUBLE_EQ(image.AbsHeight(), 1);
  EXPECT_EQ(image.GetWidth(), image.GetHeight());
  EXPECT_GE(image.GetWidth(), 1);
  EXPECT_EQ(image.CurrentLayout, image.GetLayout(0));
}

struct PictureScaleCase {
  const char* name;
  double width, height;  // of the drawing
  // The width with its border, and the pixels for one drawing unit.
  double extentsWidth, pixelScale;
};
void PrintTo(const PictureScaleCase& c, std::ostream* os) { *os << c.name; }
class PixelScaleTest : public testing::TestWithParam<PictureScaleCase> {};
TEST_P(PixelScaleTest, LargerSideStaysWithin32767Pixels) {
  const PictureScaleCase& c = GetParam();
  StandInScript script;
  // A row gives two opposite corners of a line; where present, a fifth value is the paper space
  // and a sixth the tick at which the row is read.
  script.rows = {{0, 0, c.width, c.height}};
  StandInImage image(script);
  LoadImage(image);
  EXPECT_DOUBLE_EQ(image.AbsWidth(), c.extentsWidth);
  EXPECT_DOUBLE_EQ(image.PixelScale, c.pixelScale);
  // The bound is one above the 32767 of the scale because a half is added before rounding: 100000
  // * 0.32767 + 0.5 is about 32767.5, which can round to 32768.
  EXPECT_LE(image.GetWidth(), 32768);
}
// The extents are 1.25 times the drawing: 80000 becomes 100000. That is more than 32767 pixels at
// one pixel a unit, so the scale drops to 32767 / 100000.
const PictureScaleCase kScales[] = {
    // A border of 0.125 of the width on each side.
    {"five_units_wide", 5, 2, 6.25, 10},
    {"eighty_thousand_wide", 80000, 1000, 100000, 32767.0 / 100000},
    {"a_hundred_wide", 100, 10, 125, 1},
};
INSTANTIATE_TEST_SUITE_P(Picture, PixelScaleTest, testing::ValuesIn(kScales),
                         [](const auto& i) { return std::string(i.param.name); });

// Both values are needed to pin the rounding down. Cutting off the fraction would give 20 and 21,
// rounding halves up 21 and 22; halves to even give 20 and 22. The extents are set by hand, so
// ResetExtents has to follow before the width is read.
TEST(PictureHost, WidthRoundsHalvesToEven) {
  StandInScript script;
  StandInImage image(script);
  image.Extents = {0, 2.0, 0, 2.0, 0, 0};  // 2 units at scale 10: 20.5 pixels
  image.ResetExtents();
  EXPECT_EQ(image.GetWidth(), 20);
  image.Extents = {0, 2.1, 0, 2.1, 0, 0};  // 21.5
  image.ResetExtents();
  EXPECT_EQ(image.GetWidth(), 22);
}

// A missing integer variable reads as 1, as the last check shows with $NONE, and that is what
// makes a file without $MEASUREMENT metric. A missing float reads as 0.
TEST(PictureHost, MeasurementFromTheHeader) {
  StandInScript script;
  {
    StandInImage image(script);
    LoadImage(image);
    EXPECT_TRUE(image.GetMillimetres());  // no $MEASUREMENT: metric
  }
  {
    StandInImage image(script);
    LoadImage(image, "  9\n$MEASUREMENT\n 70\n     0\n  0\nENDSEC\n");
    EXPECT_FALSE(image.GetMillimetres());
  }
  // A value that is no number does not stop the load. The error comes when the variable is asked
  // for, and the others, such as $LTSCALE, can still be read.
  StandInImage image(script);
  LoadImage(image, "  9\n$MEASUREMENT\n 70\nmm\n  9\n$LTSCALE\n 40\n2.5\n");
  EXPECT_THROW(image.GetMillimetres(), std::invalid_argument);
  EXPECT_DOUBLE_EQ(image.HeadVarAsFloat("$LTSCALE", 40), 2.5);
  EXPECT_DOUBLE_EQ(image.HeadVarAsFloat("$NONE", 40), 0);
  EXPECT_EQ(image.HeadVarAsInteger("$NONE", 70), 1);
}

// The handler holds a pointer to this log, so the log must neither move nor go away while the
// picture can still report progress.
struct ProgressLog {
  std::vector<TProgressStage> stages;
  void Attach(TcdDXFImage& image) {
    image.OnProgress = [this](TGraphic&, TProgressStage s, uint8_t, bool, const TRect&, const std::string&) {
      stages.push_back(s);
    };
  }
  int Count(TProgressStage s) const { return static_cast<int>(std::count(stages.begin(), stages.end(), s)); }
};

// A running message passes when its tick falls in another bucket than the message before. The
// start at 500 lies ahead of the bucket from 768, so the row at 1000 passes, 1010 and 1020 are
// dropped, and 1300 passes again.
TEST(PictureHost, RunningProgressPassesOncePerBucket) {
  StandInScript script;
  script.startTick = 500;
  // 1000, 1010 and 1020 share the bucket from 768; 1300 opens the next.
  script.rows = {{0, 0, 1, 1, 0, 1000}, {0, 0, 1, 1, 0, 1010}, {0, 0, 1, 1, 0, 1020}, {0, 0, 1, 1, 0, 1300}};
  // One tick after the last row that passed: the end is reported without waiting for a new bucket.
  script.endTick = 1301;
  StandInImage image(script);
  ProgressLog log;
  log.Attach(image);
  LoadImage(image);
  EXPECT_EQ(log.stages, (std::vector<TProgressStage>{TProgressStage::psStarting, TProgressStage::psRunning,
                                                     TProgressStage::psRunning, TProgressStage::psEnding}));
  EXPECT_EQ(image.StatusText, "Load entities...");
}

// Start, row and end share one tick. The start has already used the bucket, so the row is dropped,
// but the end must pass or a listener would wait for it forever.
TEST(PictureHost, StartAndEndPassInTheSameBucket) {
  StandInScript script;
  script.startTick = script.endTick = 1000;
  script.rows = {{0, 0, 1, 1, 0, 1000}};
  StandInImage image(script);
  ProgressLog log;
  log.Attach(image);
  LoadImage(image);
  EXPECT_EQ(log.Count(TProgressStage::psStarting), 1);
  EXPECT_EQ(log.Count(TProgressStage::psRunning), 0);
  EXPECT_EQ(log.Count(TProgressStage::psEnding), 1);
}

// The switch silences the start and the end as well as the running messages, although a handler is
// attached. It has to be off before the load begins.
TEST(PictureHost, NoProgressWithoutProgressMessages) {
  StandInScript script;
  script.rows = {{0, 0, 1, 1, 0, 4000}};
  StandInImage image(script);
  ProgressLog log;
  log.Attach(image);
  image.ProgressMessages = false;
  LoadImage(image);
  EXPECT_TRUE(log.stages.empty());
}

TEST(PictureHost, SavingWritesBackTheBytesRead) {
  // The length is spelled out because the text holds a zero byte, where a string made from the
  // bare literal would stop after 12 bytes. The 20 bytes take in the literal's closing zero too.
  const std::string bytes = std::string("0\r\nSECTION\r\n\0\xff tail", 20);
  StandInScript script;
  StandInImage image(script);
  // Saving before a load is allowed and writes nothing.
  std::ostringstream none;
  image.SaveToStream(none);
  EXPECT_TRUE(none.str().empty());
  LoadImage(image, bytes);
  std::ostringstream out;
  image.SaveToStream(out);
  EXPECT_EQ(out.str(), bytes);
}

TEST(PictureHost, FailedLoadReleasesTheSourceAndPassesTheError) {
  TempFolder dir("jv_picture");
  dir.Write("broken.dxf", "0\nEOF\n");
  const auto cwd = std::filesystem::current_path();
  StandInScript script;
  // The first row succeeds, so the failure comes in the middle of a load, with an entity already
  // made.
  script.rows = {{0, 0, 1, 1}, {.fail = true}};
  StandInImage image(script);
  EXPECT_THROW(image.LoadFromFile(dir.File("broken.dxf")), std::runtime_error);
  // The state a load sets up must be undone on the error path too: the source, its ownership, the
  // loading count, the working folder and the picture known as loading.
  EXPECT_EQ(image.Converter->Source, nullptr);
  EXPECT_FALSE(image.GetOwnSource());
  EXPECT_EQ(image.Converter->Loading, 0);  // so that its release frees it
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  EXPECT_EQ(LoadingImage(), nullptr);
  // A file that cannot be opened has its own error type, apart from what the reader throws.
  EXPECT_THROW(image.LoadFromFile(dir.File("missing.dxf")), EFOpenError);
}

TEST(PictureHost, LoadFromFileHandsTheFoldersOn) {
  TempFolder dir("jv_picture");
  dir.Write("a.dxf", "0\nEOF\n");
  StandInScript script;
  StandInImage image(script);
  TcdDXFImage* seen = nullptr;
  // LoadingImage is set for the length of a load and cleared after it, so it has to be caught from
  // inside, after a row.
  script.afterRow = [&](size_t) { seen = LoadingImage(); };
  script.rows = {{0, 0, 1, 1}};
  image.LoadFromFile(dir.File("a.dxf"));
  EXPECT_EQ(image.Converter->Folder, dir.Path().string());
  EXPECT_EQ(seen, &image);
  EXPECT_FALSE(GetIsLoading());
}

// The callback for Iterate. The data pointer comes back untyped, so the caller must pass the
// address of a vector of exactly this type.
void Collect(void* data, TcdDXFEntity* e) { static_cast<std::vector<TcdDXFEntity*>*>(data)->push_back(e); }

// The model holds a 10 by 10 line and paper space 1 a 3 by 2 line, so the width or an end point
// tells which space is in use.
TEST(PictureHost, CurrentLayoutDecidesWhatTheWalkVisits) {
  StandInScript script;
  script.rows = {{0, 0, 10, 10, 0}, {0, 0, 3, 2, 1}};
  StandInImage image(script);
  // Attached before the load, because the first change of layout happens during it.
  int changes = 0;
  image.OnChangeLayout = [&](TcdDXFImage&) { ++changes; };
  LoadImage(image);
  ASSERT_EQ(image.CurrentLayout, image.GetLayout(0));  // none was current: the model
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(image.GetLayoutsCount(), 2);
  image.SetCurrentLayout(image.GetLayout(1));
  EXPECT_EQ(image.Converter->CurrentPaperSpace, 1);
  EXPECT_DOUBLE_EQ(image.AbsWidth(), 3 * 1.25);  // the paper box is not turned
  std::vector<TcdDXFEntity*> seen;
  TcdCADIterate p;
  image.Converter->Iterate(Collect, &seen, p);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_DOUBLE_EQ(static_cast<TcdDXFLine*>(seen[0])->Point2.X, 3);
  // New extents keep the layout that is current.
  image.GetExtents();
  EXPECT_EQ(image.CurrentLayout, image.GetLayout(1));
}

TEST(PictureHost, CurrentLayoutDroppedByTheExtentsGivesWayToTheModel) {
  StandInScript script;
  script.rows = {{0, 0, 10, 10, 0}, {0, 0, 3, 2, 1}};
  StandInImage image(script);
  LoadImage(image);
  image.SetCurrentLayout(image.GetLayout(1));
  // The paper entity leaves; the next extents drop the empty paper layout.
  image.Converter->GetEntity(1)->SetVisibility(false);
  // The box still has the size of the line that was just hidden. BadRect takes that size away
  // before the extents are gathered again.
  image.GetLayout(1)->Box = BadRect();
  image.GetExtents();
  EXPECT_EQ(image.GetLayoutsCount(), 1);
  // Picture and converter each keep the current space, and both must go back to the model;
  // otherwise the picture would hold on to a layout that was dropped.
  EXPECT_EQ(image.CurrentLayout, image.GetLayout(0));
  EXPECT_EQ(image.Converter->CurrentPaperSpace, 0);
}

TEST(PictureHost, DrawingBoxAndBorderChooseTheExtents) {
  StandInScript script;
  script.rows = {{0, 0, 8, 4}};
  StandInImage image(script);
  LoadImage(image);
  image.SetIsWithoutBorder(true);
  EXPECT_DOUBLE_EQ(image.AbsWidth(), 8);
  // With this border type a size of -2 adds 2 units on each side instead of a fraction: 8 + 4 = 12
  // wide and 4 + 4 = 8 high. Both fields are set before SetIsWithoutBorder, whose new extents use
  // them.
  image.BorderType = TcdBorderType::btGlobal;
  image.BorderSize = -2;
  image.SetIsWithoutBorder(false);
  EXPECT_DOUBLE_EQ(image.AbsWidth(), 12);
  EXPECT_DOUBLE_EQ(image.AbsHeight(), 8);
  // The values are left, top, Z1, right, bottom, Z2. From 1 to 2 is one unit wide, plus 2 on each
  // side makes 5, and the centre lies at 1.5.
  image.SetDrawingBox({1, 3, 0, 2, 1, 0});
  EXPECT_DOUBLE_EQ(image.AbsWidth(), 5);
  EXPECT_DOUBLE_EQ(image.Center.X, 1.5);
  image.ResetDrawingBox();
  EXPECT_DOUBLE_EQ(image.AbsWidth(), 12);
}

TEST(PictureHost, AssignSharesTheConverter) {
  StandInScript script;
  script.rows = {{0, 0, 8, 4}};
  // Held by pointer so that the source can go before its copy. The count falls from 2 to 1 and the
  // entities stay readable through the copy.
  auto source = std::make_unique<StandInImage>(script);
  LoadImage(*source);
  StandInImage copy(script);
  copy.Assign(*source);
  EXPECT_EQ(copy.Converter, source->Converter);
  EXPECT_EQ(copy.Converter->RefCount, 2);
  EXPECT_DOUBLE_EQ(copy.AbsWidth(), source->AbsWidth());
  source.reset();
  EXPECT_EQ(copy.Converter->RefCount, 1);
  EXPECT_EQ(copy.GetEntity(0)->ClassName(), std::string("TcdDXFLine"));
}

TEST(PictureHost, PlacedDrawingTakesTheVisibilityAndWidensTheExtents) {
  StandInScript hostScript, otherScript;
  hostScript.rows = {{0, 0, 8, 4}};
  otherScript.rows = {{0, 0, 4, 2}};
  StandInImage host(hostScript), other(otherScript);
  LoadImage(host);
  LoadImage(other);
  // Set before the drawing is placed, since placing it hands the host's visibility over.
  host.SetTextVisible(false);
  TcdDXFInsert* insert = host.AddScaledDXF(other, "Other", {20, 0, 0}, {1, 1, 1}, 0);
  ASSERT_NE(insert, nullptr);
  EXPECT_FALSE(other.TextVisible);
  EXPECT_TRUE(other.DimensionsVisible);
  EXPECT_EQ(other.Converter->Parent, host.Converter);
  EXPECT_TRUE(insert->GetOnDraw());  // marked when made: it counts for the extents
  // The other drawing is 4 wide and placed at X 20, so the layout's box ends at 24. The box has no
  // border; the picture's width adds it and comes to 30.
  EXPECT_DOUBLE_EQ(host.GetLayout(0)->Box.Right, 24);
  EXPECT_DOUBLE_EQ(host.AbsWidth(), 24 * 1.25);
}

// Six levels for each colour, 51 apart, with red in the low byte: the index is red + 6 * green +
// 36 * blue. Entry 215 is 5 + 30 + 180, all three at 255. The last check compares addresses: the
// picture hands out the shared table, not a copy.
TEST(PictureHost, PaletteEntries) {
  const TPaletteEntries& p = PicturePalette();
  ASSERT_EQ(p.size(), 216u);
  EXPECT_EQ(p[0], 0x000000u);
  EXPECT_EQ(p[1], 0x000033u);   // red 51
  EXPECT_EQ(p[6], 0x003300u);   // green 51
  EXPECT_EQ(p[36], 0x330000u);  // blue 51
  EXPECT_EQ(p[215], 0xFFFFFFu);
  StandInScript script;
  StandInImage image(script);
  EXPECT_EQ(image.GetPalette(), &p);
}

}  // namespace
}  // namespace jv::dwg
