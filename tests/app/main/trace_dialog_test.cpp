// The trace dialog through the program's own wiring: the menu item shows it
// modally, its buttons open an image and send the traced elements into the
// drawing window's drawing.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "commands/create/command_support.h"
#include "commands/create/trace_dlg.h"
#include "damaged_bytes.h"
#include "image_fixtures.h"
#include "main_window_fixture.h"
#include "platform/text/language_texts.h"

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
  for (const auto& image : {std::pair{std::string("rect.bmp"), BitmapBytes(120, 100, RectangleGrey)},
                            std::pair{std::string("rect.jpg"), GreyJpeg(120, 100, RectangleGrey)}}) {
    // Named copies: the lambda below cannot capture structured bindings under clang 14.
    const std::string& name = image.first;
    const auto& bytes = image.second;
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

// Send before any image was opened once closed the dialog having drawn
// nothing: it says there is nothing to trace and the dialog stays.
TEST_F(TraceDialogTest, SendWithoutAnImageSaysSoAndTheDialogStays) {
  WriteTestLanguage("(073A)T073A\r\n");
  ASSERT_TRUE(jv::ProgramTexts().LoadFile(Folder() + "Lang/Japanese.txt"));
  bool stayed = false;
  ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) {
    dlg.SendButton->click();
    stayed = dlg.isVisible();
  }));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ui_.beeps, 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T073A");
  EXPECT_TRUE(draw_->drawing.Elements.empty());
  EXPECT_FALSE(draw_->drawing.Modified);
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

// A picture of a name that is no UTF-8 (a bitmap named in CP932, 図面.bmp)
// was read by Qt under U+FFFD in place of its bytes and could not be
// opened; one named by a pipe hung the dialog, a folder or a device was
// "not readable". The picture opens by its bytes, the caption reads it;
// anything but a regular file is refused at once, naming what it is.
TEST_F(TraceDialogTest, APictureOpensByTheBytesOfItsNameAndOnlyFromARegularFile) {
  WriteTestLanguage("(03CC)T03CC\r\n(03CD)T03CD\r\n(03CE)T03CE\r\n");
  ASSERT_TRUE(jv::ProgramTexts().LoadFile(Folder() + "Lang/Japanese.txt"));
  const std::string zumen = "\x90\x7D\x96\xCA.bmp";
  ASSERT_EQ(::mkfifo((folder_ / "pipe.bmp").c_str(), 0600), 0);
  std::filesystem::create_directory(folder_ / "dir.bmp");
  std::filesystem::create_symlink("/dev/zero", folder_ / "zero.bmp");
  ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) {
    OpenIn(dlg, zumen, BitmapBytes(120, 100, RectangleGrey));
    EXPECT_EQ(dlg.SourceImage().size(), QSize(120, 100));
    EXPECT_EQ(dlg.windowTitle(), QString::fromStdString(Folder()) + QStringLiteral("図面.bmp"));
    EXPECT_TRUE(ui_.messages.empty());
    // Refused inside the file dialog, which stays open (and is cancelled).
    for (const auto& [name, text] : {std::pair{"pipe.bmp", "T03CD"}, {"dir.bmp", "T03CC"}, {"zero.bmp", "T03CE"}}) {
      ui_.notes.clear();
      ui_.fileNames.push_back(Folder() + name);
      dlg.OpenButton->click();
      EXPECT_TRUE(ui_.messages.empty()) << name;
      ASSERT_EQ(ui_.notes.size(), 1u) << name;
      EXPECT_EQ(ui_.notes[0], Folder() + name + " " + text);
      EXPECT_EQ(dlg.SourceImage().size(), QSize(120, 100)) << "the picture it had stays";
    }
  }));
}

// Files that hold fewer pixels than they declare, and pictures larger than
// the trace takes: each says so with the file's name (a picture too large
// with its size too), and the dialog keeps the picture it had.
TEST_F(TraceDialogTest, DamagedAndOversizedPicturesAreRefusedByName) {
  const std::string mono = MonochromeBitmap(200, 150);
  const std::string jpeg = GreyJpeg(120, 100, RectangleGrey);
  // Fourteen bytes taken out of the scan of a busy picture where it then
  // decodes out of step and ends with bytes to spare.
  std::string shortScan = GreyJpeg(120, 100, [](int x, int y) { return (x * 7 + y * 13) % 256; });
  shortScan.erase(4601, 14);
  const struct {
    const char* file;
    std::string bytes;
    const char* size;  // in the message, or null
  } cases[] = {
      {"cut.bmp", mono.substr(0, 65), nullptr},
      {"short.bmp", BitmapBytes(120, 100, RectangleGrey).substr(0, 20000), nullptr},
      {"early.jpg", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9", nullptr},
      {"short_scan.jpg", shortScan, nullptr},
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

// Pictures damaged in every way a disk or a cut copy can, from fixed seeds,
// each opened over an intact picture: it ends, and either opens at the
// size of its intact file or says, naming the file, that it cannot be read
// (or that it is too large), with the earlier picture kept.
std::string WithBitmapSize(std::string bmp, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    bmp[18 + i] = char((width >> (8 * i)) & 0xFF);
    bmp[22 + i] = char((height >> (8 * i)) & 0xFF);
  }
  return bmp;
}

TEST_F(TraceDialogTest, DamagedPicturesOpenWholeOrAreRefusedByName) {
  using damaged_bytes::Damage;
  // Ids written into the language so the messages show which was said.
  WriteTestLanguage("(0739)T0739\r\n(03A0)T03A0\r\n");
  ASSERT_TRUE(jv::ProgramTexts().LoadFile(Folder() + "Lang/Japanese.txt"));
  const auto stripes = [](int x, int y) { return (x / 7 + y / 5) % 3 == 0 ? 0 : 255; };
  const struct {
    const char* name;
    std::string bytes;
    QSize size;
    std::string (*sized)(std::string, uint32_t, uint32_t);  // the same file claiming another size
  } samples[] = {
      {"rgb24", BitmapBytes(90, 70, stripes), {90, 70}, WithBitmapSize},
      {"mono", MonochromeBitmap(200, 150), {200, 150}, WithBitmapSize},
      {"rgb", GreyJpeg(90, 70, stripes, 90), {90, 70},
       [](std::string j, uint32_t w, uint32_t h) { return WithFrameSize(std::move(j), int(w), int(h)); }},
      {"grey", JpegBytes(64, 48, 1, [&](int x, int y, uint8_t* p) { p[0] = uint8_t(stripes(x, y)); }), {64, 48},
       [](std::string j, uint32_t w, uint32_t h) { return WithFrameSize(std::move(j), int(w), int(h)); }},
  };
  const std::string base = BitmapBytes(120, 100, RectangleGrey);
  ASSERT_TRUE(RunTrace([&](TTraceDlg& dlg) {
    for (const auto& sample : samples) {
      const bool jpeg = sample.bytes[0] == char(0xFF);
      const std::string extension = jpeg ? ".jpg" : ".bmp";
      struct Variant {
        std::string name, bytes;
        // The message that must come ("" either of the two), or null when
        // opening whole is right too.
        const char* refusal;
      };
      std::vector<Variant> variants;
      uint32_t seed = 2166136261u;
      for (const char* c = sample.name; *c; ++c) seed = (seed ^ uint8_t(*c)) * 16777619u;
      for (int k = 0; k < 5; ++k) {
        const auto kind = static_cast<Damage>(k);
        // A cut loses pixels past the header either way.
        variants.push_back({damaged_bytes::NameOf(kind), damaged_bytes::Damaged(sample.bytes, kind, seed + k, false),
                            kind == Damage::Cut ? "T0739" : nullptr});
      }
      variants.push_back({"claims_larger", sample.sized(sample.bytes, 3000, 2000), "T0739"});
      // Too large for the trace, or for the bitmap reader before it.
      variants.push_back({"claims_huge", sample.sized(sample.bytes, 60000, 60000), jpeg ? "T03A0" : ""});
      for (const Variant& v : variants) {
        const std::string file = std::string(sample.name) + "_" + v.name + extension;
        SCOPED_TRACE(file);
        OpenIn(dlg, "base.bmp", base);
        ASSERT_EQ(dlg.SourceImage().size(), QSize(120, 100));
        ui_.messages.clear();
        OpenIn(dlg, file, v.bytes);
        EXPECT_TRUE(dlg.isVisible());
        if (ui_.messages.empty()) {
          EXPECT_FALSE(v.refusal) << "opened without a word";
          EXPECT_EQ(dlg.SourceImage().size(), sample.size);
          EXPECT_EQ(dlg.windowTitle().toStdString(), Folder() + file);
          continue;
        }
        ASSERT_EQ(ui_.messages.size(), 1u);
        const std::string& text = ui_.messages[0].text;
        EXPECT_NE(text.find(Folder() + file), std::string::npos) << text;
        if (v.refusal && *v.refusal) {
          EXPECT_EQ(text.rfind(v.refusal, 0), 0u) << text;
        } else {
          EXPECT_TRUE(text.rfind("T0739", 0) == 0 || text.rfind("T03A0", 0) == 0) << text;
        }
        EXPECT_EQ(dlg.SourceImage().size(), QSize(120, 100));
        EXPECT_EQ(dlg.windowTitle().toStdString(), Folder() + "base.bmp");
      }
    }
  }));
}

}  // namespace
