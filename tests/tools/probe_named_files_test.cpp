// Symbols and frames named in Japanese, in a program folder whose SYMBOL
// and TITLE folders came from an archive made on Japanese Windows and so
// hold the names' CP932 bytes. They were looked up by the UTF-8 spelling
// alone, and every 0x5C parted folders, splitting "ソ" (83 5C), "表"
// (95 5C), "十" (8F 5C) and "能" (94 5C): placing by name said the symbol
// file could not be opened, an opened drawing drew the symbol's path as a
// text in its place, which the DXF export wrote instead of the symbol's
// line and circle, and a page drew without its frame, unsaid. A symbol or
// frame still not found is drawn not at all and named once.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/files/figure_file.h"
#include "core/model/drawing.h"
#include "core/model/element_constructors.h"
#include "core/model/model_settings.h"
#include "core/model/pages_layers.h"
#include "platform/ui/named_files_boxes.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

// Named: the probe's test files are also built as one unit.
namespace probe_named_files {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using probe_open::Text;
using jv::test::CountEntities;
using jv::test::DxfEntities;

const std::string kKigou = "\x8B\x4C\x8D\x86";                 // 記号
const std::string kSofuto = "\x83\x5C\x83\x74\x83\x67\x95\x5C";  // ソフト表
const std::string kJyunou = "\x8F\x5C\x94\x5C";                 // 十能
const std::string kBuhin = "\x95\x94\x95\x69";                  // 部品

struct NamedRow {
  const char* name;
  std::string stored;  // the name without extension as the drawing keeps it, '\' between folders
  std::string onDisk;  // the file below SYMBOL and TITLE without extension, '/' between folders
  const char* typed;   // the name typed to place the symbol (UTF-8)
  const char* shown;   // the name in the message, UTF-8
  bool found = true;
};
void PrintTo(const NamedRow& row, std::ostream* os) { *os << row.name; }

const NamedRow kRows[] = {
    {"utf8_on_disk", kKigou, "記号", "記号", "記号"},
    {"cp932_on_disk", kKigou, kKigou, "記号", "記号"},
    {"cp932_trail_5c", kSofuto, kSofuto, "ソフト表", "ソフト表"},
    {"cp932_both_trail_5c", kJyunou, kJyunou, "十能", "十能"},
    {"cp932_in_a_cp932_folder", kBuhin + "\\" + kSofuto, kBuhin + "/" + kSofuto, "部品\\ソフト表", "部品\\\\ソフト表"},
    {"utf8_folder_other_case", kBuhin + "\\" + kSofuto, "部品/ソフト表", "部品\\ソフト表", "部品\\\\ソフト表"},
    {"missing", kKigou, "other", "記号", "記号", false},
};

// A line (0,0)-(10,0) and a circle r 3 about the base point: the shared
// case's symbol.
std::vector<jv::Figure> SymbolFigures() {
  jv::Figure line, circle;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, 10, 0, 0};
  circle.type = jv::kFigureCircle;
  circle.reals = {0, 0, 3, 0, 6.283185307179586};
  return {line, circle};
}

class NamedFiles : public testing::TestWithParam<NamedRow> {
 protected:
  void SetUp() override {
    fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
    const NamedRow& row = GetParam();
    for (const auto& [folder, kind, ext] : {std::tuple{"SYMBOL", jv::FigureFileKind::Symbol, ".jvs"},
                                            std::tuple{"TITLE", jv::FigureFileKind::Frame, ".jvw"}}) {
      const fs::path file = home / folder / (row.onDisk + ext);
      fs::create_directories(file.parent_path());
      jv::test::WriteBytes(file, jv::FigureFileBytes(kind, SymbolFigures()));
    }
  }
  // A drawing placing the symbol twice, its page framed by the frame file
  // of the same name.
  std::string Drawing(bool framed) {
    jv::Drawing d;
    jv::NewDrawing(d, "placed.jv1", jv::ModelSettings{});
    jv::AddSymbolElement(d, 100, 100, 0, 1, GetParam().stored + ".jvs");
    jv::AddSymbolElement(d, 200, 100, 0, 1, GetParam().stored + ".jvs");
    if (framed) d.Pages[0].FrameFile = GetParam().stored + ".jvw";
    const std::string path = temp.File(framed ? "framed.jv1" : "placed.jv1");
    EXPECT_TRUE(jv::SaveDrawingFile(d, path).ok);
    return path;
  }
  ProbeOutput Run(const std::string& options, const std::string& script = "") {
    temp.Write("s.probe", script);
    return Probe("--log --dump --home " + Shell(home.Slash()) + " " + options + " " + Shell(temp.File("s.probe")));
  }
  // The box naming the file of the extension.
  std::string Said(int id, const std::string& ext) const {
    return "\"" + Text(id) + "\n" + GetParam().shown + ext + "\"";
  }

  TempFolder home{"jv_probe_named_home"};
  TempFolder temp{"jv_probe_named"};
};

// The drawing opened and exported as DXF: both symbols as their line and
// circle, or nothing and one box naming the symbol at the open and one at
// the export.
TEST_P(NamedFiles, PlacedSymbolsAreDrawnAndExported) {
  const NamedRow& row = GetParam();
  const ProbeOutput r = Run("--open " + Shell(Drawing(false)) + " --dxf " + Shell(temp.File("out.dxf")));
  ASSERT_EQ(r.status, 0) << r.out;
  const auto entities = DxfEntities(temp.Read("out.dxf"));
  EXPECT_EQ(CountEntities(entities, "LINE"), row.found ? 2 : 0);
  EXPECT_EQ(CountEntities(entities, "CIRCLE"), row.found ? 2 : 0);
  EXPECT_EQ(CountEntities(entities, "TEXT"), 0) << "the symbol's path in its place";
  const auto messages = probe_test::WholeMessages(r.out);
  if (row.found) {
    EXPECT_TRUE(messages.empty()) << messages[0];
    return;
  }
  ASSERT_EQ(messages.size(), 2u) << r.out;
  for (const std::string& m : messages) EXPECT_NE(m.find(Said(jv::kSymbolsNotFound, ".jvs")), std::string::npos) << m;
}

// Placed by its name typed into the input box.
TEST_P(NamedFiles, SymbolIsPlacedByItsTypedName) {
  const NamedRow& row = GetParam();
  const ProbeOutput r =
      Run("", std::string("command 4000\ntype ") + row.typed + "\ntype 0\ntype 50,50\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto elements = LinesStartingWith(r.out, "element ");
  const auto messages = probe_test::WholeMessages(r.out);
  if (!row.found) {
    // Said by the input box, where the name was typed.
    EXPECT_TRUE(elements.empty()) << elements[0];
    const auto notes = LinesStartingWith(r.out, "note ");
    ASSERT_FALSE(notes.empty()) << r.out;
    EXPECT_NE(notes[0].find(Text(0x4004)), std::string::npos) << notes[0];
    return;
  }
  EXPECT_TRUE(messages.empty()) << messages[0];
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("type=4 "), std::string::npos) << elements[0];
  EXPECT_NE(elements[0].find("geom=50.000000,50.000000,"), std::string::npos) << elements[0];
}

// The page drawn on the window with its frame: as the frame named in UTF-8
// draws, or without it and the frame named once.
TEST_P(NamedFiles, PageIsDrawnWithItsFrame) {
  const NamedRow& row = GetParam();
  const std::string framed = Drawing(true), plain = Drawing(false);
  const ProbeOutput r = Run("--open " + Shell(framed) + " --png " + Shell(temp.File("framed.png")));
  ASSERT_EQ(r.status, 0) << r.out;
  const ProbeOutput unframed = Run("--open " + Shell(plain) + " --png " + Shell(temp.File("plain.png")));
  ASSERT_EQ(unframed.status, 0) << unframed.out;
  const QImage withFrame(QString::fromStdString(temp.File("framed.png")));
  const QImage without(QString::fromStdString(temp.File("plain.png")));
  ASSERT_FALSE(withFrame.isNull());
  const auto messages = probe_test::WholeMessages(r.out);
  if (row.found) {
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_NE(withFrame, without) << "the frame's line and circle";
    return;
  }
  EXPECT_EQ(withFrame, without);
  ASSERT_EQ(messages.size(), 2u) << r.out;  // the symbols, then the frame
  EXPECT_NE(messages[1].find(Said(jv::kFramesNotFound, ".jvw")), std::string::npos) << messages[1];
}

INSTANTIATE_TEST_SUITE_P(Probe, NamedFiles, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<NamedRow>& i) { return std::string(i.param.name); });

// An SHX font a text style names in Japanese, in the program's Fonts
// folder under the file system's spelling or the name's CP932 bytes; read
// on every road through the CAD engine. One still not found is named once.
struct FontRow {
  const char* name;
  std::string style;   // the style's font file, as the drawing spells it (ANSI_932)
  std::string onDisk;  // the file in Fonts
  const char* shown;   // the name in the message, UTF-8
  bool found = true;
};
void PrintTo(const FontRow& row, std::ostream* os) { *os << row.name; }

const FontRow kFontRows[] = {
    {"utf8_on_disk", kKigou + ".shx", "記号.shx", "記号.shx"},
    {"cp932_on_disk", kKigou + ".shx", kKigou + ".shx", "記号.shx"},
    {"cp932_trail_5c_no_extension", kSofuto, kSofuto + ".SHX", "ソフト表"},
    {"cp932_behind_a_folder", "C:\\" + kBuhin + "\\" + kJyunou + ".shx", kJyunou + ".shx", "C:\\部品\\十能.shx"},
    {"missing", kKigou + ".shx", "other.shx", "記号.shx", false},
    {"missing_twice_named_once", kKigou + ".shx", "other.shx", "記号.shx", false},
};

// A style JP (and, for the last row, a second style KG) on the font, and a
// text in each.
std::string StyledDrawing(const FontRow& row) {
  const bool second = std::string(row.name) == "missing_twice_named_once";
  std::string styles = "0\nSTYLE\n2\nJP\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\n" + row.style + "\n4\n\n";
  if (second) styles += "0\nSTYLE\n2\nKG\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\n" + row.style + "\n4\n\n";
  std::string texts = "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n5\n1\nAB\n7\nJP\n";
  if (second) texts += "0\nTEXT\n8\n0\n10\n0\n20\n20\n30\n0\n40\n5\n1\nCD\n7\nKG\n";
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n"
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n" + styles + "0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n-10\n30\n0\n11\n10\n21\n-10\n31\n0\n" + texts +
         "0\nENDSEC\n0\nEOF\n";
}

class StyleFonts : public testing::TestWithParam<std::tuple<FontRow, probe_open::WayRow>> {};

TEST_P(StyleFonts, AreFoundByTheNameTheFolderGivesThem) {
  const auto& [row, way] = GetParam();
  const fs::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty() && fs::exists(data / "fonts/shx/iso3098.shx"), "test data");
  TempFolder home("jv_probe_style_fonts_home");
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
  fs::create_directories(home / "Fonts");
  fs::copy_file(data / "fonts/shx/iso3098.shx", home / "Fonts" / row.onDisk);
  TempFolder temp("jv_probe_style_fonts");
  temp.Write("styled.dxf", StyledDrawing(row));
  const probe_open::OpenDrawing open(temp);
  const ProbeOutput r =
      probe_open::ReadBy(way.way, open, temp.File("styled.dxf"), "--dump --log --home " + Shell(home.Slash()));
  ASSERT_EQ(r.status, 0) << r.out;
  const auto messages = probe_test::WholeMessages(r.out);
  if (row.found) {
    EXPECT_TRUE(messages.empty()) << messages[0];
    return;
  }
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_NE(messages[0].find("\"" + Text(jv::kFontsNotFound) + "\n" + row.shown + "\""), std::string::npos)
      << messages[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, StyleFonts,
                         testing::Combine(testing::ValuesIn(kFontRows), testing::ValuesIn(probe_open::kEngineWays)),
                         probe_open::RowOnWayName);

// The shared case: the symbol put into SYMBOL under its CP932 bytes, the
// drawing that places it opened and exported.
TEST(ProbeNamedFiles, SharedDrawingPlacesTheCp932Symbol) {
  const fs::path cases = probe_import::SharedCase("paths/symbols_cp932");
  JV_REQUIRE_INPUT(!cases.empty(), "shared cases");
  TempFolder home("jv_probe_named_shared");
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
  fs::create_directories(home / "SYMBOL");
  fs::copy_file(cases / "kigou_symbol.jvs", home / "SYMBOL" / (kKigou + ".jvs"));
  home.Write("s.probe", "");
  const ProbeOutput r = Probe("--log --home " + Shell(home.Slash()) + " --open " +
                              Shell((cases / "drawing_places_kigou.jv1").string()) + " --dxf " +
                              Shell(home.File("out.dxf")) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(probe_test::WholeMessages(r.out).empty()) << r.out;
  const auto entities = DxfEntities(home.Read("out.dxf"));
  EXPECT_GE(CountEntities(entities, "LINE"), 1);
  EXPECT_GE(CountEntities(entities, "CIRCLE"), 1);
  EXPECT_EQ(CountEntities(entities, "TEXT"), 0);
}

}  // namespace probe_named_files
