// A symbol whose file is missing, or whose file holds no figure, driven
// through the real windows. It was drawn not at all, so it could be neither
// seen, picked nor trapped: only cutting its whole layer removed it. It
// stands as its name in a frame at its insertion point, picked, trapped,
// moved and deleted as any element, and still left out of the DXF export,
// which names a missing one.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/drawing.h"
#include "core/model/element_constructors.h"
#include "core/model/model_settings.h"
#include "platform/ui/named_files_boxes.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_symbol_home.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

// Named: the probe's test files are also built as one unit.
namespace probe_missing_symbol {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using jv::test::CountEntities;
using jv::test::DxfEntities;

const std::string kKigou = "\x8B\x4C\x8D\x86";  // 記号

// How the program folder holds the placed symbol's file.
struct FileRow {
  const char* name;
  bool empty;  // a symbol file of no figure; else none at all
};
void PrintTo(const FileRow& row, std::ostream* os) { *os << row.name; }
const FileRow kFiles[] = {{"missing", false}, {"empty", true}};

// A page of scale 1 holding a line (element 0) far from a symbol (element
// 1) placed at (100, 100) whose file the program folder lacks, or holds
// with no figure. Its mark is 2.5 mm high: its frame runs from
// (99.5, 99.5) to past (103, 103).
class MissingSymbol : public testing::Test {
 protected:
  void SetUp() override { probe_home::WriteHomeWithLineSymbol(home, "other.jvs", 10); }
  void Hold(const FileRow& file) {
    if (!file.empty) return;
    const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{});
    home.Write("SYMBOL/記号.jvs", std::string(bytes.begin(), bytes.end()));
  }
  std::string Drawing() {
    jv::Drawing d;
    jv::NewDrawing(d, "gone.jv1", jv::ModelSettings{});
    jv::AddLineElement(d, 1, 0, 1, 20, 20, 40, 20);
    jv::AddSymbolElement(d, 100, 100, 0, 1, kKigou + ".jvs");
    const std::string path = temp.File("gone.jv1");
    EXPECT_TRUE(jv::SaveDrawingFile(d, path).ok);
    return path;
  }
  ProbeOutput Run(const std::string& script, const std::string& options = "") {
    temp.Write("s.probe", script);
    return Probe("--log --dump --home " + Shell(home.Slash()) + " --open " + Shell(Drawing()) + " " + options + " " +
                 Shell(temp.File("s.probe")));
  }
  TempFolder home{"jv_probe_missing_home"};
  TempFolder temp{"jv_probe_missing"};
};

struct EditRow {
  const char* name;
  const char* script;
  bool symbolDeleted;
  const char* symbolGeom;  // the symbol's placement after the script
};
void PrintTo(const EditRow& row, std::ostream* os) { *os << row.name; }

const EditRow kEdits[] = {
    // picked on the left side of its frame
    {"picked_and_deleted", "command 7070\nclick 99.5 101\n", true, "geom=100.000000,100.000000,"},
    // the window holds its frame and name, not the line
    {"window_deleted", "command 7080\nclick 95 95\nclick 115 110\nclick 150 150\n", true,
     "geom=100.000000,100.000000,"},
    {"trapped_and_deleted", "command 8000\nclick 95 95\nclick 115 110\ncommand 8040\nclick 150 150\n", true,
     "geom=100.000000,100.000000,"},
    {"moved", "command 4010\nclick 99.5 101\nclick 60 70\n", false, "geom=60.000000,70.000000,"},
};

class MissingSymbolEdits : public MissingSymbol, public testing::WithParamInterface<std::tuple<EditRow, FileRow>> {};

TEST_P(MissingSymbolEdits, TakeItAsAnyElement) {
  const auto& [row, file] = GetParam();
  Hold(file);
  const ProbeOutput r = Run(row.script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "beep").empty()) << r.out;
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 2u) << r.out;
  EXPECT_EQ(elements[0].find(" deleted"), std::string::npos) << elements[0];
  EXPECT_NE(elements[1].find("type=4 "), std::string::npos) << elements[1];
  EXPECT_EQ(elements[1].find(" deleted") != std::string::npos, row.symbolDeleted) << elements[1];
  EXPECT_NE(elements[1].find(row.symbolGeom), std::string::npos) << elements[1];
}

// The rows of a missing file keep their names of before.
INSTANTIATE_TEST_SUITE_P(Probe, MissingSymbolEdits,
                         testing::Combine(testing::ValuesIn(kEdits), testing::ValuesIn(kFiles)), [](const auto& i) {
                           const bool empty = std::get<1>(i.param).empty;
                           return std::string(std::get<0>(i.param).name) + (empty ? "_empty_file" : "");
                         });

// Ink in the window's image inside the box (pixels).
bool InkIn(const QImage& image, int left, int top, int right, int bottom) {
  const QRgb screen = image.pixel(0, 0);
  for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, image.width() - 1); ++x)
      if (image.pixel(x, y) != screen) return true;
  return false;
}

class SeenSymbol : public MissingSymbol, public testing::WithParamInterface<FileRow> {};

// Seen where it stands and written into the DXF file as nothing: the line
// alone goes out. A missing one is named once at the open and once at the
// export; an empty one is found, and there is nothing to say.
TEST_P(SeenSymbol, IsSeenButNotExported) {
  Hold(GetParam());
  // (100, 100) at the window's centre, about 3.6 pixels a millimetre.
  const ProbeOutput r = Run("view 1 100 100\n", "--png " + Shell(temp.File("w.png")) + " --dxf " +
                                                    Shell(temp.File("out.dxf")));
  ASSERT_EQ(r.status, 0) << r.out;
  const QImage image(QString::fromStdString(temp.File("w.png")));
  ASSERT_FALSE(image.isNull());
  const int cx = image.width() / 2, cy = image.height() / 2;
  // the frame and name lie up and right of the insertion point
  EXPECT_TRUE(InkIn(image, cx - 4, cy - 16, cx + 40, cy + 4));
  EXPECT_FALSE(InkIn(image, cx - 40, cy + 8, cx - 8, cy + 40)) << "nothing down and left of it";

  const auto entities = DxfEntities(temp.Read("out.dxf"));
  EXPECT_EQ(CountEntities(entities, "LINE"), 1);
  EXPECT_EQ(CountEntities(entities, "TEXT"), 0);
  const auto messages = probe_test::WholeMessages(r.out);
  ASSERT_EQ(messages.size(), GetParam().empty ? 0u : 2u) << r.out;
  for (const std::string& m : messages)
    EXPECT_NE(m.find(probe_open::Text(jv::kSymbolsNotFound) + "\n記号.jvs"), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(Probe, SeenSymbol, testing::ValuesIn(kFiles),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_missing_symbol
