// The file history of the File menu: each entry shows its file's name as it
// is ('&' included), a long path shortened in its middle to fit the screen
// with the whole path as its tip, and opens the whole path; names differing
// only in letter case are two files and two entries.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QToolTip>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "long_paths.h"
#include "main_window_fixture.h"
#include "one_line_drawing.h"

namespace {

class FileHistoryTest : public MainWindowTest {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  jv::Drawing& D() { return DrawForm->drawing; }
  QAction* Entry(int n) { return main_->findChild<QAction*>(QStringLiteral("MRUItem%1").arg(n)); }
};

struct EntryRow {
  const char* name;
  const char* file;  // under the test's folder, or "" for the long path
  size_t longBytes;  // the long path's length
  // The end of what the entry shows; a long path shows its start too and
  // is shortened in its middle.
  const char* shownEnd;
  bool shortened;
};

void PrintTo(const EntryRow& r, std::ostream* os) { *os << r.name; }

class HistoryEntry : public FileHistoryTest, public testing::WithParamInterface<EntryRow> {};

TEST_P(HistoryEntry, ShowsTheNameAsItIsAndOpensTheWholePath) {
  const EntryRow& r = GetParam();
  CreateAndShowForms();
  const std::string file = *r.file ? Path(r.file) : LongPath(folder_.string(), r.longBytes, ".jv1");
  WriteOneLineDrawing(file, 33);
  main_->AddFileHistory(file);
  QAction* entry = Entry(1);
  ASSERT_NE(entry, nullptr);
  const QString path = QString::fromStdString(file);
  EXPECT_EQ(entry->toolTip().remove(QLatin1Char('\n')), path) << "the whole path is the tip";
  EXPECT_TRUE(main_->FileMenuItem->toolTipsVisible());

  // What the menu shows: the entry's text with its key marks taken out.
  const QString shown = entry->iconText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("1 /"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QString::fromUtf8(r.shownEnd))) << shown.toStdString();
  if (r.shortened) {
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1 ") + path.left(12))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << "shortened in the middle";
  }
  // The menu, and the tip of the entry under the mouse, fit the screen.
  QMenu* menu = main_->FileMenuItem;
  const int screenWidth = main_->screen()->availableGeometry().width();
  menu->popup(QPoint(0, 0));
  QApplication::processEvents();
  EXPECT_LT(menu->width(), screenWidth);
  const QPoint over = menu->actionGeometry(entry).center();
  QHelpEvent help(QEvent::ToolTip, over, menu->mapToGlobal(over));
  QApplication::sendEvent(menu, &help);
  QApplication::processEvents();
  const QLabel* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) tip = qobject_cast<const QLabel*>(w);
  ASSERT_NE(tip, nullptr) << "the entry has a tip";
  EXPECT_EQ(tip->text(), entry->toolTip());
  EXPECT_LE(tip->width(), screenWidth);
  QToolTip::hideText();
  menu->close();

  entry->trigger();
  EXPECT_EQ(D().FileName, file);
  ASSERT_EQ(D().Elements.size(), 1u);
  EXPECT_DOUBLE_EQ(D().Elements[0].R(2), 33);
}

const EntryRow kEntries[] = {
    {"ampersand_in_the_name", "A&B.jv1", 0, "/A&B.jv1", false},
    {"ampersands_in_a_japanese_name", "図面&&一覧 & 部品.jv1", 0, "/図面&&一覧 & 部品.jv1", false},
    {"three_hundred_bytes", "", 300, "zz.jv1", true},
    {"a_thousand_bytes", "", 1000, "zz.jv1", true},
};

INSTANTIATE_TEST_SUITE_P(FileHistory, HistoryEntry, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<EntryRow>& info) { return std::string(info.param.name); });

// Plan.jv1 and plan.jv1 are two drawings here: each keeps its entry, which
// opens its own drawing, also after a restart.
TEST_F(FileHistoryTest, NamesDifferingOnlyInCaseAreTwoEntries) {
  CreateAndShowForms();
  WriteOneLineDrawing(Path("Plan.jv1"), 11);
  WriteOneLineDrawing(Path("plan.jv1"), 22);
  main_->OpenDrawingFile(Path("Plan.jv1"));
  main_->OpenDrawingFile(Path("plan.jv1"));
  const std::vector<std::string> both{Path("plan.jv1"), Path("Plan.jv1")};
  EXPECT_EQ(main_->FileHistory, both);
  DestroyForms();
  CreateAndShowForms();
  EXPECT_EQ(main_->FileHistory, both);
  // The second entry, each time the other file, moves to the top.
  for (const auto& [file, length] : {std::pair{Path("Plan.jv1"), 11.0}, std::pair{Path("plan.jv1"), 22.0}}) {
    ASSERT_NE(Entry(2), nullptr);
    Entry(2)->trigger();
    EXPECT_EQ(D().FileName, file);
    ASSERT_EQ(D().Elements.size(), 1u);
    EXPECT_DOUBLE_EQ(D().Elements[0].R(2), length);
  }
}

}  // namespace

namespace {

// Another program on the folder ended while this one ran and wrote its own
// history: at this program's end, its files go in front of that history,
// newest first, within nine, instead of replacing it.
struct MergeRow {
  const char* name;
  std::vector<std::string> atStart;  // the history when this program started
  std::vector<std::string> added;    // added here, in order
  std::vector<std::string> other;    // written meanwhile by the other program
  std::vector<std::string> written;  // the history at this program's end
};

class HistoryAtTheEnd : public FileHistoryTest, public testing::WithParamInterface<MergeRow> {};

std::string Section(const std::vector<std::string>& files) {
  std::string s = "[FileHistory]\r\n";
  for (size_t i = 0; i < files.size(); ++i) s += "File" + std::to_string(i + 1) + "=" + files[i] + "\r\n";
  return s;
}

TEST_P(HistoryAtTheEnd, PutsThisProgramsFilesInFrontOfTheOthers) {
  const MergeRow& r = GetParam();
  WriteTestLanguage();
  WriteFile("Jorvak.ini", Section(r.atStart));
  CreateForms();
  for (const std::string& f : r.added) main_->AddFileHistory(f);
  WriteFile("Jorvak.ini", Section(r.other));
  DestroyForms();
  CreateForms();
  EXPECT_EQ(main_->FileHistory, r.written);
}

const MergeRow kMerges[] = {
    {"nothing_else_happened", {"/s.jv1"}, {"/a.jv1", "/b.jv1"}, {"/s.jv1"}, {"/b.jv1", "/a.jv1", "/s.jv1"}},
    {"the_other_added_one", {"/s.jv1"}, {"/a.jv1", "/b.jv1"}, {"/c.jv1", "/s.jv1"},
     {"/b.jv1", "/a.jv1", "/c.jv1", "/s.jv1"}},
    {"a_file_of_both_stands_where_this_program_put_it", {}, {"/a.jv1", "/b.jv1"}, {"/a.jv1", "/c.jv1"},
     {"/b.jv1", "/a.jv1", "/c.jv1"}},
    {"nothing_added_here_keeps_the_others", {"/s.jv1"}, {}, {"/c.jv1", "/s.jv1"}, {"/c.jv1", "/s.jv1"}},
    {"within_nine", {}, {"/a.jv1", "/b.jv1", "/c.jv1"},
     {"/1.jv1", "/2.jv1", "/3.jv1", "/4.jv1", "/5.jv1", "/6.jv1", "/7.jv1", "/8.jv1", "/9.jv1"},
     {"/c.jv1", "/b.jv1", "/a.jv1", "/1.jv1", "/2.jv1", "/3.jv1", "/4.jv1", "/5.jv1", "/6.jv1"}},
};
INSTANTIATE_TEST_SUITE_P(History, HistoryAtTheEnd, testing::ValuesIn(kMerges),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
