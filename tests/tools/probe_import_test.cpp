// DXF and JWW drawings of other programs opened by the probe through the
// program's open-by-extension road: what each becomes, and what a failed
// read shows and keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/page.h"
#include "core/model/paper_sheets.h"
#include "core/model/pages_layers.h"
#include "import/panel/jww_import.h"
#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"
#include "platform/text/read_text_ids.h"
#include "tests/import/panel/jww_bytes.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using namespace probe_import;

TEST_P(OpenedSample, GivesTheRecordsItHolds) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const fs::path file = data / GetParam().file;
  ASSERT_TRUE(fs::exists(file)) << file;
  const ProbeOutput r = Probe("--open " + Shell(file.string()) + " --dump --log");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(KindsOf(r.out), GetParam().kinds);
  if (GetParam().kinds == Kinds{}) {
    // An import of nothing says so, naming the file, and the drawing the
    // program started with stays, out of the history.
    const auto messages = LinesStartingWith(r.out, "message ");
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 2000);
    EXPECT_NE(messages[0].find("text=\"" + file.string()), std::string::npos) << messages[0];
    const auto window = LinesStartingWith(r.out, "window ");
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].find(" history \""), std::string::npos) << window[0];
    return;
  }
  auto messages = LinesStartingWith(r.out, "message");
  if (*GetParam().leftOut) {
    const std::string box = "text=\"" + std::string(GetParam().leftOut) + "\"";
    const auto at = std::find_if(messages.begin(), messages.end(),
                                 [&](const std::string& m) { return m.find(box) != std::string::npos; });
    ASSERT_NE(at, messages.end()) << r.out.substr(0, 2000);
    messages.erase(at);
  }
  if (*GetParam().message) {
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 2000);
    // A message that starts with the file's name has it on a line of its own.
    const std::string text = "text=\"" + std::string(GetParam().message) + "\"";
    const std::string named = "text=\"" + file.string() + "\n" + std::string(GetParam().message) + "\"";
    EXPECT_TRUE(r.out.find(text) != std::string::npos || r.out.find(named) != std::string::npos)
        << r.out.substr(0, 2000);
  } else {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 2000);
  }
  // A drawing named after the file, which enters the history.
  fs::path native = file;
  native.replace_extension(".jv1");
  const auto window = LinesStartingWith(r.out, "window ");
  ASSERT_EQ(window.size(), 1u);
  EXPECT_NE(window[0].find(native.string() + "\" history \"" + file.string() + "\""), std::string::npos) << window[0];
}

// Counts of the READMEs' independent readers, less what the panel and the
// element constructors refuse (lines shorter than the least a drawing
// holds, 0.00005, named; empty texts), with the blocks of both inserted.
const SampleRow kSamples[] = {
    {"jww/ezjww/Test1.jww", {.lines = 1642, .arcs = 4, .points = 4, .texts = 36}},
    {"jww/ezjww/Test2.jww", {.lines = 38, .arcs = 4, .points = 6, .texts = 23}},
    {"jww/ezjww/Test3.jww", {.lines = 104, .circles = 1, .arcs = 5, .points = 33, .texts = 56}},
    // Six lines shorter than any drawing holds (0.00005), and no points.
    {"jww/ezjww/Test4.jww", {.lines = 66, .arcs = 1, .points = 18, .texts = 21}, "読み込まなかった図形があります：LINE 6"},
    {"jww/ezjww/Test5.jww", {.lines = 46, .texts = 43}},
    {"jww/ezjww/Test6.jww", {.lines = 1641, .circles = 36, .arcs = 21, .ellipses = 10, .points = 19, .texts = 235}},
    {"jww/ezjww/Test7.jww", {.lines = 4083, .circles = 5, .points = 26, .texts = 93}},
    {"jww/ezjww/block_regressions/non_block.jww", {.lines = 4, .circles = 2, .texts = 6}},
    {"jww/ezjww/block_regressions/2-circles-blocks.jww", {.lines = 4, .circles = 2, .texts = 6}},
    {"jww/ezjww/block_regressions/out1_in2.jww", {.lines = 3, .texts = 6}},
    {"jww/ezjww/block_regressions/sqr-circle-blocks.jww", {.lines = 4, .circles = 2, .texts = 6}},
    {"jww/ezjww/block_regressions/2blocks.jww", {.lines = 2, .circles = 2, .texts = 6}},
    {"jww/ezjww/block_regressions/3blocks.jww", {.lines = 4, .circles = 2, .texts = 6}},
    {"jww/ezjww/block_regressions/copy-block.jww", {.lines = 8, .texts = 6}},
    {"dxf/ezdxf/AC1003_LINE_Example.dxf", {.lines = 13, .arcs = 9}},
    {"dxf/ezdxf/Leica_Disto_S910.dxf", {.lines = 10, .points = 11, .texts = 11}},
    {"dxf/ezdxf/empty_handles.dxf", {.lines = 8}},
    {"dxf/ezdxf/MODEL.dxf", {.points = 1}},
    {"dxf/ezdxf/cc_dxflib.dxf", {.lines = 4}},
    {"dxf/ezdxf/ASCII_R12.dxf", {.lines = 2, .texts = 1}},
    // Its BLOCK_RECORD entries follow the DIMSTYLE table's ENDTAB without a
    // TABLE of their own: the ENDTAB after them is passed over, and the
    // drawing read whole, as ezdxf recovers it.
    {"dxf/ezdxf/recover02.dxf", {.lines = 39, .texts = 59}},
    // Its polylines, points and block texts come in too; the dimension the
    // import leaves out is named.
    {"dxf/ezdxf/duplicate_handles.dxf", {.lines = 179, .ellipses = 8, .points = 12, .texts = 25},
     "読み込まなかった図形があります：DIMENSION 1"},
    // It ends without EOF: what it holds comes in, and the file is said to
    // be damaged where the panel's reader found the cut.
    // Two of its lines are shorter than any drawing holds, and named.
    {"dxf/ezdxf/recover01.dxf", {.lines = 1421, .texts = 18},
     "は壊れています。読み込めたところまでを開きました。\nDXF Syntax Error Line is : 29472",
     "読み込まなかった図形があります：LINE 2"},
    {"dxf/ezdxf/dxf_unicode.dxf", {}},
    {"dxf/ezdxf/small_r14.dxf", {}},
    {"dxf/ezdxf/r12_blocks_with_no_names.dxf", {}},
};
INSTANTIATE_TEST_SUITE_P(Probe, OpenedSample, testing::ValuesIn(kSamples), [](const auto& i) {
  std::string name = fs::path(i.param.file).stem().string();
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

std::vector<std::string> LayerNames(const std::string& out) {
  std::vector<std::string> names;
  for (const std::string& line : LinesStartingWith(out, "layer 0.")) {
    const size_t at = line.find(" name=\"");
    names.push_back(line.substr(at + 7, line.find("\" visible") - at - 7));
  }
  return names;
}

// A layer name written with "\\U+" codes reaches the layer tabs decoded.
TEST(ProbeImport, CodedDxfLayerNamesAreDecoded) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const ProbeOutput r = Probe("--open " + Shell((data / "dxf/ezdxf/ASCII_R12.dxf").string()) + " --dump");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> layers = LayerNames(r.out);
  EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](const std::string& n) { return n.starts_with("ΛΑΓΕΡ"); }))
      << r.out;
  for (const std::string& n : layers) EXPECT_EQ(n.find("\\U+"), std::string::npos) << n;
}

TEST(ProbeImport, SampleTextsAndLayers) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const ProbeOutput test2 = Probe("--open " + Shell((data / "jww/ezjww/Test2.jww").string()) + " --dump");
  EXPECT_NE(test2.out.find("text1=\"真北\""), std::string::npos);
  EXPECT_NE(test2.out.find("５ｍライン"), std::string::npos);
  const ProbeOutput test6 = Probe("--open " + Shell((data / "jww/ezjww/Test6.jww").string()) + " --dump");
  std::vector<std::string> layers = LayerNames(test6.out);
  ASSERT_FALSE(layers.empty());
  EXPECT_EQ(layers[0], "8");
  std::sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) { return std::stoi(a) < std::stoi(b); });
  std::vector<std::string> expected;
  for (int i = 0; i < 16; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(layers, expected);
  const ProbeOutput nonBlock = Probe("--open " + Shell((data / "jww/ezjww/block_regressions/non_block.jww").string()) +
                                     " --dump");
  const auto elements = LinesStartingWith(nonBlock.out, "element ");
  const auto text = std::find_if(elements.begin(), elements.end(),
                                 [](const std::string& l) { return l.find(" type=32 ") != std::string::npos; });
  ASSERT_NE(text, elements.end());
  EXPECT_NE(text->find("text1=\"Printer_Orientation = 0\""), std::string::npos) << *text;
}

// What follows EOF is not the drawing's: the DXF-read item read on after
// it and showed a syntax error there. Every road reads the drawing up to
// its EOF, the circle, and says nothing of what follows.
TEST(ProbeImport, TrashBeyondEofIsNotRead) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::string file = (data / "dxf/ezdxf/R12_with_trash_beyond_EOF.dxf").string();
  const ProbeOutput opened = Probe("--open " + Shell(file) + " --dump --log");
  EXPECT_EQ(LinesStartingWith(opened.out, "element ").size(), 1u) << opened.out;
  EXPECT_TRUE(LinesStartingWith(opened.out, "message ").empty()) << opened.out;
  const ProbeOutput r = probe_test::ProbeScript("file " + file + "\naction DXFReadItem\n");
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("type=2 "), std::string::npos);
  EXPECT_NE(elements[0].find("geom=0.000000,0.000000,1.500000"), std::string::npos) << elements[0];
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out;
}

// Opened after a native drawing, a file that gives no record shows why; the
// native drawing, its caption and the history stay.
TEST(ProbeImport, AFailedReadKeepsTheOpenDrawing) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_import");
  const std::string whole = temp.Read((data / "jww/ezjww/Test2.jww").string());
  temp.Write("cut.jww", whole.substr(0, 300));  // inside its header
  temp.Write("x.jww", "plain text\n");
  temp.Write("small.dxf", temp.Read((data / "dxf/ezdxf/small_r13.dxf").string()).substr(0, 640));
  temp.Write("empty.dxf", "");
  ExpectRefusedKeepTheOpenDrawing(temp, {
      // cut inside the header, and cut to nothing: read short, with nothing to show
      {temp.File("small.dxf"), "DXF Syntax Error Line is : 105"},
      {temp.File("empty.dxf"), "DXF Syntax Error Line is : 0"},
      {temp.File("none.dxf"), temp.File("none.dxf") + "Is Not Found..."},
      {(data / "dxf/ezdxf/bin_dxf_r2000.dxf").string(), "DXF Syntax Error Line is : 1"},
      {(data / "dwg/acadsharp/sample_AC1009_binary.dxf").string(), "DXF Syntax Error Line is : 1"},
      {temp.File("cut.jww"), temp.File("cut.jww")},  // and the damage line of the language file
      {temp.File("x.jww"), temp.File("x.jww")},  // and a line of its own text
  });
  const probe_test::ProbeOutput cut = probe_test::Probe("--open " + probe_test::Shell(temp.File("cut.jww")) + " --log");
  EXPECT_NE(cut.out.find(temp.File("cut.jww") + "\nは壊れているため読み込めませんでした。"), std::string::npos) << cut.out;
  // Cut inside its records: what came before the cut is opened, and said.
  temp.Write("part.jww", whole.substr(0, whole.size() - 10));
  const probe_test::ProbeOutput part =
      probe_test::Probe("--open " + probe_test::Shell(temp.File("part.jww")) + " --log --dump");
  EXPECT_NE(part.out.find(temp.File("part.jww") + "\nは壊れています。読み込めたところまでを開きました。"), std::string::npos)
      << part.out;
  EXPECT_FALSE(LinesStartingWith(part.out, "element ").empty());
}

// A DXF of its groups, code and value on lines of their own.
std::string DxfText(const std::vector<std::pair<int, std::string>>& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// A line on each of more layers than a page holds: the page takes its layers
// in order up to its bound, and the records of the layers past it are left
// out with one message that counts them. (How the open grows with the
// number of layers is measured in bench/app/main.)
TEST(ProbeImport, LayersPastWhatAPageHoldsAreLeftOutAndSaid) {
  TempFolder temp("jv_probe_layers");
  const int layers = jv::kMaxLayersPerPage + 2;
  std::vector<std::pair<int, std::string>> table = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}};
  std::vector<std::pair<int, std::string>> entities = {{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
  for (int k = 0; k < layers; ++k) {
    const std::string name = "L" + std::to_string(k);
    table.insert(table.end(), {{0, "LAYER"}, {2, name}, {62, "1"}});
    entities.insert(entities.end(), {{0, "LINE"}, {8, name}, {10, std::to_string(k)}, {20, "0"},
                                     {11, std::to_string(k)}, {21, "1"}});
  }
  entities.insert(entities.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  temp.Write("layers.dxf", DxfText(table) + DxfText(entities));
  const ProbeOutput r = Probe("--open " + Shell(temp.File("layers.dxf")) + " --dump --log");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<std::string> names = LayerNames(r.out);
  ASSERT_EQ(names.size(), size_t(jv::kMaxLayersPerPage));
  for (int k = 0; k < jv::kMaxLayersPerPage; k += 997) EXPECT_EQ(names[k], "L" + std::to_string(k));
  EXPECT_EQ(names.back(), "L" + std::to_string(jv::kMaxLayersPerPage - 1));
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), size_t(jv::kMaxLayersPerPage));
  // The file's name, a line break and the text ending in the count.
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("text=\"" + temp.File("layers.dxf")), std::string::npos) << messages[0];
  const size_t text = r.out.find("\n", r.out.find("message "));
  EXPECT_NE(r.out.find("32768", text), std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.find("\" -> ok", text) - 1, 2), "2\"");
}

// A DXF without a layer table: each line names its layer, in any case. File >
// Open makes one layer per name, spelt as first met, in the order met.
TEST(ProbeImport, LayersNamedOnlyByTheLinesComeOncePerName) {
  TempFolder temp("jv_probe_named_layers");
  std::vector<std::pair<int, std::string>> groups = {{0, "SECTION"}, {2, "ENTITIES"}};
  int k = 0;
  for (const char* name : {"Walls", "doors", "WALLS", "Doors", "walls", "Stairs"})
    groups.insert(groups.end(), {{0, "LINE"}, {8, name}, {10, std::to_string(k)}, {20, "0"},
                                 {11, std::to_string(k++)}, {21, "1"}});
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  temp.Write("named.dxf", DxfText(groups));
  const ProbeOutput r = Probe("--open " + Shell(temp.File("named.dxf")) + " --dump --log");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LayerNames(r.out), (std::vector<std::string>{"Walls", "doors", "Stairs"}));
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 6u);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 2000);
}

// A thousand and one inserts of a thousand-line block pass the panel
// reader's bound on block copies (the DXF-read item): the copies stop there
// with the message naming the bound, and the drawing holds no more than the
// bound.
TEST(ProbeImport, BlockCopiesStopAtTheBoundAndSaySo) {
  TempFolder temp("jv_probe_copies");
  std::vector<std::pair<int, std::string>> groups = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}};
  for (int k = 0; k < 1000; ++k)
    groups.insert(groups.end(), {{0, "LINE"}, {10, std::to_string(k)}, {20, "0"}, {11, std::to_string(k)}, {21, "1"}});
  groups.insert(groups.end(), {{0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  for (int k = 0; k < 1001; ++k)
    groups.insert(groups.end(), {{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, std::to_string(2 * k)}});
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  temp.Write("copies.dxf", DxfText(groups));
  const ProbeOutput r = probe_test::ProbeScript("file " + temp.File("copies.dxf") + "\naction DXFReadItem\n",
                                                "--log --save " + Shell(temp.File("copies.jv1")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find(temp.File("copies.dxf") + "\n" + probe_open::Text(jv::read_text::kTooManyCopies)), std::string::npos)
      << messages[0];
  jv::Drawing d;
  ASSERT_TRUE(jv::LoadDrawingFile(d, temp.File("copies.jv1"), {}).ok);
  EXPECT_GT(d.Elements.size(), 0u);
  EXPECT_LE(d.Elements.size(), 1'000'000u);
}

// The lines a JWW file gives the panel that the drawing takes (none
// shorter than the least length of a line element).
std::vector<std::array<double, 4>> PanelLines(const std::string& file) {
  TJwwDrawing drawing;
  EXPECT_EQ(jwwRead(file, drawing), JwwResult::Read);
  TPanelStore panel;
  ImportJww(panel, drawing);
  std::vector<std::array<double, 4>> lines;
  for (int i = 0; i < panel.RecordLength(); ++i) {
    int kind, style, width, colour;
    std::string layer;
    double x1, y1, x2, y2;
    if (panel.ReadHeader(i, kind, style, width, colour, layer) && kind == static_cast<int>(TEntitie::etLine) &&
        panel.ReadLine(i, x1, y1, x2, y2) && std::hypot(x2 - x1, y2 - y1) >= jv::kMinFileLineLength)
      lines.push_back({x1, y1, x2, y2});
  }
  return lines;
}

struct PaperRow {
  const char* file;  // under the shared test data
  int paper, orientation;
  double dx, dy;           // the shift of every point
  bool insideTheSheet;     // every line end lies on the sheet
};

class JwwOnItsPaper : public testing::TestWithParam<PaperRow> {};

// A JWW drawing, measured from the centre of its paper, comes in on a page
// of that paper, landscape, with the paper's centre on the sheet's centre.
TEST_P(JwwOnItsPaper, CentresTheDrawingOnTheSheet) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const PaperRow& row = GetParam();
  const std::string file = (data / row.file).string();
  const ProbeOutput r = Probe("--open " + Shell(file) + " --dump");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto pages = LinesStartingWith(r.out, "page ");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find(" paper=" + std::to_string(row.paper) + " orientation=" + std::to_string(row.orientation) +
                          " origin=0.000000,0.000000 scale=1.000000 factor=1.000000"),
            std::string::npos)
      << pages[0];
  const auto lines = LineEnds(r.out);
  const auto source = PanelLines(file);
  ASSERT_EQ(lines.size(), source.size());
  ASSERT_FALSE(lines.empty());
  const double w = jv::kPaperSheets[row.paper].width, h = jv::kPaperSheets[row.paper].height;
  size_t outside = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (int k = 0; k < 4; ++k)
      ASSERT_NEAR(lines[i][k], source[i][k] + (k % 2 ? row.dy : row.dx), 1e-6) << "line " << i << " value " << k;
    for (int k = 0; k < 4; k += 2)
      if (lines[i][k] < 0 || lines[i][k] > w || lines[i][k + 1] < 0 || lines[i][k + 1] > h) ++outside;
  }
  EXPECT_EQ(outside == 0, row.insideTheSheet) << outside << " line ends off the sheet";
}

const PaperRow kPapers[] = {
    {"jww/ezjww/Test1.jww", 2, 0, 298.25, 211.25, true},
    {"jww/ezjww/Test5.jww", 1, 0, 421.75, 298.25, true},
    {"jww/ezjww/Test7.jww", 3, 0, 211.25, 149.75, false},  // larger than its paper
};
INSTANTIATE_TEST_SUITE_P(Probe, JwwOnItsPaper, testing::ValuesIn(kPapers),
                         [](const auto& i) { return fs::path(i.param.file).stem().string(); });

// A paper size the page does not know leaves the page as a new drawing has
// it, with the file's (0,0) on its sheet's centre; a DXF read by the
// DXF-read item keeps its shift by the extents minimum, while File ▸ Open
// places it as the DWG-read item does, on the file's own coordinates.
TEST(ProbeImport, UnknownJwwPaperAndDxfExtents) {
  TempFolder temp("jv_probe_paper");
  const ProbeOutput empty = Probe("--dump");
  const auto defaults = LinesStartingWith(empty.out, "page ");
  ASSERT_EQ(defaults.size(), 1u);
  jwwtest::Bytes b = jwwtest::Header(600);
  b.b[17] = 8;  // the paper size follows the signature, the version and the memo
  b.u16(1).newClass("CDataSen").head(600, 1, 1, 0, 0).f64(0).f64(0).f64(5).f64(0);
  temp.Write("paper8.jww", std::string(b.b.begin(), b.b.end()));
  const ProbeOutput jww = Probe("--open " + Shell(temp.File("paper8.jww")) + " --dump");
  const auto page = LinesStartingWith(jww.out, "page ");
  ASSERT_EQ(page.size(), 1u);
  const auto tail = [](const std::string& line) { return line.substr(line.find(" paper=")); };
  EXPECT_EQ(tail(page[0]).substr(0, 30), tail(defaults[0]).substr(0, 30));
  const bool portrait = tail(defaults[0]).find("orientation=1") != std::string::npos;
  const int code = std::stoi(tail(defaults[0]).substr(7));
  double w = jv::kPaperSheets[code].width, h = jv::kPaperSheets[code].height;
  if (portrait) std::swap(w, h);
  const auto lines = LineEnds(jww.out);
  ASSERT_EQ(lines.size(), 1u) << jww.out;
  EXPECT_NEAR(lines[0][0], w / 2, 1e-6);
  EXPECT_NEAR(lines[0][1], h / 2, 1e-6);
  EXPECT_NEAR(lines[0][2], w / 2 + 5, 1e-6);

  temp.Write("extents.dxf", DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "100"}, {20, "50"}, {0, "ENDSEC"},
                                 {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {10, "110"}, {20, "60"},
                                 {11, "120"}, {21, "60"}, {0, "ENDSEC"}, {0, "EOF"}}));
  const ProbeOutput dxf = probe_test::ProbeScript("file " + temp.File("extents.dxf") + "\naction DXFReadItem\n");
  const auto dxfLines = LineEnds(dxf.out);
  ASSERT_EQ(dxfLines.size(), 1u) << dxf.out;
  EXPECT_EQ(dxfLines[0], (std::array<double, 4>{10, 10, 20, 10}));
  const ProbeOutput opened = Probe("--open " + Shell(temp.File("extents.dxf")) + " --dump");
  const auto openedLines = LineEnds(opened.out);
  ASSERT_EQ(openedLines.size(), 1u) << opened.out;
  EXPECT_EQ(openedLines[0], (std::array<double, 4>{110, 60, 120, 60}));
  EXPECT_EQ(tail(LinesStartingWith(dxf.out, "page ").at(0)).substr(0, 30), tail(defaults[0]).substr(0, 30));
}

}  // namespace
