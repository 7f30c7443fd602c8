#include "app/controls/input_query.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "platform/text/language_texts.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"

namespace jv {
namespace {

QApplication& App() { return TestApplication(); }

TEST(InputQueryNear, BottomRightCursorKeepsBoxTenPixelsInside) {
  App();
  const QRect screen(0, 0, 1024, 768);
  std::unique_ptr<QDialog> dlg(BuildInputQueryDialog("c", "p", "v", QPoint(1023, 767), screen));
  const QRect r = dlg->frameGeometry().isValid() ? QRect(dlg->pos(), dlg->size()) : QRect();
  EXPECT_EQ(r.right() + 1, 1024 - 10);
  EXPECT_EQ(r.bottom() + 1, 768 - 10);
}

TEST(InputQueryNear, OpensAtTheCursorWhenThereIsRoom) {
  App();
  std::unique_ptr<QDialog> dlg(BuildInputQueryDialog("c", "p", "v", QPoint(100, 50), QRect(0, 0, 1024, 768)));
  EXPECT_EQ(dlg->pos(), QPoint(100, 50));
  EXPECT_EQ(InputQueryPosition(QPoint(1000, 10), QSize(100, 40), QRect(0, 0, 1024, 768)), QPoint(914, 10));
}

// Presses a button of the modal box once it is up, after typing into it.
void AnswerLater(const char* button, const QString& typed) {
  QTimer::singleShot(0, [button, typed] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QLineEdit*>("ValueEdit")->setText(typed);
    dlg->findChild<QPushButton*>(button)->click();
  });
}

TEST(InputQueryNear, CancelLeavesTheValue) {
  App();
  std::string value = "12.5";
  AnswerLater("CancelButton", "99");
  EXPECT_FALSE(RunInputQueryNear("c", "p", value));
  EXPECT_EQ(value, "12.5");
}

TEST(InputQueryNear, OkStoresCp932Text) {
  App();
  std::string value = "old";
  AnswerLater("OkButton", QString::fromUtf8("図面"));
  EXPECT_TRUE(RunInputQueryNear("c", "p", value));
  EXPECT_EQ(value, "\x90\x7D\x96\xCA");
}

// A layer name (or any queried text) with a character Shift-JIS lacks: it
// becomes "?" as it comes into the box, which the status bar says, and OK
// takes the name shown, where it once beeped alone.
TEST(InputQueryNear, ACharacterShiftJisLacksBecomesAQuestionMark) {
  App();
  RecordingUiServices ui;
  ScopedUi scope(ui);
  ProgramTexts().SetLines({"(040E)Made ?: "});
  std::string value = "old";
  // Each showing of the box is answered: the first with the name and OK;
  // one shown again (a refusal) with Cancel.
  QTimer answers;
  int shown = 0;
  QObject::connect(&answers, &QTimer::timeout, [&shown, &answers] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    if (shown++ > 0) {
      answers.stop();
      dlg->findChild<QPushButton*>("CancelButton")->click();
      return;
    }
    auto* edit = dlg->findChild<QLineEdit*>("ValueEdit");
    edit->setText(QString::fromUtf8("caf\u00e9"));
    EXPECT_EQ(edit->text(), QStringLiteral("caf?"));
    dlg->findChild<QPushButton*>("OkButton")->click();
  });
  answers.start(0);
  EXPECT_TRUE(RunInputQueryNear("c", "p", value));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(value, "caf?");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.notes, std::vector<std::string>{"Made ?: 1"});
  EXPECT_EQ(ui.beeps, 0);
  ProgramTexts().SetLines({});
}

TEST(InputQueryNear, GoesThroughTheServices) {
  RecordingUiServices ui;
  ScopedUi scope(ui);
  std::string value = "5";
  ui.inputs.push_back(std::nullopt);
  EXPECT_FALSE(InputQueryNear("c", "p", value));
  EXPECT_EQ(value, "5");
  ui.inputs.push_back(std::string("7"));
  EXPECT_TRUE(InputQueryNear("c", "p", value));
  EXPECT_EQ(value, "7");
}

}  // namespace
}  // namespace jv
