// A modal window that a widget test meets without working it is closed and
// fails that test, where its loop would have held the test program until
// the runner killed it.
#include <QDialog>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "qt_test_application.h"

namespace {

struct BlockingRow {
  const char* name;
  std::function<void()> run;  // returns once its window is closed
  const char* said;           // in the failure
};
void PrintTo(const BlockingRow& r, std::ostream* os) { *os << r.name; }

class ModalWatchdogTest : public testing::TestWithParam<BlockingRow> {
 protected:
  void SetUp() override {
    TestApplication();
    dog_ = jv_test::ModalWatchdog::Of(qApp);
    ASSERT_NE(dog_, nullptr) << "the test application has no watchdog";
    dog_->SetPatience(200);
  }
  void TearDown() override {
    if (dog_) dog_->SetPatience(jv_test::ModalWatchdog::kPatienceMs);
  }
  jv_test::ModalWatchdog* dog_ = nullptr;
};

TEST_P(ModalWatchdogTest, ClosesTheWindowAndFailsTheTest) {
  const int before = dog_->Closed();
  EXPECT_NONFATAL_FAILURE(GetParam().run(), GetParam().said);
  EXPECT_EQ(dog_->Closed(), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ModalWatchdogTest,
    testing::Values(
        BlockingRow{"message_box",
                    [] {
                      QMessageBox box(QMessageBox::Warning, QStringLiteral("Jorvak"), QStringLiteral("disk full"),
                                      QMessageBox::Ok);
                      box.exec();
                    },
                    "saying 'disk full'"},
        // a question whose every button goes on: closing must not press one
        BlockingRow{"question_without_escape",
                    [] {
                      QMessageBox box(QMessageBox::Question, QStringLiteral("Jorvak"), QStringLiteral("save?"),
                                      QMessageBox::Yes | QMessageBox::No);
                      box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
                      box.exec();
                    },
                    "saying 'save?'"},
        BlockingRow{"dialog",
                    [] {
                      QDialog dialog;
                      dialog.setObjectName(QStringLiteral("ConfigDlg"));
                      dialog.exec();
                    },
                    "QDialog 'ConfigDlg'"},
        BlockingRow{"popup_menu",
                    [] {
                      QMenu menu;
                      menu.setObjectName(QStringLiteral("PopupMenu1"));
                      menu.addAction(QStringLiteral("End"));
                      menu.exec(QPoint(10, 10));
                    },
                    "QMenu 'PopupMenu1'"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
