// The paper outline and drawing frame of a page. Expected pictures are the
// same figures drawn at the drawing coordinates worked out by hand from the
// page's origin and scale.
#include "core/display/page_frame.h"

#include "draw_fixture.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr int kFrameColour = 19;

jv::Figure FrameLine(double x1, double y1, double x2, double y2, uint8_t colour = 5, uint8_t type = jv::kFigureLine) {
  jv::Figure f;
  f.type = type;
  f.colour = colour;
  f.lineType = 0;
  f.width = 1;
  f.reals = {x1, y1, x2, y2, 0};
  return f;
}

struct PageFrame : DrawFixture {
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas expectedCanvas{&expected};
  ViewState expectedView;
  DrawContext expectedDc{expectedView};
  jv::tgPage page;

  PageFrame() {
    // Scale 0.05 with the world origin at pixel (40, 100): a whole A4 sheet
    // at page scale 0.5 fits the window.
    for (ViewState* v : {&view, &expectedView}) {
      v->Resize(200, 120);
      v->ViewScale = 0.05;
      v->ViewOffset = {-60, 40};
    }
    expectedDc.ColorTable = dc.ColorTable;
    expectedDc.CurrentCanvas = &expectedCanvas;
    page.OriginX = 10;
    page.OriginY = 20;
    page.PageScale = 0.5;
    page.PaperCode = 4;
    page.Orientation = 0;
  }
};

TEST_F(PageFrame, FrameLineIsPlacedByTheOriginAndPageScale) {
  // (0, 0)-(100, 0) at origin (10, 20) and scale 0.5 lands on (10, 20)-(210, 20).
  const jv::Figure frame[] = {FrameLine(0, 0, 100, 0)};
  DrawPageFrame(dc, page, false, frame, kFrameColour);
  expectedDc.SelectPen(kFrameColour, 0, 1);
  expectedDc.DrawLine(10, 20, 210, 20);
  EXPECT_TRUE(SameBits(image, expected));
  EXPECT_GT(InkCount(image, kScreen), 0);
}

TEST_F(PageFrame, PaperOutlineOfAnA4LandscapePage) {
  // 297 x 210 at scale 0.5 from (10, 20): (10, 20) to (604, 440), dotted.
  DrawPageFrame(dc, page, true, {}, kFrameColour);
  expectedDc.SelectPen(kFrameColour, 2, 1);
  expectedDc.DrawRectangle(10, 20, 604, 440);
  EXPECT_TRUE(SameBits(image, expected));
  EXPECT_GT(InkCount(image, kScreen), 0);
}

TEST_F(PageFrame, PortraitExchangesTheSides) {
  page.Orientation = 1;
  page.PaperCode = 3;  // A3 portrait: 297 wide, 420 high
  page.PageScale = 1;
  DrawPageFrame(dc, page, true, {}, kFrameColour);
  expectedDc.SelectPen(kFrameColour, 2, 1);
  expectedDc.DrawRectangle(10, 20, 307, 440);
  EXPECT_TRUE(SameBits(image, expected));
}

TEST_F(PageFrame, OutlineAndFrameTogether) {
  // The outline first, dotted, then the frame line in its own line type.
  const jv::Figure frame[] = {FrameLine(0, 0, 100, 0)};
  DrawPageFrame(dc, page, true, frame, kFrameColour);
  expectedDc.SelectPen(kFrameColour, 2, 1);
  expectedDc.DrawRectangle(10, 20, 604, 440);
  expectedDc.SelectPen(kFrameColour, 0, 1);
  expectedDc.DrawLine(10, 20, 210, 20);
  EXPECT_TRUE(SameBits(image, expected));
}

TEST_F(PageFrame, RecordsAreDrawnInTheFrameColourAndUnknownTypesSkipped) {
  // colour 5 in the record is not used; types 0 and 4 are passed over
  const jv::Figure frame[] = {FrameLine(0, 0, 0, 100, 5, 0), FrameLine(0, 0, 100, 0, 5),
                              FrameLine(0, 0, 0, 100, 5, 4), FrameLine(0, 50, 100, 50, 7)};
  DrawPageFrame(dc, page, false, frame, kFrameColour);
  expectedDc.SelectPen(kFrameColour, 0, 1);
  expectedDc.DrawLine(10, 20, 210, 20);
  expectedDc.DrawLine(10, 120, 210, 120);
  EXPECT_TRUE(SameBits(image, expected));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (IsInk(image, x, y, kScreen)) ASSERT_EQ(image.pixel(x, y), dc.ColorTable[kFrameColour]);
}

TEST(PaperSheet, SizesByCodeAndOrientation) {
  EXPECT_DOUBLE_EQ(PaperSheet(3, 0)->width, 420);
  EXPECT_DOUBLE_EQ(PaperSheet(3, 0)->height, 297);
  EXPECT_DOUBLE_EQ(PaperSheet(4, 1)->width, 210);
  EXPECT_DOUBLE_EQ(PaperSheet(4, 1)->height, 297);
  EXPECT_FALSE(PaperSheet(5, 0));
  EXPECT_FALSE(PaperSheet(-1, 0));
}

// Frame files are read from the frame folder only, and only with their own
// magic.
struct FrameFiles : testing::Test {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("jorvak_frames_" + std::to_string(::getpid()));
  FrameFiles() { std::filesystem::create_directories(folder / "inner"); }
  ~FrameFiles() override { std::filesystem::remove_all(folder); }
  void Write(const std::filesystem::path& p, const std::string& head, int lines) {
    std::ofstream f(p, std::ios::binary);
    f.write(head.data(), std::streamsize(head.size()));
    for (int i = 0; i < lines; ++i) {
      // A line record: type 1, colour 0, line type 0, width 1, reserved
      // zeros, then x1 y1 x2 y2 and a zero.
      unsigned char rec[56] = {1, 0, 0, 1};
      const double reals[5] = {0, double(i), 10, double(i), 0};
      std::memcpy(rec + 16, reals, sizeof reals);
      f.write(reinterpret_cast<const char*>(rec), 56);
    }
  }
};

TEST_F(FrameFiles, OnlyFrameFilesInsideTheFolderAreRead) {
  Write(folder / "a.jvw", std::string("JORVAK WK1") + '\0', 2);
  Write(folder / "t.jvw", std::string("HVTITLE V7") + '\0', 2);
  Write(folder.parent_path() / "outside.jvw", std::string("JORVAK WK1") + '\0', 2);
  struct Case {
    const char* name;
    std::string file;
    std::size_t figures;
  } cases[] = {
      {"frame file", "a.jvw", 2},
      {"name case differs", "A.JVW", 2},
      {"title block of the sibling product", "t.jvw", 0},
      {"missing", "none.jvw", 0},
      {"outside the folder", "../outside.jvw", 0},
      {"no frame", "", 0},
  };
  for (const Case& c : cases) {
    jv::tgPage page;
    page.FrameFile = c.file;
    EXPECT_EQ(LoadPageFrame(folder, page).size(), c.figures) << c.name;
  }
  std::filesystem::remove(folder.parent_path() / "outside.jvw");
}

}  // namespace
