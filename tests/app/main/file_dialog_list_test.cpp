// The file list of File > Open, the program's own dialog with the drawing
// preview, run by the program's services: the program's kinds of file are
// named by their language texts whatever the letter case of their
// extension, other files keep the system's words, and the size, kind and
// date columns are wide enough for everything they show.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/qt_ui_services.h"
#include "import/panel/cad_file_dialogs.h"
#include "main_window_fixture.h"
#include "platform/text/cp932.h"

namespace {

// The kinds' texts, long as a translation may make them.
const std::map<std::string, const char*> kKinds = {
    {"plan.jv1", "ジョルヴァク図面ファイル"}, {"PLAN2.JV1", "ジョルヴァク図面ファイル"},
    {"a.qx7", "QX7図面ファイル（旧形式）"},   {"b.dxf", "DXF図面ファイル（交換形式）"},
    {"BIG.DXF", "DXF図面ファイル（交換形式）"}, {"c.jww", "JWW図面ファイル（交換形式）"},
    {"d.dwg", "DWG図面ファイル（交換形式）"}, {"e.nc", "NCプログラムファイル"},
    {"f.jvs", "ジョルヴァクシンボルファイル"}, {"g.JVW", "ジョルヴァク図枠ファイル"},
    {"h.qx4", "QX4図面ファイル（旧形式）"},   {"i.hs7", "HS7シンボルファイル（旧形式）"},
    {"j.hvs", "HVSシンボルファイル（旧形式）"},
};
constexpr std::pair<const char*, int> kKindIds[] = {
    {"ジョルヴァク図面ファイル", 0x03C1},     {"QX7図面ファイル（旧形式）", 0x03C2},
    {"QX4図面ファイル（旧形式）", 0x03C3},    {"DXF図面ファイル（交換形式）", 0x03C4},
    {"JWW図面ファイル（交換形式）", 0x03C5}, {"DWG図面ファイル（交換形式）", 0x03C6},
    {"ジョルヴァクシンボルファイル", 0x03C7}, {"HS7シンボルファイル（旧形式）", 0x03C8},
    {"HVSシンボルファイル（旧形式）", 0x03C9}, {"ジョルヴァク図枠ファイル", 0x03CA},
    {"NCプログラムファイル", 0x03CB},
};

class FileDialogList : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Dates and sizes as a Japanese desktop words them.
    locale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  }
  void TearDown() override {
    QLocale::setDefault(locale_);
    MainWindowTest::TearDown();
  }
  QLocale locale_;
};

TEST_F(FileDialogList, NamesTheProgramsKindsAndShowsEveryColumnWhole) {
  std::string extra;
  for (const auto& [text, id] : kKindIds) {
    char head[16];
    std::snprintf(head, sizeof head, "(%04X)", id);
    extra += head + jv::Cp932FromUtf8(text).value_or("") + "\r\n";
  }
  WriteTestLanguage(extra);
  CreateForms();
  main_->show();
  const std::filesystem::path files = folder_ / "files";
  std::filesystem::create_directories(files);
  for (const auto& entry : kKinds) WriteFile("files/" + entry.first, "x");
  WriteFile("files/note.txt", "x");
  // Tens of megabytes, without writing them.
  std::filesystem::resize_file(files / "BIG.DXF", 32'000'000);
  main_->OpenDialogFolder = files.string();
  jv::QtUiServices services;
  services.PreviewDialog = NewCADFileDialog;
  jv::ScopedUi scope(services);

  std::map<std::string, QString> kinds;
  QString noteKind;
  std::string cut;
  int listWidth = 0, viewWidth = 0;
  bool looked = false;
  std::function<void()> look = [&] {
    auto* d = dynamic_cast<TCADOpenDialog*>(QApplication::activeModalWidget());
    auto* model = d ? d->findChild<QFileSystemModel*>() : nullptr;
    if (!model || model->rowCount(model->index(QString::fromStdString(files.string()))) < int(kKinds.size()) + 1) {
      QTimer::singleShot(10, look);
      return;
    }
    // Sizes and dates come in from the reader's thread; the columns follow.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QApplication::processEvents();
    auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_TRUE(view->isVisible()) << "the list shows its details";
    const QAbstractItemModel* shown = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < shown->rowCount(root); ++row) {
      const std::string name = shown->index(row, 0, root).data().toString().toStdString();
      kinds[name] = shown->index(row, 2, root).data().toString();
      for (int column = 1; column <= 3; ++column) {
        const QModelIndex cell = shown->index(row, column, root);
        if (view->sizeHintForIndex(cell).width() > view->header()->sectionSize(column))
          cut += name + " column " + std::to_string(column) + ": " + cell.data().toString().toStdString() + "\n";
      }
    }
    // Shown whole, not scrolled out of sight.
    listWidth = view->header()->length();
    viewWidth = view->viewport()->width();
    looked = true;
    d->reject();
  };
  QTimer::singleShot(0, look);
  main_->AcFileOpen->trigger();
  ASSERT_TRUE(looked);
  for (const auto& [name, kind] : kKinds) EXPECT_EQ(kinds[name], QString::fromUtf8(kind)) << name;
  EXPECT_FALSE(kinds["note.txt"].isEmpty()) << "other files keep the system's words";
  EXPECT_NE(kinds["note.txt"], QString::fromUtf8("ジョルヴァク図面ファイル"));
  EXPECT_EQ(cut, "") << "shown cut short";
  EXPECT_LE(listWidth, viewWidth) << "every column lies within the list";
}

}  // namespace

namespace {

// Under a default locale whose decimal mark is a comma (the English texts
// on a German desktop) the sizes show their numbers as every number of the
// program, with ".", and without a group separator that would read as one.
TEST_F(FileDialogList, SizesUnderACommaLocaleKeepThePoint) {
  WriteTestLanguage();
  CreateForms();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  main_->show();
  const std::filesystem::path files = folder_ / "files";
  std::filesystem::create_directories(files);
  WriteFile("files/small.txt", std::string(1000, 'x'));
  WriteFile("files/BIG.DXF", "x");
  std::filesystem::resize_file(files / "BIG.DXF", 32'000'000);
  main_->OpenDialogFolder = files.string();
  jv::QtUiServices services;
  services.PreviewDialog = NewCADFileDialog;
  jv::ScopedUi scope(services);

  std::map<std::string, QString> sizes;
  std::function<void()> look = [&] {
    auto* d = dynamic_cast<TCADOpenDialog*>(QApplication::activeModalWidget());
    auto* model = d ? d->findChild<QFileSystemModel*>() : nullptr;
    if (!model || model->rowCount(model->index(QString::fromStdString(files.string()))) < 2) {
      QTimer::singleShot(10, look);
      return;
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QApplication::processEvents();
    auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    const QAbstractItemModel* shown = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < shown->rowCount(root); ++row)
      sizes[shown->index(row, 0, root).data().toString().toStdString()] = shown->index(row, 1, root).data().toString();
    d->reject();
  };
  QTimer::singleShot(0, look);
  main_->AcFileOpen->trigger();
  EXPECT_TRUE(sizes["BIG.DXF"].startsWith(QLatin1String("30.52 "))) << sizes["BIG.DXF"].toStdString();
  EXPECT_TRUE(sizes["small.txt"].startsWith(QLatin1String("1000 "))) << sizes["small.txt"].toStdString();
}

}  // namespace
