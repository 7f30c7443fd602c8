// The program's busy cursor and clipboard through its real services.
#include "app/controls/qt_ui_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include "qt_test_application.h"

namespace jv {
namespace {

TEST(QtUiServices, BusyCursorNestsAndEnds) {
  TestApplication();
  QtUiServices ui;
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  ui.SetBusy(true);
  ui.SetBusy(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.SetBusy(false);
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  ui.SetBusy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUiServices, ClipboardKeepsEachTypesBytes) {
  TestApplication();
  QtUiServices ui;
  const std::string bytes("0\nSECTION\n\0\xff", 12);
  ui.SetClipboard({{"application/x-jorvak-test", bytes}, {"text/plain", bytes}});
  EXPECT_EQ(ui.ClipboardData("application/x-jorvak-test"), bytes);
  EXPECT_EQ(ui.ClipboardData("text/plain"), bytes);
  EXPECT_EQ(ui.ClipboardData("application/x-other"), std::nullopt);
  QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
  EXPECT_EQ(ui.ClipboardData("application/x-jorvak-test"), std::nullopt);
  EXPECT_EQ(ui.ClipboardData("text/plain"), "plain");
}

// The box that waits for another program: it goes by itself once what it
// waits for came, and its Cancel stops the wait.
TEST(QtUiServices, WaitingBoxClosesByItselfOrAtCancel) {
  TestApplication();
  QtUiServices ui;
  for (const bool userCancels : {false, true}) {
    int asked = 0;
    bool boxSeen = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      boxSeen = true;
      if (userCancels) box->button(QMessageBox::Cancel)->click();
    });
    user.start(20);
    const bool done = ui.WaitWithBox("waiting", [&] { return ++asked > 5 && !userCancels; });
    EXPECT_TRUE(boxSeen) << userCancels;
    EXPECT_EQ(done, !userCancels);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is gone";
  }
}

// The pipe filters of the language files as Qt's file dialog reads them:
// patterns apart by spaces, and each name showing them once.
TEST(QtUiServices, FiltersFromPipes) {
  const struct {
    const char* pipes;
    const char* qt;
  } rows[] = {
      {"Drawings|*.jv1|All|*.*", "Drawings (*.jv1);;All (*.*)"},
      {"Symbol file (*.jvs)|*.jvs", "Symbol file (*.jvs)"},
      {"Drawings (*.jv1;*.qx7)|*.jv1;*.qx7|NC(*.nc)|*.nc", "Drawings (*.jv1 *.qx7);;NC (*.nc)"},
      {"EMF|*.emf", "EMF (*.emf)"},
  };
  for (const auto& r : rows) EXPECT_EQ(QtFilterFromPipes(r.pipes), r.qt) << r.pipes;
}

}  // namespace
}  // namespace jv
