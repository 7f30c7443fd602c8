// Layer and block names of drawings in other code pages, on every road that
// reads them (File > Open, the start-up read, the DWG- and DXF-read items).
// A layer "Wände" of ANSI_1252 came in as "W舅de", its bytes read as
// Shift-JIS, and the saved drawing and the DXF export kept it so; names
// that differ only in characters Shift-JIS lacks became one ("Bé" and "Bè"
// one block: the second insert drew the first block; "벽", "문" and "창" one
// layer of one colour); and a layer's "?" was counted once for every entity
// on it; "ア" and "ヂ" of a Shift-JIS file were one layer, their second
// bytes compared without case. The elements expected are what ezdxf reads
// of the same files, each name as Shift-JIS keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace probe_import_names {

using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::RowOnWayName;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_test::DumpField;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The drawing's elements as "type|layer's name|colour|geometry|text".
std::vector<std::string> Elements(const std::string& dump) {
  std::map<std::string, std::string> layers;  // "page.layer" -> name
  for (const std::string& line : LinesStartingWith(dump, "layer ")) {
    const size_t blank = line.find(' ', 6);
    layers[line.substr(6, blank - 6)] = DumpField(line, "name");
  }
  std::vector<std::string> elements;
  for (const std::string& line : LinesStartingWith(dump, "element ")) {
    const std::string layer = layers[DumpField(line, "page") + "." + DumpField(line, "layer")];
    elements.push_back(DumpField(line, "type") + "|" + layer + "|" + DumpField(line, "color") + "|" + DumpField(line, "geom") +
                       "|" + DumpField(line, "text1"));
  }
  return elements;
}

std::vector<std::string> LayerNames(const std::string& dump) {
  std::vector<std::string> names;
  for (const std::string& line : LinesStartingWith(dump, "layer ")) names.push_back(DumpField(line, "name"));
  return names;
}

// A DXF of layers (name, colour) and entities, as the file's bytes.
std::string NamesDxf(const std::string& version, const std::string& codePage,
                     const std::vector<std::pair<std::string, int>>& layers, const std::string& entities) {
  std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n9\n$DWGCODEPAGE\n3\n" + codePage +
                    "\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n" + std::to_string(layers.size()) +
                    "\n";
  for (const auto& [name, colour] : layers)
    dxf += "0\nLAYER\n2\n" + name + "\n70\n0\n62\n" + std::to_string(colour) + "\n6\nCONTINUOUS\n";
  return dxf + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::string Line(const std::string& layer, int y) {
  const std::string at = std::to_string(y);
  return "0\nLINE\n8\n" + layer + "\n10\n0\n20\n" + at + "\n30\n0\n11\n10\n21\n" + at + "\n31\n0\n";
}

std::string TextOn(const std::string& layer, int y, const std::string& text) {
  return "0\nTEXT\n8\n" + layer + "\n10\n0\n20\n" + std::to_string(y) + "\n30\n0\n40\n2.5\n1\n" + text + "\n";
}

const std::string kWall = "\xEB\xB2\xBD", kDoor = "\xEB\xAC\xB8", kWindow = "\xEC\xB0\xBD";  // 벽 문 창, UTF-8

struct NamesRow {
  const char* name;
  const char* sharedCase;  // a file of the shared cases (import_names/), or
  std::string (*contents)();  // the file the test writes
  const char* extension;
  std::vector<std::string> elements;  // as Elements() gives them
  size_t replaced;  // what the message counts; 0: none
  size_t numbered;  // layers kept apart by a number; 0: no message
};

void PrintTo(const NamesRow& row, std::ostream* os) { *os << row.name; }

// layer_names_ansi_1252 of the cases, as DXF and as DWG: two lines, a
// block's circle and a text.
const std::vector<std::string> kAnsi1252 = {
    "1|W?nde|1|0.000000,0.000000,10.000000,0.000000|",
    "1|T?ren|2|0.000000,5.000000,10.000000,5.000000|",
    "2|0|0|30.000000,0.000000,2.000000,0.000000,6.283185|",
    "32|T?ren|2|0.000000,19.292308,0.000000,3.076923|caf?",
};

const NamesRow kDxfRows[] = {
    // "Wände", "Türen" and "café" each replace one character.
    {"layers_ansi_1252", "layer_names_ansi_1252.dxf", nullptr, ".dxf", kAnsi1252, 3, 0},
    // Block "Bé" holds a circle and "Bè" a line: two blocks, as the file
    // spells them; their names reach no element, so nothing was replaced.
    {"blocks_same_after_replacement", "blocks_same_after_replacement_r2018.dxf", nullptr, ".dxf",
     {"2|0|0|0.000000,0.000000,5.000000,0.000000,6.283185|", "1|0|0|50.000000,0.000000,60.000000,0.000000|"},
     0, 0},
    // The door ("문") a circle, the window ("창") a rectangle.
    {"korean_door_window", "korean_door_window_r2010.dxf", nullptr, ".dxf",
     {"2|0|0|0.000000,0.000000,5.000000,0.000000,6.283185|", "1|0|0|50.000000,0.000000,70.000000,0.000000|",
      "1|0|0|70.000000,0.000000,70.000000,2.000000|", "1|0|0|70.000000,2.000000,50.000000,2.000000|",
      "1|0|0|50.000000,2.000000,50.000000,0.000000|"},
     0, 0},
    // Layers "벽", "문" and "창" of colours 1, 3 and 5: three layers, in the
    // order the file lists them, each of its own colour.
    {"korean_layers", nullptr,
     [] {
       return NamesDxf("AC1027", "ANSI_1252", {{kWall, 1}, {kDoor, 3}, {kWindow, 5}},
                       Line(kWindow, 10) + Line(kWall, 0) + Line(kDoor, 5));
     },
     ".dxf",
     {"1|?(3)|3|0.000000,10.000000,10.000000,10.000000|", "1|?|1|0.000000,0.000000,10.000000,0.000000|",
      "1|?(2)|2|0.000000,5.000000,10.000000,5.000000|"},
     3, 2},
    // A layer "Lé" that three texts use: one character replaced, not four.
    {"one_name_three_texts", nullptr,
     [] {
       return NamesDxf("AC1027", "ANSI_1252", {{"L\xC3\xA9", 1}},
                       TextOn("L\xC3\xA9", 0, "A0") + TextOn("L\xC3\xA9", 5, "A1") + TextOn("L\xC3\xA9", 10, "A2"));
     },
     ".dxf",
     {"32|L?|1|0.000000,-0.884615,0.000000,3.846154|A0", "32|L?|1|0.000000,4.115385,0.000000,3.846154|A1",
      "32|L?|1|0.000000,9.115385,0.000000,3.846154|A2"},
     1, 0},
    // Layers "éA" and "èA": one length and last byte (one slot of the names
    // the read asked for last), and one name once replaced. Their lines come
    // in turn: each name's "?" counted once, the second kept apart.
    {"one_slot_in_turn", nullptr,
     [] {
       const std::string e = "\xC3\xA9" "A", g = "\xC3\xA8" "A";
       return NamesDxf("AC1027", "ANSI_1252", {{e, 1}, {g, 3}}, Line(e, 0) + Line(g, 5) + Line(e, 10) + Line(g, 15));
     },
     ".dxf",
     {"1|?A|1|0.000000,0.000000,10.000000,0.000000|", "1|?A(2)|2|0.000000,5.000000,10.000000,5.000000|",
      "1|?A|1|0.000000,10.000000,10.000000,10.000000|", "1|?A(2)|2|0.000000,15.000000,10.000000,15.000000|"},
     2, 1},
    // "Стены" of ANSI_1251: Shift-JIS holds the Cyrillic letters.
    {"russian_ansi_1251", nullptr,
     [] { return NamesDxf("AC1015", "ANSI_1251", {{"\xD1\xF2\xE5\xED\xFB", 1}}, Line("\xD1\xF2\xE5\xED\xFB", 0)); },
     ".dxf", {"1|Стены|1|0.000000,0.000000,10.000000,0.000000|"}, 0, 0},
    // "墙体" of ANSI_936: Shift-JIS lacks 墙.
    {"chinese_ansi_936", nullptr,
     [] { return NamesDxf("AC1015", "ANSI_936", {{"\xC7\xBD\xCC\xE5", 1}}, Line("\xC7\xBD\xCC\xE5", 0)); },
     ".dxf", {"1|?体|1|0.000000,0.000000,10.000000,0.000000|"}, 1, 0},
    // "ア" and "ヂ" of ANSI_932 (83 41 and 83 61) differ only in a second
    // byte that is a letter's: two layers, not one found without case.
    {"kana_trail_bytes_ansi_932", nullptr,
     [] {
       return NamesDxf("AC1015", "ANSI_932", {{"\x83\x41", 1}, {"\x83\x61", 3}},
                       Line("\x83\x41", 0) + Line("\x83\x61", 5));
     },
     ".dxf", {"1|ア|1|0.000000,0.000000,10.000000,0.000000|", "1|ヂ|2|0.000000,5.000000,10.000000,5.000000|"}, 0, 0},
};

// An R11 drawing whose header names ANSI_1252 (30), with a line on layer
// "Wände": the name was read as Shift-JIS.
std::string R12LayerNameDwg() {
  dwg12_fixture::R12File file;
  file.codePage = 30;
  file.layerName = "W\xE4nde";
  file.layerColor = 1;
  file.entities = {dwg12_fixture::Record(1, 0, dwg12_fixture::Dwg12Bytes().F64(0).F64(0).F64(0).F64(10).F64(0).F64(0))};
  const std::vector<std::uint8_t> bytes = file.Build();
  return std::string(bytes.begin(), bytes.end());
}

const NamesRow kDwgRows[] = {
    {"layers_ansi_1252_dwg", "layer_names_ansi_1252.dwg", nullptr, ".dwg", kAnsi1252, 3, 0},
    {"layer_ansi_1252_r11_dwg", nullptr, R12LayerNameDwg, ".dwg", {"1|W?nde|1|0.000000,0.000000,10.000000,0.000000|"},
     1, 0},
};

// The file of a row, in `temp` (a case is copied there, so that each road
// reads it by the same name).
std::string RowFile(const NamesRow& row, const TempFolder& temp) {
  const std::string name = std::string("names") + row.extension;
  if (row.contents) {
    temp.Write(name, row.contents());
    return temp.File(name);
  }
  const std::filesystem::path source = probe_import::SharedCase(std::filesystem::path("import_names") / row.sharedCase);
  if (source.empty()) return {};
  std::filesystem::copy_file(source, temp / name, std::filesystem::copy_options::overwrite_existing);
  return temp.File(name);
}

void ExpectMessages(const ProbeOutput& r, const std::string& file, const NamesRow& row) {
  const std::string replaced = file + "\n" + Text(jv::read_text::kReplacedCharacters);
  const std::string numbered = file + "\n" + Text(jv::read_text::kNumberedLayers);
  if (row.replaced == 0)
    EXPECT_EQ(r.out.find(replaced), std::string::npos) << r.out.substr(0, 3000);
  else
    EXPECT_NE(r.out.find(replaced + std::to_string(row.replaced) + "\""), std::string::npos) << r.out.substr(0, 3000);
  if (row.numbered == 0)
    EXPECT_EQ(r.out.find(numbered), std::string::npos) << r.out.substr(0, 3000);
  else
    EXPECT_NE(r.out.find(numbered + std::to_string(row.numbered) + "\""), std::string::npos) << r.out.substr(0, 3000);
}

class ImportNames : public testing::TestWithParam<std::tuple<NamesRow, WayRow>> {};

TEST_P(ImportNames, LayersAndBlocksAsTheFileNamesThem) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_names");
  const std::string file = RowFile(row, temp);
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  // The DWG- and DXF-read items read into the open drawing's page: its
  // line first.
  std::vector<std::string> elements = Elements(r.out);
  if (way.way == Way::DwgReadItem || way.way == Way::DxfReadItem) {
    if (!elements.empty() && elements.front().ends_with("|0.000000,0.000000,10.000000,10.000000|"))
      elements.erase(elements.begin());
  }
  EXPECT_EQ(elements, row.elements);
  ExpectMessages(r, file, row);
}

INSTANTIATE_TEST_SUITE_P(Probe, ImportNames, testing::Combine(testing::ValuesIn(kDxfRows), testing::ValuesIn(kDxfWays)),
                         RowOnWayName);
INSTANTIATE_TEST_SUITE_P(ProbeDwg, ImportNames,
                         testing::Combine(testing::ValuesIn(kDwgRows), testing::ValuesIn(kEngineWays)), RowOnWayName);

// The drawing saved keeps the names it read, and the DXF export writes
// them as a DXF name may hold them ("?" becomes "_"): neither keeps the
// file's bytes.
TEST(ImportNamesKept, SavedAndExportedAsRead) {
  TempFolder temp("jv_probe_names_kept");
  const std::string file = RowFile(kDxfRows[0], temp);
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  const std::string saved = temp.File("saved.jv1"), exported = temp.File("exported.dxf");
  const ProbeOutput r = Probe("--open " + Shell(file) + " --save " + Shell(saved) + " --dxf " + Shell(exported));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::string dxf = temp.Read("exported.dxf");
  for (const char* name : {"W_nde", "T_ren"}) EXPECT_NE(dxf.find(std::string("\n") + name + "\r\n"), std::string::npos) << name;
  EXPECT_EQ(dxf.find_first_of("\xE4\xFC"), std::string::npos);  // the file's ä and ü
  const std::pair<std::string, std::vector<std::string>> kept[] = {{saved, {"W?nde", "T?ren", "0"}},
                                                                   {exported, {"W_nde", "T_ren", "0"}}};
  for (const auto& [again, layers] : kept) {
    const ProbeOutput back = Probe("--open " + Shell(again) + " --dump");
    ASSERT_EQ(back.status, 0) << back.out.substr(0, 2000);
    EXPECT_EQ(LayerNames(back.out), layers) << again;
  }
}

// An attribute's definition outside a block shows its tag; the tag stays as
// the file spells it (UTF-8 from AC1021 on) and is shown as a text of the
// file.
TEST(ImportNamesTags, AttributeDefinitionShowsItsTag) {
  TempFolder temp("jv_probe_names_tag");
  temp.Write("tag.dxf", NamesDxf("AC1027", "ANSI_1252", {}, "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\n\n"
                                                             "3\nPrompt\n2\nN\xC3\xA9\n70\n0\n"));
  for (const WayRow& way : kEngineWays) {
    SCOPED_TRACE(way.name);
    const OpenDrawing open(temp);
    const ProbeOutput r = ReadBy(way.way, open, temp.File("tag.dxf"));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::vector<std::string> texts;
    for (const std::string& line : LinesStartingWith(r.out, "element "))
      if (DumpField(line, "type") == "32") texts.push_back(DumpField(line, "text1"));
    EXPECT_EQ(texts, std::vector<std::string>{"N?"});
  }
}

}  // namespace probe_import_names
