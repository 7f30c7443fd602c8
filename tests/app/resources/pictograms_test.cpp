// Every button and image slot of the main window must show a picture of its
// own: a missing or unreadable SVG, a file name that does not follow its
// button, or one picture copied over another would leave a blank or a
// misleading button.
#include "app/resources/pictograms.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QToolButton>
#include <map>
#include <string>
#include <vector>

#include "app/main/command_buttons.h"
#include "qt_test_application.h"

namespace {

// Pixels that are not transparent: a picture that renders to nothing fails.
int InkedPixels(const QPixmap& pm) {
  const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 40;
  return n;
}

QImage Picture(const std::string& owner, int image) {
  return jv::PictogramPixmap(owner, image, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The owners that show one of several images, with the image indices the
// window gives them.
struct SlotCase {
  const char* owner;
  int first, last;
};

const SlotCase kSlots[] = {
    {"LineTypeButton", 0, 5},          // line types 0-5; 6 is drawn by the pen code
    {"DotButton", 0, 2},               // widths 1-3 show images 0-2
    {"ColorButton", 0, 16},            // automatic colour, then colours 0-15
    {"ArrowButton", 0, 7},             // none ... triangle
    {"DimRoundButton", 23, 27},        // 0 to 4 decimals
    {"TextSlantButton", 7, 8},         // released, pressed
    {"AutoPointCancelButton", 8, 9},   // released, pressed
    {"LayerNextShowButton", 15, 16},   // released, pressed
    {"CopySwitchButton", 20, 21},      // released, pressed
    {"DimCenterButton", 21, 22},       // released, pressed
    {"LayerTab", 0, 1},                // hidden, visible
};

class ImageSlotTest : public testing::TestWithParam<SlotCase> {
 protected:
  void SetUp() override { TestApplication(); }
};

TEST_P(ImageSlotTest, EveryImageIsDrawnAndDiffersFromTheOthers) {
  const SlotCase& c = GetParam();
  std::vector<QImage> seen;
  for (int image = c.first; image <= c.last; ++image) {
    const QImage pic = Picture(c.owner, image);
    ASSERT_FALSE(pic.isNull()) << c.owner << " image " << image;
    EXPECT_GT(InkedPixels(QPixmap::fromImage(pic)), 12) << c.owner << " image " << image;
    for (const QImage& other : seen) {
      EXPECT_NE(pic, other) << c.owner << " image " << image << " repeats";
    }
    seen.push_back(pic);
  }
  // Indices outside the owner's images have no picture.
  EXPECT_TRUE(jv::PictogramPath(c.owner, c.first - 1).isEmpty());
  EXPECT_TRUE(jv::PictogramPath(c.owner, c.last + 1).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Owners, ImageSlotTest, testing::ValuesIn(kSlots),
                         [](const auto& i) { return std::string(i.param.owner); });

// The buttons of the tool bars, the key bar, the CAM page and the NC tool
// bar that are not in the command tables.
const char* const kOtherButtons[] = {
    "DrawOpenButton", "DrawSaveButton", "DrawSaveAsButton", "PropButton", "PrintButton", "ConfigButton",
    "BoxZoomButton", "FitButton", "BackButton", "ForwardButton", "UndoButton", "RedoButton", "ClipCutButton",
    "ClipCopyButton", "ClipPasteButton", "SpoideButton", "TextSizeButton", "VertPointButton", "CrossPointButton",
    "SidePointButton", "PolePointButton", "CenterPointButton", "OnPointButton", "LayerAllShowlButton",
    "LayerAllNotShowButton", "BackLayerColorButton", "OriginButton", "GridSwitchButton", "CommDlgButton",
    "RepeatButton", "CyclelButton", "ToLeftButton", "ToRightButton", "MillLineInButton", "MillArcInButton",
    "MillArcInOutButton", "ProcDelButton", "MillStopButton", "FinePathButton", "OilButton", "NcNewButton",
    "NcOpenButton", "NcSaveButton", "NcSaveAsButton", "SeqnNoButton", "NcFindButton", "NcNextButton",
    "NcReplaceButton", "NcUndoButton", "NcRedoButton", "HomeButton", "NcM00Button", "NcM01Button",
    "NcSingleButton", "NcRunButton", "NcPauseButton", "NcStopButton", "LoButton", "MidButton", "HiButton",
    // the two pictures of the machining parameter panel
    "DrillImage", "MillImage",
};

TEST(Pictograms, EveryCommandButtonHasAPictureOfItsOwn) {
  TestApplication();
  std::vector<std::string> names;
  for (const CommandButtonRow& row : DrawingCommandButtons()) names.push_back(row.name);
  for (const CommandButtonRow& row : MachiningButtons()) names.push_back(row.name);
  for (const char* n : kOtherButtons) names.push_back(n);
  // Identical pictures are allowed only where two buttons do the same thing.
  const std::map<std::string, std::string> kSameAs = {{"NcUndoButton", "UndoButton"},
                                                      {"NcRedoButton", "RedoButton"}};
  std::map<std::string, QImage> pictures;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(jv::PictogramPath(name).isEmpty());
    EXPECT_GT(InkedPixels(jv::PictogramPixmap(name, 0, 24)), 12);
    EXPECT_FALSE(jv::ButtonIcon(name).isNull());
    EXPECT_TRUE(jv::PictogramPath(name, 1).isEmpty()) << "one picture only";
    pictures[name] = Picture(name, 0);
  }
  for (auto a = pictures.begin(); a != pictures.end(); ++a) {
    for (auto b = std::next(a); b != pictures.end(); ++b) {
      auto same = kSameAs.find(b->first);
      const bool allowed = (same != kSameAs.end() && same->second == a->first) ||
                           ((same = kSameAs.find(a->first)) != kSameAs.end() && same->second == b->first);
      if (!allowed) {
        EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " look alike";
      }
    }
  }
}

TEST(Pictograms, TwoStateButtonsShowTheirPressedPicture) {
  TestApplication();
  for (const jv::ImageOwner& o : jv::ImageOwners()) {
    if (o.pressed < 0) continue;
    SCOPED_TRACE(o.name);
    const QIcon icon = jv::ButtonIcon(o.name);
    const QImage off = icon.pixmap(24, QIcon::Normal, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage on = icon.pixmap(24, QIcon::Normal, QIcon::On).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(off, Picture(o.name, o.initial));
    EXPECT_EQ(on, Picture(o.name, o.pressed));
  }
}

// Icons are drawn when a size is asked for: at twice the size on doubled
// screens, and greyed by the style for a disabled button.
TEST(Pictograms, IconsDrawAtTheAskedScaleAndGreyWhenDisabled) {
  TestApplication();
  const QIcon icon = jv::ButtonIcon("CopySwitchButton");
  const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0, QIcon::Normal, QIcon::Off);
  EXPECT_EQ(sharp.size(), QSize(48, 48));
  EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
  const QImage normal = icon.pixmap(24, QIcon::Normal, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage disabled = icon.pixmap(24, QIcon::Disabled, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(disabled.isNull());
  EXPECT_NE(disabled, normal);
  EXPECT_EQ(icon.actualSize(QSize(24, 24)), normal.size());
}

// Menu items show the image they give their button.
struct MenuCase {
  const char* item;
  const char* owner;
  int image;  // -1: no picture
};

const MenuCase kMenus[] = {
    {"LineTypeItem1", "LineTypeButton", 0}, {"LineTypeItem6", "LineTypeButton", 5},
    {"DotItem1", "DotButton", 0},           {"DotItem3", "DotButton", 2},
    {"ColorItem", "ColorButton", 0},        {"ColorItem0", "ColorButton", 1},
    {"ColorItemA", "ColorButton", 11},      {"ColorItemF", "ColorButton", 16},
    {"ArrowItem0", "ArrowButton", 0},       {"ArrowItem7", "ArrowButton", 7},
    {"DimRoundItem0", "DimRoundButton", 23}, {"MenuItem2", "DimRoundButton", 24},
    {"MenuItem5", "DimRoundButton", 27},
};

class MenuImageTest : public testing::TestWithParam<MenuCase> {
 protected:
  void SetUp() override { TestApplication(); }
};

TEST_P(MenuImageTest, ItemShowsItsImage) {
  const MenuCase& c = GetParam();
  const QIcon icon = jv::ButtonIcon(c.item);
  if (c.image < 0) {
    EXPECT_TRUE(icon.isNull());
    return;
  }
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32), Picture(c.owner, c.image));
}

INSTANTIATE_TEST_SUITE_P(Items, MenuImageTest, testing::ValuesIn(kMenus),
                         [](const auto& i) { return std::string(i.param.item); });

// The auxiliary line's picture is drawn at run time: icons made before it
// is set show it once it is; slots with picture files cannot be replaced.
TEST(Pictograms, RuntimePictureReachesIconsMadeBefore) {
  TestApplication();
  const QIcon item = jv::ButtonIcon("LineTypeItem7");
  QToolButton b;
  b.setObjectName(QStringLiteral("LineTypeButton"));
  jv::ShowImage(&b, 6);
  EXPECT_FALSE(item.isNull());
  QImage picture(24, 16, QImage::Format_ARGB32);
  picture.fill(qRgba(0, 0, 0, 0));
  for (int x = 0; x < 23; ++x) picture.setPixel(x, 7, qRgb(0, 128, 0));
  jv::SetRuntimePicture("LineTypeButton", 6, picture);
  for (const QIcon& icon : {item, b.icon()}) {
    const QImage shown = icon.pixmap(QSize(24, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, picture);
  }
  const QImage before = jv::PictogramIcon("LineTypeButton", 5).pixmap(24).toImage();
  jv::SetRuntimePicture("LineTypeButton", 5, picture);
  EXPECT_EQ(jv::PictogramIcon("LineTypeButton", 5).pixmap(24).toImage(), before);
  EXPECT_TRUE(jv::PictogramIcon("LineTypeButton", 7).isNull());
}

TEST(Pictograms, ShowImageSwitchesThePictureAndKeepsTheIndex) {
  TestApplication();
  QToolButton b;
  b.setObjectName(QStringLiteral("ColorButton"));
  jv::ShowImage(&b, 16);
  EXPECT_EQ(b.property("imageIndex").toInt(), 16);
  EXPECT_EQ(b.icon().pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32), Picture("ColorButton", 16));
}

TEST(Pictograms, UnknownOwnersAndImagesHaveNoPicture) {
  TestApplication();
  EXPECT_TRUE(jv::PictogramPath("NoSuchButton").isEmpty());
  EXPECT_TRUE(jv::PictogramPath("Line00Button", 1).isEmpty());
  EXPECT_TRUE(jv::PictogramPath("LineTypeButton", 6).isEmpty());
  EXPECT_TRUE(jv::PictogramPixmap("NoSuchButton", 0, 24).isNull());
  EXPECT_TRUE(jv::ButtonIcon("").isNull());
}

// The large panel pictures keep their proportions.
TEST(Pictograms, PanelPicturesKeepTheirShape) {
  TestApplication();
  for (const char* name : {"DrillImage", "MillImage"}) {
    const QPixmap pm = jv::PictogramPixmap(name, 0, 128);
    EXPECT_EQ(pm.size(), QSize(128, 96)) << name;
  }
}

}  // namespace
