// The program's busy cursor and clipboard through its real services.
#include "app/controls/qt_ui_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/text/cp932.h"
#include "platform/ui/recording_ui_services.h"
#include "platform/ui/ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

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

// A program folder unpacked with its name in CP932 bytes: Qt cannot open
// its SYMBOL and DXF folders by their text, and its dialogs started in the
// folder holding it, so that Enter saved beside the program folder. Every
// file dialog starts in the folder itself and gives its answer in the
// folder's bytes.
TEST(QtUiServices, FileDialogsStartInAFolderNamedInCp932) {
  TestApplication();
  TempFolder root("jv_dialog_folder");
  const std::filesystem::path program = root.Path() / "\x8B\x4C\x8D\x86";  // 記号
  std::filesystem::create_directories(program / "SYMBOL");
  std::filesystem::create_directories(program / "DXF");
  test::WriteBytes(program / "SYMBOL" / "bolt.jvs", {1});
  QtUiServices services;
  ScopedUi scope(services);
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    const std::filesystem::path folder = program / (save ? "DXF" : "SYMBOL");
    const std::string name = save ? "Page0.DXF" : "bolt.jvs";
    QString shown;
    bool listed = false;
    // The dialog takes the name; a box it shows for a name it refuses is
    // closed, and so is the dialog then, unanswered.
    bool answered = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) return box->reject();
      auto* d = qobject_cast<QFileDialog*>(modal);
      if (!d) return;
      if (answered) return d->reject();
      answered = true;
      shown = d->directory().absolutePath();
      listed = d->directory().exists(QStringLiteral("bolt.jvs"));
      d->selectFile(QString::fromStdString(name));
      QMetaObject::invokeMethod(d, [d] { static_cast<QDialog*>(d)->accept(); }, Qt::QueuedConnection);
    });
    user.start(10);
    FileDialogRequest request;
    request.folder = folder.string();
    if (save) request.fileName = name;
    const auto chosen = save ? Ui().SaveFileName(request) : Ui().OpenFileName(request);
    EXPECT_EQ(chosen, (folder / name).string());
    EXPECT_EQ(listed, !save) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(save ? QStringLiteral("/DXF") : QStringLiteral("/SYMBOL"))) << shown.toStdString();
    // What stood in for the folder is gone with the dialog.
    EXPECT_FALSE(QDir(shown).exists()) << shown.toStdString();
  }
  EXPECT_TRUE(std::filesystem::exists(program / "SYMBOL" / "bolt.jvs"));
}

// The font dialog's size is read as every number field: a size an input
// method commits in full width was dropped without a word, and OK took the
// size before it. Refused now with the fields' reason; in half width taken.
TEST(QtUiServices, FontSizeCommittedInFullWidthIsRefusedAloud) {
  TestApplication();
  RecordingUiServices recorded;
  ScopedUi scope(recorded);
  QtUiServices services;
  struct Row {
    const char* committed;
    double size;       // chosen at OK
    const char* said;  // quoted in the refusal, "" for none
  };
  for (const Row& row : {Row{"８０", 12, "８０"}, Row{"80", 80, ""}, Row{"5000", 12, "5000"}}) {
    recorded.messages.clear();
    recorded.notes.clear();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      user.stop();
      // The size is the field with a validator; the family and style have none.
      for (QLineEdit* edit : d->findChildren<QLineEdit*>()) {
        if (!edit->validator()) continue;
        edit->setFocus();
        edit->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(row.committed));
        QApplication::sendEvent(edit, &commit);
      }
      QMetaObject::invokeMethod(d, [d] { d->accept(); }, Qt::QueuedConnection);
    });
    user.start(10);
    const auto chosen = services.ChooseFont({"IPAGothic", 12, false, false});
    ASSERT_TRUE(chosen) << row.committed;
    EXPECT_EQ(chosen->pointSize, row.size) << row.committed;
    std::vector<std::string> said = recorded.notes;
    for (const auto& m : recorded.messages) said.push_back(m.text);
    if (!*row.said) {
      EXPECT_TRUE(said.empty()) << row.committed;
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << row.committed;
    EXPECT_NE(said[0].find("'" + Cp932FromUtf8Replacing(row.said) + "'"), std::string::npos) << said[0];
  }
}

}  // namespace
}  // namespace jv
