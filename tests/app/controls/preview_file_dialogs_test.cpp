/*
 * Tests the text preview in the file dialogs and the wheel callbacks of a panel. The preview is
 * checked twice: FilePreviewBytes against a table of file contents, then the open dialog, where
 * the test emits currentChanged itself in place of a user's selection and reads the decoded text.
 * The wheel test sends events to the panel and takes the event's accepted flag as the sign that a
 * handler dealt with it.
 */
#include "app/controls/preview_file_dialogs.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QWheelEvent>

#include "app/controls/wheel_panel.h"
#include "qt_test_application.h"
#include "temp_folder.h"

namespace {

struct PreviewCase {
  const char* name;
  std::string content;  // written to "f.txt" unless empty
  const char* select;   // name selected in the folder
  std::string expected;
};

class PreviewBytesTest : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewBytesTest, ShowsTheBeginningOfTheFile) {
  TempFolder dir("jv_prev");
  if (!GetParam().content.empty()) dir.Write("f.txt", GetParam().content);
  // Made for each case, so that `select` alone decides whether a file, a folder or a missing name
  // is asked for.
  std::filesystem::create_directories(dir.Path() / "sub");
  EXPECT_EQ(FilePreviewBytes(dir.File(GetParam().select)), GetParam().expected);
}

// The string with a zero inside needs its length of 7: without it the constructor would stop at
// the zero and the case would test a plain "abc". In the case after it the zero is byte 1025, just
// past the 1024 that are read.
const PreviewCase kPreview[] = {
    {"short_file_whole", "G0 X1\r\nM30\r\n", "f.txt", "G0 X1\r\nM30\r\n"},
    {"long_file_first_1024_bytes", std::string(5000, 'a'), "f.txt", std::string(1024, 'a')},
    {"zero_byte_ends_the_text", std::string("abc\0def", 7), "f.txt", "abc"},
    {"zero_after_1024_bytes_is_not_read", std::string(1024, 'b') + std::string(1, '\0'), "f.txt",
     std::string(1024, 'b')},
    {"folder_shows_nothing", "x", "sub", ""},
    {"missing_name_shows_nothing", "x", "none.txt", ""},
};
INSTANTIATE_TEST_SUITE_P(Preview, PreviewBytesTest, testing::ValuesIn(kPreview),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PreviewDialog, SelectionFillsThePreviewUntilTheDialogCloses) {
  TestApplication();
  TempFolder dir("jv_prevdlg");
  // Ten bytes for five characters, so the text matches further down only if the preview decodes
  // them as CP932.
  dir.Write("a.pas", "\x83\x58\x83\x4E\x83\x8A\x83\x76\x83\x67");  // スクリプト in CP932
  THvOpenDialog d;
  d.setDirectory(QString::fromStdString(dir.Path().string()));
  // Taken before show(), as the height to which the preview's extra room is compared; the check
  // allows one pixel less.
  const int before = d.sizeHint().height();
  d.show();
  ASSERT_NE(d.PreviewText(), nullptr);
  EXPECT_TRUE(d.PreviewText()->isReadOnly());
  EXPECT_GE(d.height(), before + THvOpenDialog::kExtraHeight - 1);
  EXPECT_TRUE(d.PreviewText()->toPlainText().isEmpty());
  emit d.currentChanged(QString::fromStdString(dir.File("a.pas")));
  EXPECT_EQ(d.PreviewText()->toPlainText(), QStringLiteral("スクリプト"));
  // Selecting a folder must clear the text of the file selected before.
  emit d.currentChanged(QString::fromStdString(dir.Path().string()));
  EXPECT_TRUE(d.PreviewText()->toPlainText().isEmpty());
  d.reject();
  // PreviewText() gives nullptr once the dialog is closed, so callers must be ready for null.
  EXPECT_EQ(d.PreviewText(), nullptr);
}

TEST(PreviewDialog, SaveDialogAsksForANameToSave) {
  TestApplication();
  THvSaveDialog d;
  EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
}

TEST(WheelPanel, WheelGoesToItsHandlerOnly) {
  TestApplication();
  TPanelEx2 panel;
  // An own device: the default one would outlive the test application.
  const QPointingDevice mouse(QStringLiteral("test wheel"), 2, QInputDevice::DeviceType::Mouse,
                              QPointingDevice::PointerType::Generic, QInputDevice::Capability::Scroll, 1, 3);
  auto wheel = [&](int delta) {
    // The delta goes in as the angle, where 120 is one notch of a common wheel; the pixel delta
    // stays empty. Shift is held so that the handler can be seen to receive the modifiers.
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ShiftModifier,
                  Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &mouse);
    QCoreApplication::sendEvent(&panel, &e);
    return e.isAccepted();
  };
  int downUp = 0;
  panel.OnMouseWheelDown = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool& h) { ++downUp, h = true; };
  // Both directions share one counter, so a zero further down rules out either of them.
  panel.OnMouseWheelUp = panel.OnMouseWheelDown;
  // Without a wheel handler the event is not handled and goes on.
  EXPECT_FALSE(wheel(-120));
  int seenDelta = 0;
  Qt::KeyboardModifiers seenShift;
  panel.OnMouseWheel = [&](QObject* sender, Qt::KeyboardModifiers shift, int delta, QPoint, bool& handled) {
    EXPECT_EQ(sender, &panel);
    seenShift = shift;
    seenDelta = delta;
    // One handler gives both outcomes: 120 is accepted, while -120 is refused and so tests that a
    // refusal does not go on to OnMouseWheelDown.
    handled = delta > 0;
  };
  EXPECT_TRUE(wheel(120));
  EXPECT_EQ(seenDelta, 120);
  EXPECT_EQ(seenShift, Qt::ShiftModifier);
  EXPECT_FALSE(wheel(-120));
  EXPECT_EQ(downUp, 0);  // no fall-back to the down/up notifications
  // Called directly, the down handler does run and its `h` becomes the result. This raises downUp,
  // so it must come after the check for zero.
  EXPECT_TRUE(panel.DoMouseWheelDown(Qt::NoModifier, QPoint()));
  panel.OnMouseWheelUp = nullptr;
  // With its handler removed the call reports the wheel as not handled.
  EXPECT_FALSE(panel.DoMouseWheelUp(Qt::NoModifier, QPoint()));
}

}  // namespace
