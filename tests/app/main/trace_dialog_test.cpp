// The trace dialog through the program's own wiring: the menu item shows it
// modally, its buttons open an image and send the traced elements into the
// drawing window's drawing.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "commands/create/command_support.h"
#include "commands/create/trace_dlg.h"
#include "image_fixtures.h"
#include "main_window_fixture.h"

namespace {

using namespace image_fixtures;

class TraceDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    CreateAndShowForms();
    trace_ = new TTraceDlg;  // after the drawing window, as the program makes it
    draw_->drawing.Modified = false;
  }
  void TearDown() override {
    delete trace_;
    MainWindowTest::TearDown();
  }
  // Chooses the menu item; `work` runs once the dialog is up. True when
  // the dialog was shown.
  bool RunTrace(const std::function<void(TTraceDlg&)>& work) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = dynamic_cast<TTraceDlg*>(QApplication::activeModalWidget());
      if (!dlg) return;
      shown = true;
      work(*dlg);
      if (dlg->isVisible()) dlg->CloseButton->click();
    });
    main_->findChild<QAction*>("TraceItem")->trigger();
    return shown;
  }
  void OpenIn(TTraceDlg& dlg, const std::string& name, const std::string& bytes) {
    WriteFile(name, bytes);
    ui_.fileNames.push_back(Folder() + name);
    dlg.OpenButton->click();
  }

  TTraceDlg* trace_ = nullptr;
};

void ExpectRectangleLines(const jv::Drawing& d) {
  const double want[4][4] = {{3, 8, 9, 8}, {9, 8, 9, 3}, {9, 3, 3, 3}, {3, 3, 3, 8}};
  ASSERT_EQ(d.Elements.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const jv::tgDrawBase& e = d.Elements[i];
    EXPECT_EQ(e.Type, jv::kLine);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(e.R(k), want[i][k], 1e-9) << "line " << i;
    EXPECT_EQ(e.Color, jv::LineColour());
    EXPECT_EQ(e.LineType, 0);
    EXPECT_EQ(e.LineWidth, 1);
    EXPECT_EQ(e.Page, d.CurrentPage);
    EXPECT_EQ(e.Layer, d.CurrentLayer);
    EXPECT_NE(e.OnScreen, 0) << "the window was redrawn";
  }
}

TEST_F(TraceDialogTest, SendTracesTheOpenedImageIntoTheDrawing) {
  const size_t undo = draw_->drawing.UndoList.size();
  for (const auto& [name, bytes] : {std::pair{std::string("rect.bmp"), BitmapBytes(120, 100, RectangleGrey)},
                                    std::pair{std::string("rect.jpg"), GreyJpeg(120, 100, RectangleGrey)}}) {
    draw_->drawing.Elements.clear();
    draw_->drawing.Modified = false;
    bool closedBySend = false;
    ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) {
      OpenIn(dlg, name, bytes);
      EXPECT_EQ(dlg.windowTitle().toStdString(), Folder() + name);
      dlg.SendButton->click();
      closedBySend = !dlg.isVisible();
    }));
    EXPECT_TRUE(closedBySend) << name;
    ExpectRectangleLines(draw_->drawing);
    EXPECT_TRUE(draw_->drawing.Modified) << name;
    EXPECT_EQ(draw_->drawing.UndoList.size(), undo) << name << ": no undo records";
    EXPECT_TRUE(ui_.messages.empty()) << name;
  }
}

TEST_F(TraceDialogTest, CloseSendsNothingAndTheNextShowingKeepsTheImage) {
  ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) { OpenIn(dlg, "rect.bmp", BitmapBytes(120, 100, RectangleGrey)); }));
  EXPECT_TRUE(draw_->drawing.Elements.empty());
  EXPECT_FALSE(draw_->drawing.Modified);
  ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) {
    EXPECT_EQ(dlg.SourceImage().size(), QSize(120, 100));
    EXPECT_TRUE(dlg.ContButton->isChecked());
    EXPECT_TRUE(dlg.VectorView->isVisible());
  }));
}

TEST_F(TraceDialogTest, UnreadableFileShowsTheErrorAndTheDialogStaysOpen) {
  bool stayed = false;
  ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) {
    OpenIn(dlg, "rect.bmp", BitmapBytes(120, 100, RectangleGrey));
    const std::string jpeg = GreyJpeg(120, 100, RectangleGrey);
    OpenIn(dlg, "cut.jpg", jpeg.substr(0, jpeg.size() - 40));
    stayed = dlg.isVisible();
    EXPECT_EQ(dlg.SourceImage().size(), QSize(120, 100));
    dlg.SendButton->click();  // still the earlier image
  }));
  EXPECT_TRUE(stayed);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find(Folder() + "cut.jpg"), std::string::npos);
  EXPECT_EQ(draw_->drawing.Elements.size(), 4u);
}

// Files that hold fewer pixels than they declare, and pictures larger than
// the trace takes: each says so with the file's name (a picture too large
// with its size too), and the dialog keeps the picture it had.
TEST_F(TraceDialogTest, DamagedAndOversizedPicturesAreRefusedByName) {
  const std::string mono = MonochromeBitmap(200, 150);
  const std::string jpeg = GreyJpeg(120, 100, RectangleGrey);
  const struct {
    const char* file;
    std::string bytes;
    const char* size;  // in the message, or null
  } cases[] = {
      {"cut.bmp", mono.substr(0, 65), nullptr},
      {"short.bmp", BitmapBytes(120, 100, RectangleGrey).substr(0, 20000), nullptr},
      {"early.jpg", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9", nullptr},
      {"claims4000.jpg", WithFrameSize(jpeg, 4000, 4000), nullptr},
      {"huge.jpg", WithFrameSize(jpeg, 10000, 10000), "10000 x 10000"},
      {"huge.bmp", BitmapHead(8000, 6000), "8000 x 6000"},
  };
  ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) {
    OpenIn(dlg, "rect.bmp", BitmapBytes(120, 100, RectangleGrey));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.file);
      ui_.messages.clear();
      OpenIn(dlg, c.file, c.bytes);
      ASSERT_EQ(ui_.messages.size(), 1u);
      const std::string& text = ui_.messages[0].text;
      EXPECT_NE(text.find(Folder() + c.file), std::string::npos) << text;
      if (c.size)
        EXPECT_NE(text.find(c.size), std::string::npos) << text;
      else
        EXPECT_EQ(text.find(" x "), std::string::npos) << text;
      EXPECT_EQ(dlg.SourceImage().size(), QSize(120, 100));
      EXPECT_EQ(dlg.windowTitle().toStdString(), Folder() + "rect.bmp");
      EXPECT_TRUE(dlg.isVisible());
    }
  }));
}

}  // namespace
