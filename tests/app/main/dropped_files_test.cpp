// Files dropped on the main window open by the whole of their names, as a
// second start and File > Open take them, however long the names and in
// whatever folders; a name longer than any path of the system is refused
// with a message naming the file, and the files dropped with it still open.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/main/second_start.h"
#include "core/model/pages_layers.h"
#include "long_paths.h"
#include "main_window_fixture.h"
#include "one_line_drawing.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"

namespace {

struct DropRow {
  const char* name;
  size_t pathBytes;
  const char* extension;
  bool opens;  // else it is refused with a message
};

void PrintTo(const DropRow& r, std::ostream* os) { *os << r.name; }

// Drops the data on the main window and waits until its files have opened.
void DropOn(TMainForm* main, const QMimeData& data) {
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Straight to the window's handler: Qt's drop routing needs a drag.
  static_cast<QObject*>(main)->event(&drop);
  QElapsedTimer t;
  t.start();
  while (main->HandedFilesWaiting() > 0 && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class DroppedFile : public MainWindowTest, public testing::WithParamInterface<DropRow> {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  jv::Drawing& D() { return DrawForm->drawing; }
  void Drop(const std::vector<std::string>& files) {
    QList<QUrl> urls;
    for (const std::string& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
    QMimeData data;
    data.setUrls(urls);
    DropOn(main_, data);
  }
};

TEST_P(DroppedFile, OpensByItsWholeNameOrSaysWhyNot) {
  const DropRow& r = GetParam();
  CreateAndShowForms();
  const std::string file = LongPath(folder_.string(), r.pathBytes, r.extension);
  ASSERT_EQ(file.size(), r.pathBytes);
  if (r.opens) {
    if (std::string(r.extension) == ".dxf") {
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      std::ofstream(file, std::ios::binary)
          << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n33\n 21\n0\n  0\nENDSEC\n  0\nEOF\n";
    } else {
      WriteOneLineDrawing(file, 33, Path("short.jv1"));
    }
  }
  WriteOneLineDrawing(Path("after.jv1"), 44);
  const int beeps = ui_.beeps;

  const std::string kept = D().FileName;
  Drop({file});
  if (r.opens) {
    EXPECT_EQ(D().FileName, jv::DrawingNameFor(file)) << "the drawing of the whole name";
    ASSERT_EQ(D().Elements.size(), 1u);
    EXPECT_DOUBLE_EQ(D().Elements[0].R(2), 33);
    EXPECT_TRUE(ui_.messages.empty());
  } else {
    EXPECT_EQ(D().FileName, kept) << "nothing opens";
    ASSERT_EQ(ui_.messages.size(), 1u);
    const std::string name = std::filesystem::path(file).filename().string();
    EXPECT_EQ(ui_.messages[0].text, jv::Cp932FromUtf8(name).value_or("") + "\nT03C0");
    EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Stop);
  }
  EXPECT_EQ(ui_.beeps, beeps) << "said, not beeped";

  // Dropped with another file, it keeps its turn and the other opens after.
  Drop({file, Path("after.jv1")});
  EXPECT_EQ(D().FileName, Path("after.jv1"));
  const std::vector<std::string> history =
      r.opens ? std::vector<std::string>{Path("after.jv1"), file} : std::vector<std::string>{Path("after.jv1")};
  EXPECT_EQ(main_->FileHistory, history);
}

const DropRow kDrops[] = {
    {"past_254_characters", 300, ".jv1", true},
    {"a_thousand_bytes", 1000, ".jv1", true},
    {"a_thousand_bytes_of_dxf", 1000, ".dxf", true},
    {"the_longest_path_the_system_opens", jv::kHandedNameMax, ".jv1", true},
    {"longer_than_any_path", jv::kHandedNameMax + 1, ".jv1", false},
};

INSTANTIATE_TEST_SUITE_P(Drops, DroppedFile, testing::ValuesIn(kDrops),
                         [](const testing::TestParamInfo<DropRow>& info) { return std::string(info.param.name); });

// A file manager gives a dropped name as the percent-encoded bytes of its
// path. A name that is no UTF-8 (図面.jv1 in CP932, pièce.dxf in Latin-1)
// came through QUrl's toLocalFile with U+FFFD in place of its bytes: it
// could not be opened, or a save wrote a file of that spelling beside it.
TEST_F(MainWindowTest, DroppedNamesThatAreNoUtf8OpenByTheirBytes) {
  CreateAndShowForms();
  const std::string zumen = Folder() + "\x90\x7D\x96\xCA.jv1";
  const std::string piece = Folder() + "pi\xE8" "ce.dxf";
  WriteOneLineDrawing(zumen, 33);
  WriteFile("pi\xE8" "ce.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n44\n 21\n0\n"
                             "  0\nENDSEC\n  0\nEOF\n");
  for (const std::string& file : {zumen, piece}) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 "file://" + QByteArray::fromStdString(file).toPercentEncoding("/") + "\r\n");
    DropOn(main_, data);
    EXPECT_TRUE(ui_.messages.empty()) << file;
    EXPECT_EQ(DrawForm->drawing.FileName, jv::DrawingNameFor(file));
    EXPECT_EQ(main_->FileHistory.front(), file);
    ASSERT_EQ(DrawForm->drawing.Elements.size(), 1u) << file;
  }
  // The drawing of the DXF is saved beside it under the same bytes.
  main_->AcFileSave->trigger();
  EXPECT_TRUE(std::filesystem::is_regular_file(Folder() + "pi\xE8" "ce.jv1"));
  EXPECT_TRUE(ui_.messages.empty());
}

// A dropped name of no regular file is refused at once, the box naming
// what it is: a named pipe held the window for ever, a link to /dev/zero
// was read until memory ran out. The files dropped with it still open.
TEST_F(MainWindowTest, DroppedNamesOfNoRegularFileAreRefusedNamingWhatTheyAre) {
  CreateAndShowForms();
  WriteTestLanguage("(03CC)T03CC\r\n(03CD)T03CD\r\n(03CE)T03CE\r\n");
  ASSERT_TRUE(jv::ProgramTexts().LoadFile(Folder() + "Lang/Japanese.txt"));
  ASSERT_EQ(::mkfifo((folder_ / "pipe.jv1").c_str(), 0600), 0);
  std::filesystem::create_directory(folder_ / "dir.dxf");
  std::filesystem::create_symlink("/dev/zero", folder_ / "zero.dxf");
  WriteOneLineDrawing(Folder() + "after.jv1", 44);
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"pipe.jv1", "T03CD"}, {"dir.dxf", "T03CC"}, {"zero.dxf", "T03CE"}};
  QList<QUrl> urls;
  for (const auto& [name, text] : refused) urls << QUrl::fromLocalFile(QString::fromStdString(Folder() + name));
  urls << QUrl::fromLocalFile(QString::fromStdString(Folder() + "after.jv1"));
  QMimeData data;
  data.setUrls(urls);
  DropOn(main_, data);
  ASSERT_EQ(ui_.messages.size(), refused.size());
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(ui_.messages[i].text, Folder() + refused[i].first + "\n" + refused[i].second);
    EXPECT_EQ(ui_.messages[i].icon, jv::MessageIcon::Stop);
  }
  EXPECT_EQ(DrawForm->drawing.FileName, Folder() + "after.jv1");
  EXPECT_EQ(main_->FileHistory, std::vector<std::string>{Folder() + "after.jv1"});
}

// A drag holding no file of this machine (a web link) is refused as it
// comes over the window, where its drop once did nothing at all.
TEST_F(MainWindowTest, DragsOfNoLocalFileAreRefusedAsTheyComeOver) {
  CreateAndShowForms();
  const struct {
    QList<QUrl> urls;
    bool accepted;
  } drags[] = {
      {{QUrl(QStringLiteral("https://example.com/plan.dxf"))}, false},
      {{QUrl(QStringLiteral("https://example.com/plan.dxf")), QUrl::fromLocalFile(QStringLiteral("/tmp/plan.dxf"))},
       true},
      {{QUrl::fromLocalFile(QStringLiteral("/tmp/plan.dxf"))}, true},
  };
  for (const auto& d : drags) {
    QMimeData data;
    data.setUrls(d.urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    static_cast<QObject*>(main_)->event(&enter);
    EXPECT_EQ(enter.isAccepted(), d.accepted) << d.urls.size();
  }
}

}  // namespace
