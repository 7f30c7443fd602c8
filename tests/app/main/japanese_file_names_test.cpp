// Names of files and folders in Japanese through the file commands of the
// main window: a path is UTF-8, so a byte that would be a CP932 lead byte
// (the last byte of す is 0x99, of 例 0x8B) takes no dot or slash with it.
#include <QAction>

#include <algorithm>
#include <filesystem>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "main_window_fixture.h"
#include "platform/text/cp932.h"

namespace {

struct NameRow {
  const char* label;
  std::string stem;  // UTF-8
};

// Names ending in characters whose last UTF-8 or CP932 byte looks like a
// lead byte or a backslash (ソ, 表, 能 end in 0x5C in CP932), with the
// vertical bar ポ (0x837C), blanks, dots and a long name.
const NameRow kNames[] = {
    {"su", "図面です"},
    {"rei", "木造平面例"},
    {"hyou", "一覧表"},
    {"so", "ソ"},
    {"nou", "性能"},
    {"po", "ポンプ"},
    {"blanks", "図面 で す"},
    {"dots", "版.2 図面です"},
    {"long", std::string(60, 'x') + "長い名前の図面です長い名前の図面です長い名前の図面です"},
    {"plain", "Test3"},
};

class JapaneseFileNames : public MainWindowTest, public testing::WithParamInterface<NameRow> {
 protected:
  void Start() {
    CreateAndShowForms();
    DrawForm->drawing.Modified = false;
    // A folder of Japanese characters too.
    std::filesystem::create_directories(folder_ / "図面例");
  }
  std::string Path(const std::string& name) const { return (folder_ / "図面例" / name).string(); }
  jv::Drawing& D() { return DrawForm->drawing; }
  void WriteNative(const std::string& path, int lines) {
    jv::Drawing d;
    jv::NewDrawing(d, path, {});
    for (int k = 0; k < lines; ++k) jv::AddLineElement(d, 1, 0, 1, 0, k, 10, k);
    ASSERT_TRUE(jv::SaveDrawingFile(d, path).ok);
  }
  size_t LinesIn(const std::string& path) {
    jv::Drawing d;
    if (!jv::LoadDrawingFile(d, path, {}).ok) return 0;
    return d.Elements.size();
  }
  std::string Caption() const { return main_->windowTitle().toStdString(); }
  static bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  // Nothing but the expected files lies in the folder.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_ / "図面例"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(JapaneseFileNames, OpenSaveSaveAsAndReopenKeepTheName) {
  Start();
  const std::string stem = GetParam().stem;
  const std::string file = Path(stem + ".jv1");
  WriteNative(file, 1);
  ASSERT_TRUE(main_->OpenDrawingFile(file));
  EXPECT_EQ(D().FileName, file);
  EXPECT_EQ(DrawForm->windowTitle().toStdString(), file);
  EXPECT_TRUE(EndsWith(Caption(), " - " + file)) << Caption();

  // Ctrl+S writes the edits into the opened file, unasked.
  jv::AddLineElement(D(), 1, 0, 1, 0, 5, 5, 5);
  D().Modified = true;
  main_->AcFileSave->trigger();
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(LinesIn(file), 2u);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{stem + ".jv1"});

  // Save as without the native extension adds it, also to a name with a
  // dot: File > Open knows a drawing by its extension alone.
  const std::string copy = Path(stem + " 2") + ".jv1";
  ui_.fileNames.push_back(Path(stem + " 2"));
  main_->AcFileSaveAs->trigger();
  EXPECT_EQ(ui_.fileRequests.back().fileName, stem + ".jv1") << "the proposal is the drawing's own name";
  EXPECT_EQ(D().FileName, copy);
  EXPECT_EQ(LinesIn(copy), 2u);

  // The history reopens the first file under its own name.
  ASSERT_GE(main_->FileHistory.size(), 2u);
  EXPECT_EQ(main_->FileHistory[0], copy);
  EXPECT_EQ(main_->FileHistory[1], file);
  main_->findChild<QAction*>(QStringLiteral("MRUItem2"))->trigger();
  EXPECT_EQ(D().FileName, file);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_P(JapaneseFileNames, ImportsAndExportsNameTheirFilesAfterTheDrawing) {
  Start();
  const std::string stem = GetParam().stem;
  const std::string dxf = Path(stem + ".dxf");
  WriteFile("図面例/" + stem + ".dxf",
            "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n10\n 21\n10\n  0\nENDSEC\n  0\nEOF\n");
  ASSERT_TRUE(main_->OpenDrawingFile(dxf));
  EXPECT_EQ(D().FileName, Path(stem + ".jv1"));
  EXPECT_EQ(D().Pages[0].PageName, jv::Cp932FromUtf8(stem).value_or("?"));
  EXPECT_EQ(main_->FileHistory.front(), dxf);

  // The DXF export proposes the page's name; the QX7 export the drawing's.
  ui_.fileNames.push_back(Path(stem + " out"));
  main_->DXFWriteItemClick();
  EXPECT_EQ(ui_.fileRequests.back().fileName, stem);
  EXPECT_TRUE(std::filesystem::exists(Path(stem + " out") + ".DXF")) << "whatever dot the name holds";
  ui_.fileNames.push_back(std::nullopt);
  main_->QX7SaveItemClick();
  EXPECT_EQ(ui_.fileRequests.back().fileName, stem + ".QX7");

  // The native save lands beside the DXF under the drawing's name.
  main_->AcFileSave->trigger();
  EXPECT_EQ(LinesIn(Path(stem + ".jv1")), 1u);
  EXPECT_FALSE(std::filesystem::exists(Path(stem + ".dxf.jv1")));
  EXPECT_FALSE(std::filesystem::exists(Path(stem + ".jv1.jv1")));
}

// The history is kept in CP932; a name CP932 cannot hold keeps its UTF-8
// bytes and comes back whole at the next start.
TEST_F(MainWindowTest, TheFileHistoryComesBackWholeAfterARestart) {
  CreateAndShowForms();
  std::filesystem::create_directories(folder_ / "図面例");
  std::vector<std::string> names;
  for (const char* stem : {"図面です", "도면", "一覧表 ソ"}) {
    const std::string path = (folder_ / "図面例" / (std::string(stem) + ".jv1")).string();
    jv::Drawing d;
    jv::NewDrawing(d, path, {});
    ASSERT_TRUE(jv::SaveDrawingFile(d, path).ok);
    main_->AddFileHistory(path);
    names.insert(names.begin(), path);
  }
  DestroyForms();
  CreateAndShowForms();
  EXPECT_EQ(main_->FileHistory, names);
  main_->findChild<QAction*>(QStringLiteral("MRUItem2"))->trigger();
  EXPECT_EQ(DrawForm->drawing.FileName, names[1]);
  EXPECT_TRUE(ui_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, JapaneseFileNames, testing::ValuesIn(kNames),
                         [](const auto& i) { return std::string(i.param.label); });

}  // namespace
