// The drawing window's cursors: each loads from its resource name at 32 x 32
// and points with the spot the user picks, which must lie on the drawn cross.
#include "core/window/program_cursors.h"

#include "app/resources/cursor_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <string>
#include <vector>

#include "qt_test_application.h"

namespace {

// The shell installs the pictures at start; these tests stand in for it.
const bool kPicturesInstalled = (jv::InstallCursorPictures(), true);

struct CursorCase {
  const char* name;
  int number;
};

const CursorCase kCursors[] = {
    {"NEXTCURSOR", 1},  {"PAGECURSOR", 2},      {"VERTICALCURSOR", 3}, {"CROSSCURSOR", 4},
    {"SIDECURSOR", 5},  {"ONCURSOR", 6},        {"CENTERCURSOR", 7},   {"ARCCENTERCURSOR", 8},
    {"POLECURSOR", 9},  {"ANSCURSOR", 12},      {"PAGEENVCURSOR", 13},
};

QImage Image(const QCursor& c) { return c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

class CursorTest : public testing::TestWithParam<CursorCase> {
 protected:
  void SetUp() override { TestApplication(); }
};

TEST_P(CursorTest, LoadsWithItsHotSpotOnTheCross) {
  const CursorCase& c = GetParam();
  const QCursor cursor = jv::LoadProgramCursor(c.name);
  ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
  EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
  const QImage img = Image(cursor);
  // The pixel under the hot spot and its neighbours along the cross are dark.
  for (QPoint p : {QPoint(15, 15), QPoint(10, 15), QPoint(15, 10)}) {
    const QRgb px = img.pixel(p);
    EXPECT_GT(qAlpha(px), 200) << p.x() << "," << p.y();
    EXPECT_LT(qGray(px), 100) << p.x() << "," << p.y();
  }
  // The same cursor by its screen number.
  EXPECT_EQ(Image(jv::ProgramCursor(c.number)), img);
}

INSTANTIATE_TEST_SUITE_P(Names, CursorTest, testing::ValuesIn(kCursors),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ProgramCursors, EachCursorLooksDifferent) {
  TestApplication();
  std::vector<QImage> seen;
  for (const CursorCase& c : kCursors) {
    const QImage img = Image(jv::LoadProgramCursor(c.name));
    for (const QImage& other : seen) {
      EXPECT_NE(img, other) << c.name;
    }
    seen.push_back(img);
  }
  EXPECT_EQ(jv::ProgramCursorRows().size(), std::size(kCursors));
}

TEST(ProgramCursors, FreeNumbersAndUnknownNamesGiveTheArrow) {
  TestApplication();
  EXPECT_EQ(jv::ProgramCursor(10).shape(), Qt::ArrowCursor);
  EXPECT_EQ(jv::ProgramCursor(11).shape(), Qt::ArrowCursor);
  EXPECT_EQ(jv::LoadProgramCursor("NOCURSOR").shape(), Qt::ArrowCursor);
  EXPECT_EQ(jv::LoadProgramCursor("").shape(), Qt::ArrowCursor);
}

}  // namespace
