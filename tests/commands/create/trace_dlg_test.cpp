// The trace dialog's contour image: level, binarising, hollowing, the view
// buttons, and opening files that cannot be read.
#include "commands/create/trace_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "platform/text/language_texts.h"
#include "image_fixtures.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

namespace {

using namespace image_fixtures;

// Builds a picture from a function of x and y. The function should return 0 to 255, since the cast
// to uint8_t wraps larger values.
QImage GreyImage(int w, int h, const std::function<int(int, int)>& grey) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // scanLine() gives the start of each row, which is needed because QImage pads rows to a
      // multiple of four bytes: 10 pixels take 30 bytes but occupy 32.
      uint8_t* p = image.scanLine(y) + 3 * x;
      p[0] = p[1] = p[2] = uint8_t(grey(x, y));
    }
  }
  return image;
}

int Grey(const QImage& image, int x, int y) { return TTraceDlg::PixelGrey(image, x, y); }

class TraceDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    // Qt needs an application object before any widget is created, so this comes ahead of the
    // dialog.
    TestApplication();
    saved_ = jv::ProgramTexts().Lines();
    // The texts are in place before the dialog is built, because it takes its title from them.
    jv::ProgramTexts().SetLines({"(0023)Trace", "(0300)Caption", "(0738)Too small", "(0739)Cannot read"});
    dlg_ = std::make_unique<TTraceDlg>();
  }
  void TearDown() override {
    // The dialog goes first, while the texts and the recording services it was built with are
    // still there.
    dlg_.reset();
    jv::ProgramTexts().SetLines(saved_);
  }
  // Opens the file through the dialog's open button.
  void Open(const std::string& name, const std::string& bytes) {
    temp_.Write(name, bytes);
    // Queues the name that the file request will return. File and name must both be ready before
    // the click, which runs the whole opening before it returns.
    ui_.fileNames.push_back(temp_.File(name));
    dlg_->OpenButton->click();
  }
  void OpenBitmap(int w, int h, const std::function<int(int, int)>& grey) {
    // The counter gives each bitmap of a test its own file name.
    Open("image" + std::to_string(++opened_) + ".bmp", BitmapBytes(w, h, grey));
  }

  jv::RecordingUiServices ui_;
  // Declared after ui_ because it refers to it; members are destroyed in reverse, so it also goes
  // first.
  jv::ScopedUi scope_{ui_};
  TempFolder temp_{"jv_trace_dlg"};
  std::vector<std::string> saved_;
  std::unique_ptr<TTraceDlg> dlg_;
  int opened_ = 0;
};

TEST_F(TraceDlgTest, StartsWithItsCaptionsAndDesignValues) {
  EXPECT_EQ(dlg_->objectName(), "TraceDlg");
  EXPECT_EQ(dlg_->windowTitle(), "Trace");
  EXPECT_EQ(dlg_->RzSpinner->value(), 130);
  // The track bar counts in tens, so 13 matches the level 130.
  EXPECT_EQ(dlg_->RzTrackBar1->value(), 13);
  EXPECT_TRUE(dlg_->ContButton->isChecked());
  EXPECT_EQ(dlg_->CloseButton->text(), "Close");
  // The status bar's panels in their order and widths.
  const std::pair<QWidget*, int> panels[] = {{dlg_->OpenButton, 80},   {dlg_->RzSpinner, 70},  {dlg_->RzTrackBar1, 200},
                                             {dlg_->RasterButton, 60}, {dlg_->ContButton, 60}, {dlg_->LineButton, 60},
                                             {dlg_->SendButton, 80},   {dlg_->RzAnimator, 40}, {dlg_->CloseButton, 60}};
  // Widths and positions are settled by the layout once the dialog is shown, so they are read
  // after this.
  dlg_->show();
  // Starting at -1 lets the first panel sit at x = 0 and still pass the strictly rising check.
  int x = -1;
  for (auto [w, width] : panels) {
    EXPECT_EQ(w->width(), width) << w->objectName().toStdString();
    EXPECT_GT(w->x(), x) << w->objectName().toStdString();
    x = w->x();
  }
}

TEST_F(TraceDlgTest, AutomaticLevelStaysOffTheEnds) {
  QImage white = GreyImage(8, 8, [](int, int) { return 255; });
  QImage black = GreyImage(8, 8, [](int, int) { return 0; });
  QImage mixed = GreyImage(8, 8, [](int x, int) { return x < 4 ? 0 : 201; });
  // Level 0 asks for an automatic level, which is kept off both ends: 253 for all white and 2 for
  // all black. Half the pixels at 0 and half at 201 give 100.5, cut to 100. Any other level, such
  // as 130, comes back as given.
  EXPECT_EQ(TTraceDlg::BoundaryLevel(0, white), 253);
  EXPECT_EQ(TTraceDlg::BoundaryLevel(0, black), 2);
  EXPECT_EQ(TTraceDlg::BoundaryLevel(0, mixed), 100);
  EXPECT_EQ(TTraceDlg::BoundaryLevel(130, mixed), 130);

  // Through the dialog: an all-black image at level 0 is black below the
  // level (all interior, as the image's edges count as their own
  // neighbours), not white.
  dlg_->RzSpinner->setValue(0);
  OpenBitmap(10, 10, [](int, int) { return 0; });
  EXPECT_EQ(Grey(dlg_->ContourImage(), 0, 0), 223);
  EXPECT_EQ(Grey(dlg_->ContourImage(), 5, 5), 223);
}

TEST_F(TraceDlgTest, PixelAtTheLevelIsWhiteAndTheTrackBarSetsTheLevel) {
  // A single dark pixel makes the effect of the level readable at one position.
  OpenBitmap(10, 10, [](int x, int y) { return x == 5 && y == 5 ? 70 : 255; });
  EXPECT_EQ(Grey(dlg_->ContourImage(), 5, 5), 0) << "70 is below 130";
  // Position 7 sets the spinner to 70 and the contour is remade at once. Black means strictly
  // below the level, so the pixel at 70 turns white, and at 71 it is black again.
  dlg_->RzTrackBar1->setValue(7);
  EXPECT_EQ(dlg_->RzSpinner->value(), 70);
  EXPECT_EQ(Grey(dlg_->ContourImage(), 5, 5), 255) << "remade at 70: a pixel at the level is white";
  dlg_->RzSpinner->setValue(71);
  EXPECT_EQ(Grey(dlg_->ContourImage(), 5, 5), 0);
}

TEST_F(TraceDlgTest, ContourModeGrowsAPixelAndLineModeKeepsThinStrokes) {
  OpenBitmap(10, 10, [](int x, int y) { return x == 3 && y == 3 ? 0 : 255; });
  // This is a reference to the dialog's own image, so it is used up before the next bitmap is
  // opened.
  const QImage& c = dlg_->ContourImage();
  // Contour mode widens a dark pixel by one to the right and one down, so (3, 3) becomes a block
  // of two by two and (2, 2) stays white.
  for (auto [x, y] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}}) EXPECT_EQ(Grey(c, x, y), 0) << x << "," << y;
  EXPECT_EQ(Grey(c, 5, 3), 255);
  EXPECT_EQ(Grey(c, 2, 2), 255);

  // A stroke two pixels wide: solid in line mode, hollowed in contour mode.
  OpenBitmap(12, 12, [](int x, int) { return x == 5 || x == 6 ? 0 : 255; });
  dlg_->LineButton->click();
  for (int y = 0; y < 12; ++y) {
    EXPECT_EQ(Grey(dlg_->ContourImage(), 5, y), 0);
    EXPECT_EQ(Grey(dlg_->ContourImage(), 6, y), 0);
    EXPECT_EQ(Grey(dlg_->ContourImage(), 7, y), 255);
  }
  // The mode change remakes the image from the same source. Columns 5 and 6 grow to 5 to 7, and
  // the middle one, with dark neighbours all round, becomes interior grey 223.
  dlg_->ContButton->click();
  EXPECT_EQ(Grey(dlg_->ContourImage(), 6, 5), 223) << "three wide: the middle is interior";
  EXPECT_EQ(Grey(dlg_->ContourImage(), 7, 5), 0);
}

TEST_F(TraceDlgTest, TooSmallImageShowsTheMessageAndMakesNoContour) {
  // A width of 3 is refused although the height is 8. The source picture is kept all the same; it
  // is the contour that isn't made.
  OpenBitmap(3, 8, [](int, int) { return 0; });
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Too small");
  EXPECT_EQ(ui_.messages[0].caption, "Caption");
  EXPECT_TRUE(dlg_->ContourImage().isNull());
  EXPECT_EQ(dlg_->SourceImage().size(), QSize(3, 8));
}

TEST_F(TraceDlgTest, ShowingPutsContourDownWithoutRemaking) {
  // The stroke is one pixel wide so that the modes differ: contour mode would widen it to two.
  // That is what lets the last comparison tell a kept line image from a remade one.
  OpenBitmap(12, 12, [](int x, int) { return x == 5 ? 0 : 255; });
  dlg_->LineButton->click();
  const QImage lineImage = dlg_->ContourImage();
  dlg_->show();
  dlg_->RasterButton->click();
  EXPECT_TRUE(dlg_->OriginalView->isVisible());
  EXPECT_FALSE(dlg_->VectorView->isVisible());
  dlg_->hide();
  dlg_->show();
  // Showing the dialog again resets the button and the visible view, but leaves the contour image
  // alone.
  EXPECT_TRUE(dlg_->ContButton->isChecked());
  EXPECT_TRUE(dlg_->VectorView->isVisible());
  EXPECT_FALSE(dlg_->OriginalView->isVisible());
  EXPECT_EQ(dlg_->ContourImage(), lineImage) << "the line-mode image until the next change";
}

TEST_F(TraceDlgTest, UnreadableFilesKeepTheEarlierImage) {
  OpenBitmap(10, 10, [](int x, int y) { return x == 5 && y == 5 ? 0 : 255; });
  // Copies, so they keep the old pixels even if the dialog replaces its images.
  const QImage source = dlg_->SourceImage(), contour = dlg_->ContourImage();
  const QString caption = dlg_->windowTitle();
  const std::string jpeg = GreyJpeg(120, 100, RectangleGrey);
  // Three ways to fail: picture data that breaks off halfway, a file that isn't a picture, and a
  // header announcing 100000 by 100000 pixels with none behind it.
  const std::pair<const char*, std::string> files[] = {
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
      {"notes.bmp", "not a picture"},
      {"huge.bmp", BitmapHead(100000, 100000)},
  };
  for (const auto& [name, bytes] : files) {
    // Cleared for each file, so that exactly one message is expected every time.
    ui_.messages.clear();
    Open(name, bytes);
    ASSERT_EQ(ui_.messages.size(), 1u) << name;
    EXPECT_EQ(ui_.messages[0].text, "Cannot read\r\n" + temp_.File(name));
    EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Stop);
    EXPECT_EQ(dlg_->SourceImage(), source) << name;
    EXPECT_EQ(dlg_->ContourImage(), contour) << name;
    EXPECT_EQ(dlg_->windowTitle(), caption) << name;
  }
}

TEST_F(TraceDlgTest, SendKeepsTheAnimationRunningWithTheButtonsOff) {
  OpenBitmap(120, 100, RectangleGrey);
  int ticks = 0;
  bool sawRunning = false, sawEnabled = false;
  QTimer watch;
  // With interval 0 the timer fires whenever events are processed. The click below blocks until
  // the trace is over, so ticks can be counted only if the trace itself lets events run.
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    ++ticks;
    sawRunning = sawRunning || dlg_->RzAnimator->Running();
    // The result is kept across ticks, so either button being enabled at a single tick is enough
    // to fail the test.
    sawEnabled = sawEnabled || dlg_->SendButton->isEnabled() || dlg_->CloseButton->isEnabled();
  });
  watch.start();
  dlg_->SendButton->click();
  // Stopped before the checks, so that what they read covers just the time of the click.
  watch.stop();
  EXPECT_GT(ticks, 0) << "events ran during the trace";
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(sawEnabled);
  // Once the trace is over, the animation has stopped and sending is possible again.
  EXPECT_FALSE(dlg_->RzAnimator->Running());
  EXPECT_TRUE(dlg_->SendButton->isEnabled());
}

TEST_F(TraceDlgTest, SendWithoutACaptionOnlyBeeps) {
  // An empty window title is what stops the sending here; the result is one beep.
  dlg_->setWindowTitle(QString());
  dlg_->SendButton->click();
  EXPECT_EQ(ui_.beeps, 1);
}

TEST_F(TraceDlgTest, CancelledOpenChangesNothing) {
  // No file name was queued, so the request comes back as cancelled. It is still recorded, which
  // lets the test read its filter.
  dlg_->OpenButton->click();
  ASSERT_EQ(ui_.fileRequests.size(), 1u);
  EXPECT_NE(ui_.fileRequests[0].filter.find("|*.bmp;*.jpg|"), std::string::npos);
  EXPECT_TRUE(dlg_->SourceImage().isNull());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(dlg_->windowTitle(), "Trace");
}

}  // namespace
