// The program's own DXF exports, today's and those written before the
// export named itself, and a JWW drawing program's DXF texts, through every
// road that reads a DXF: File ▸ Open and the DWG-read item (the CAD engine)
// and the DXF-read item (the import panel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"
#include "required_inputs.h"

namespace {

using probe_import::Geom;
using probe_import::Samples;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

enum class DxfRoad { FileOpen, DwgReadItem, DxfReadItem };
struct DxfRoadRow {
  const char* name;
  DxfRoad road;
};
const DxfRoadRow kDxfRoads[] = {{"file_open", DxfRoad::FileOpen},
                                {"dwg_read_item", DxfRoad::DwgReadItem},
                                {"dxf_read_item", DxfRoad::DxfReadItem}};

ProbeOutput ReadDxfBy(DxfRoad road, const TempFolder& temp, const std::string& dxf) {
  if (road == DxfRoad::FileOpen) return Probe("--open " + Shell(dxf) + " --dump");
  temp.Write("read.probe",
             "file " + dxf + "\naction " + (road == DxfRoad::DwgReadItem ? "DWGReadItem" : "DXFReadItem") + "\n");
  return Probe("--dump " + Shell(temp.File("read.probe")));
}

// One element of a dump.
struct DumpElement {
  int type = -1, color = -1, linetype = -1;
  std::vector<double> geom;
  std::string text;
};

int IntField(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 2));
}

std::vector<DumpElement> DumpElements(const std::string& dump) {
  std::vector<DumpElement> out;
  for (const std::string& line : LinesStartingWith(dump, "element ")) {
    DumpElement e{IntField(line, "type"), IntField(line, "color"), IntField(line, "linetype"), Geom(line), ""};
    const size_t from = line.find(" text1=\"") + 8;
    e.text = line.substr(from, line.find("\" text2=", from) - from);
    out.push_back(std::move(e));
  }
  return out;
}

bool Near(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::fabs(a[i] - b[i]) <= tolerance)) return false;
  return true;
}

// The element of `type` (and text) at the geometry, or nullptr. A note's
// angle (its third number) is compared by the direction it gives.
const DumpElement* Find(const std::vector<DumpElement>& es, int type, std::vector<double> geom,
                        const std::string& text = "") {
  for (const DumpElement& e : es) {
    if (e.type != type || e.text != text) continue;
    std::vector<double> same = e.geom;
    if (type == 32 && same.size() > 2 && geom.size() > 2)
      same[2] = geom[2] + std::remainder(same[2] - geom[2], 2 * std::numbers::pi);
    if (Near(same, geom, 1e-5)) return &e;
  }
  return nullptr;
}

std::string Describe(const std::vector<DumpElement>& es) {
  std::string s;
  for (const DumpElement& e : es) {
    s += "type=" + std::to_string(e.type) + " color=" + std::to_string(e.color) +
         " linetype=" + std::to_string(e.linetype) + " text=" + e.text + " geom=";
    for (double v : e.geom) s += std::to_string(v) + ",";
    s += "\n";
  }
  return s;
}

// CP932 bytes and their UTF-8 as the dump gives them.
const std::string kJapanese = "\x93\xfa\x96\x7b\x8c\xea ABC";  // 日本語 ABC
const std::string kJapaneseUtf8 = "日本語 ABC";
const std::string kDrawing = "\x90\x7d\x96\xca";  // 図面
const std::string kDrawingUtf8 = "図面";

class OwnExportRoads : public ::testing::TestWithParam<DxfRoadRow> {};

// A drawing with every line type and colour and notes of Latin and
// Japanese text, exported and read back: line types 1 to 4 as written (5,
// which has no DXF line type of its own, as 4), every colour, and the
// notes at their place and size.
TEST_P(OwnExportRoads, TodaysExportReadsBackAsDrawn) {
  TempFolder temp("jv_own_export_now");
  jv::Drawing d;
  const jv::ModelSettings s;
  jv::NewDrawing(d, "own.jv1", s);
  for (int lt = 0; lt <= 5; ++lt) jv::AddLineElement(d, 2, lt, 1, 0, 10 * lt, 100, 10 * lt);
  for (int c = 1; c <= 15; ++c)
    if (c != 7) jv::AddLineElement(d, c, 1, 1, 200, 10 * c, 300, 10 * c);
  jv::AddTextElement(d, s, 1, 0, 100, 0, 3.5, "AB 12", "", 0);
  jv::AddTextElement(d, s, 3, 0, 120, 0, 3, kJapanese, "", 0);
  jv::AddTextElement(d, s, 4, 50, 150, std::numbers::pi / 6, 5, kDrawing, "", 0);
  ASSERT_TRUE(jv::SaveDrawingFile(d, temp / "own.jv1").ok);
  const ProbeOutput written = Probe("--open " + Shell(temp.File("own.jv1")) + " --dxf " + Shell(temp.File("own.dxf")));
  ASSERT_EQ(written.status, 0) << written.out.substr(0, 2000);

  const ProbeOutput r = ReadDxfBy(GetParam().road, temp, temp.File("own.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<DumpElement> es = DumpElements(r.out);
  for (int lt = 0; lt <= 5; ++lt) {
    SCOPED_TRACE("line type " + std::to_string(lt));
    const DumpElement* e = Find(es, 1, {0, 10.0 * lt, 100, 10.0 * lt});
    ASSERT_NE(e, nullptr) << Describe(es);
    EXPECT_EQ(e->linetype, std::min(lt, 4));
    EXPECT_EQ(e->color, 2);
  }
  for (int c = 1; c <= 15; ++c) {
    if (c == 7) continue;
    SCOPED_TRACE("colour " + std::to_string(c));
    const DumpElement* e = Find(es, 1, {200, 10.0 * c, 300, 10.0 * c});
    ASSERT_NE(e, nullptr) << Describe(es);
    EXPECT_EQ(e->color, c);
    EXPECT_EQ(e->linetype, 1);
  }
  EXPECT_NE(Find(es, 32, {0, 100, 0, 3.5}, "AB 12"), nullptr) << Describe(es);
  EXPECT_NE(Find(es, 32, {0, 120, 0, 3}, kJapaneseUtf8), nullptr) << Describe(es);
  EXPECT_NE(Find(es, 32, {50, 150, std::numbers::pi / 6, 5}, kDrawingUtf8), nullptr) << Describe(es);
}

// An export written before the export named itself (by hand, as that
// writer laid it out): its line types by their names, its colours 9 to 16
// as the indices 8 to 15 they stood for, and its texts at the size and
// place it gave them (height the note's size, width factor 0.7), with or
// without the version and code page in its header.
TEST_P(OwnExportRoads, ExportFromBeforeTheCommentReadsAsItWasWritten) {
  using jv::test::OldDxfLine;
  using jv::test::OldDxfText;
  std::vector<std::string> entities;
  const char* const types[] = {"CONTINUOUS", "DASHED", "DOT", "DASHDOT", "DIVIDE"};
  for (int lt = 0; lt <= 4; ++lt) {
    const auto line = OldDxfLine("Walls", types[lt], 3, 0, 10 * lt, 100, 10 * lt);
    entities.insert(entities.end(), line.begin(), line.end());
  }
  for (int aci = 1; aci <= 16; ++aci) {
    if (aci == 7 || aci == 8) continue;  // white and black: the automatic pen
    const auto line = OldDxfLine("Walls", "CONTINUOUS", aci, 200, 10 * aci, 300, 10 * aci);
    entities.insert(entities.end(), line.begin(), line.end());
  }
  for (const auto& text : {OldDxfText("NULL", 1, 10, 20, 3.5, 0, "AB 12"), OldDxfText("Walls", 3, 10, 40, 3, 0, kJapanese),
                           OldDxfText("Walls", 5, 50, 150, 5, 30, kDrawing)})
    entities.insert(entities.end(), text.begin(), text.end());
  TempFolder temp("jv_own_export_old");
  for (const bool versionInHeader : {false, true}) {
    SCOPED_TRACE(versionInHeader ? "version in the header" : "empty header");
    temp.Write("old.dxf", jv::test::OldDxfExport({"Walls"}, entities, versionInHeader));
    const ProbeOutput r = ReadDxfBy(GetParam().road, temp, temp.File("old.dxf"));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const std::vector<DumpElement> es = DumpElements(r.out);
    for (int lt = 0; lt <= 4; ++lt) {
      const DumpElement* e = Find(es, 1, {0, 10.0 * lt, 100, 10.0 * lt});
      ASSERT_NE(e, nullptr) << lt << "\n" << Describe(es);
      EXPECT_EQ(e->linetype, lt);
    }
    // Colours 1 to 6 as always: red 1 is index 1, yellow 2 index 4 ...
    const int index[17] = {-1, 1, 4, 2, 6, 3, 5, -1, -1, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int aci = 1; aci <= 16; ++aci) {
      if (index[aci] < 0) continue;
      const DumpElement* e = Find(es, 1, {200, 10.0 * aci, 300, 10.0 * aci});
      ASSERT_NE(e, nullptr) << aci << "\n" << Describe(es);
      EXPECT_EQ(e->color, index[aci]) << "DXF colour " << aci;
    }
    EXPECT_NE(Find(es, 32, {10, 20, 0, 3.5}, "AB 12"), nullptr) << Describe(es);
    EXPECT_NE(Find(es, 32, {10, 40, 0, 3}, kJapaneseUtf8), nullptr) << Describe(es);
    EXPECT_NE(Find(es, 32, {50, 150, std::numbers::pi / 6, 5}, kDrawingUtf8), nullptr) << Describe(es);
  }
}

// Another program's DXF keeps the general rules: a JWW drawing program
// writes its 3 mm text "日本語 ABC" as height 3, width factor 1, and one 5
// high, width factor 0.6, as height 5, 0.6: both are notes of size 3 at
// their point, as the JWW road reads the drawing; a Latin text's height is
// its capitals'. Its line type DASHED (dash 3, gap 1) is sorted by its
// dashes on the engine's roads (dotted), by its name on the panel's.
TEST_P(OwnExportRoads, OtherProgramsTextsAndLineTypesKeepTheGeneralRules) {
  using Groups = std::vector<std::pair<int, std::string>>;
  const Groups groups = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_932"},
      {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {70, "1"}, {0, "LTYPE"},
      {2, "DASHED"}, {70, "0"}, {3, "__ __"}, {72, "65"}, {73, "2"}, {40, "4.0"}, {49, "3.0"}, {49, "-1.0"},
      {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
      {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "3"}, {41, "1"}, {1, kJapanese},
      {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "20"}, {40, "5"}, {41, "0.6"}, {1, kJapanese},
      {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "40"}, {40, "6.5"}, {1, "ABC"},
      {0, "LINE"}, {8, "0"}, {6, "DASHED"}, {10, "0"}, {20, "60"}, {11, "100"}, {21, "60"},
      {0, "ENDSEC"}, {0, "EOF"}};
  std::string dxf;
  for (const auto& [code, value] : groups) dxf += std::to_string(code) + "\r\n" + value + "\r\n";
  TempFolder temp("jv_other_dxf_texts");
  temp.Write("other.dxf", dxf);
  const ProbeOutput r = ReadDxfBy(GetParam().road, temp, temp.File("other.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<DumpElement> es = DumpElements(r.out);
  EXPECT_NE(Find(es, 32, {0, 0, 0, 3}, kJapaneseUtf8), nullptr) << Describe(es);
  EXPECT_NE(Find(es, 32, {0, 20, 0, 3}, kJapaneseUtf8), nullptr) << Describe(es);
  EXPECT_NE(Find(es, 32, {0, 37.7, 0, 10}, "ABC"), nullptr) << Describe(es);
  const DumpElement* line = Find(es, 1, {0, 60, 100, 60});
  ASSERT_NE(line, nullptr) << Describe(es);
  EXPECT_EQ(line->linetype, GetParam().road == DxfRoad::DxfReadItem ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Roads, OwnExportRoads, ::testing::ValuesIn(kDxfRoads),
                         [](const auto& i) { return std::string(i.param.name); });

// The shared JWW drawings exported and read back on every road: every
// point, line, circle, arc and note comes back with its colour and line
// type, every note at its place and size.
struct SharedRow {
  const char* name;
  const char* file;
};
class SharedDrawingsRoundTrip : public ::testing::TestWithParam<SharedRow> {};
TEST_P(SharedDrawingsRoundTrip, OnEveryRoad) {
  const auto data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_own_export_shared");
  const std::string dxf = temp.File("out.dxf");
  const ProbeOutput drawn =
      Probe("--open " + Shell((data / "jww/ezjww" / GetParam().file).string()) + " --dump --dxf " + Shell(dxf));
  ASSERT_EQ(drawn.status, 0) << drawn.out.substr(0, 2000);
  std::vector<DumpElement> plain;
  for (DumpElement& e : DumpElements(drawn.out))
    if (e.type == 0 || e.type == 1 || e.type == 2 || e.type == 3 || e.type == 32) plain.push_back(std::move(e));
  ASSERT_GT(plain.size(), 50u);
  for (const DxfRoadRow& road : kDxfRoads) {
    SCOPED_TRACE(road.name);
    const ProbeOutput r = ReadDxfBy(road.road, temp, dxf);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::vector<DumpElement> read = DumpElements(r.out);
    int wrong = 0;
    for (const DumpElement& e : plain) {
      const DumpElement* back = Find(read, e.type, e.geom, e.text);
      const bool same = back && back->color == e.color && (e.type == 32 || back->linetype == e.linetype);
      if (!same && ++wrong <= 5)
        ADD_FAILURE() << "drawn: " << Describe({e}) << "read: " << (back ? Describe({*back}) : "nothing\n");
    }
    EXPECT_EQ(wrong, 0);
  }
}
INSTANTIATE_TEST_SUITE_P(Drawings, SharedDrawingsRoundTrip,
                         ::testing::Values(SharedRow{"Test1", "Test1.jww"}, SharedRow{"Test2", "Test2.jww"},
                                           SharedRow{"Test3", "Test3.jww"}, SharedRow{"Test6", "Test6.jww"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
