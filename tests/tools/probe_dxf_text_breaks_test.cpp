// Line breaks in the texts of DXF drawings, on every road that reads them,
// through the DXF export and the program's own files; expected values are
// ezdxf's, frozen below.
//
// - MTEXT: the column break "\N" and the break of a dimension's text before
//   its part below the line "\X" stayed as text ("\Xafter", "\N col",
//   "\XTYP"); ezdxf's MTEXT parser breaks there (NEW_COLUMN,
//   WRAP_AT_DIMLINE), and so does the program, as for "\P".
// - TEXT: a text holding a line feed (text_line_break.dxf, `A\U+000AB`) was
//   exported raw; ezdxf refused the file ("Invalid group code") and the
//   program read back 2 of its 3 elements. The export writes it "A^JB" and
//   every road reads that back as the text it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dxf_text_breaks {

namespace fs = std::filesystem;
using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::WayRow;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// One element of a dump: its layer, the first text and the point. A text
// may hold a line break, so records are cut where the next "element"
// record starts, not at line ends.
struct Element {
  int layer = -1;
  int type = -1;
  std::string text;
  double x = 0, y = 0, size = 0;
};

std::vector<Element> Elements(const std::string& out) {
  const std::string head = "element ";
  std::vector<size_t> starts;
  if (out.compare(0, head.size(), head) == 0) starts.push_back(0);
  for (size_t at = out.find("\n" + head); at != std::string::npos; at = out.find("\n" + head, at + 1))
    starts.push_back(at + 1);
  std::vector<Element> es;
  for (size_t k = 0; k < starts.size(); ++k) {
    const std::string rec = out.substr(starts[k], (k + 1 < starts.size() ? starts[k + 1] : out.size()) - starts[k]);
    const auto field = [&](const std::string& name) {
      const size_t f = rec.find(" " + name + "=");
      return f == std::string::npos ? std::string() : rec.substr(f + name.size() + 2);
    };
    Element e;
    e.type = std::atoi(field("type").c_str());
    e.layer = std::atoi(field("layer").c_str());
    // A note's geometry: x, y, angle, size.
    double g[4] = {};
    std::string geom = field("geom");
    for (char& c : geom)
      if (c == ',') c = ' ';
    std::istringstream(geom) >> g[0] >> g[1] >> g[2] >> g[3];
    e.x = g[0], e.y = g[1], e.size = g[3];
    const size_t t = rec.find(" text1=\"");
    const size_t tend = t == std::string::npos ? t : rec.find("\" text2=", t);
    if (tend != std::string::npos) e.text = rec.substr(t + 8, tend - t - 8);
    es.push_back(std::move(e));
  }
  return es;
}

// The index of the layer of that name on the first page, -1 without one.
int LayerNamed(const std::string& out, const std::string& name) {
  for (const std::string& line : probe_test::LinesStartingWith(out, "layer 0."))
    if (line.find(" name=\"" + name + "\"") != std::string::npos) return std::atoi(line.c_str() + 8);
  return -1;
}

std::vector<std::string> NoteTexts(const std::vector<Element>& es, int layer = -1) {
  std::vector<std::string> texts;
  for (const Element& e : es)
    if (e.type == 32 && (layer < 0 || e.layer == layer)) texts.push_back(e.text);
  return texts;
}

// ---- multi-line texts ---------------------------------------------------------------

// A dimension whose text has a part below its line, by hand: block *D1 of
// a line and an MTEXT "12\XTYP", placed by the DIMENSION.
std::string DimensionBelowItsLine() {
  const jv::test::DxfGroups groups = {
      {"0", "SECTION"}, {"2", "HEADER"}, {"9", "$ACADVER"}, {"1", "AC1015"}, {"0", "ENDSEC"},
      {"0", "SECTION"}, {"2", "BLOCKS"},
      {"0", "BLOCK"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbBlockBegin"}, {"2", "*D1"}, {"70", "1"},
      {"10", "0"}, {"20", "0"},
      {"0", "LINE"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbLine"}, {"10", "0"}, {"20", "0"},
      {"11", "40"}, {"21", "0"},
      {"0", "MTEXT"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbMText"}, {"10", "20"}, {"20", "6"},
      {"40", "2.5"}, {"71", "8"}, {"1", "12\\XTYP"},
      {"0", "ENDBLK"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbBlockEnd"}, {"0", "ENDSEC"},
      {"0", "SECTION"}, {"2", "ENTITIES"},
      {"0", "DIMENSION"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbDimension"}, {"2", "*D1"},
      {"10", "40"}, {"20", "0"}, {"11", "20"}, {"21", "3"}, {"70", "1"}, {"100", "AcDbAlignedDimension"},
      {"13", "0"}, {"23", "0"}, {"14", "40"}, {"24", "0"},
      {"0", "ENDSEC"}, {"0", "EOF"}};
  std::string text;
  for (const auto& [code, value] : groups) text += code + "\n" + value + "\n";
  return text;
}

struct BreakRow {
  const char* name;
  const char* sharedCase;  // under the shared cases, or null: DimensionBelowItsLine
  const char* layer;
  // ezdxf's MTextParser of the MTEXT: its words and blanks, a line ended at
  // NEW_PARAGRAPH, NEW_COLUMN and WRAP_AT_DIMLINE.
  std::vector<std::string> lines;
};
void PrintTo(const BreakRow& row, std::ostream* os) { *os << row.name; }

const BreakRow kBreaks[] = {
    {"paragraphs", "import_names/mtext_format_r2000.dxf", "MTP", {"line one", "line two", "line three"}},
    {"column_and_dimension_line", "import_names/mtext_format_r2000.dxf", "MTX", {"tab", "after ", " col"}},
    {"dimension_text_below_its_line", nullptr, "0", {"12", "TYP"}},
};

class MTextBreaks : public testing::TestWithParam<std::tuple<BreakRow, WayRow>> {};

// The DXF-read item leaves multi-line texts out (named as such): the roads
// through the CAD engine read them.
TEST_P(MTextBreaks, EachPartIsANoteALineLower) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_text_breaks");
  std::string file;
  if (row.sharedCase) {
    const fs::path shared = probe_import::SharedCase(row.sharedCase);
    JV_REQUIRE_INPUT(!shared.empty(), "shared cases");
    file = temp.File(shared.filename().string());
    fs::copy_file(shared, file);
  } else {
    file = temp.File("dimension_below.dxf");
    temp.Write("dimension_below.dxf", DimensionBelowItsLine());
  }
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const int layer = LayerNamed(r.out, row.layer);
  ASSERT_GE(layer, 0) << r.out.substr(0, 2000);
  std::vector<Element> notes;
  for (const Element& e : Elements(r.out))
    if (e.type == 32 && e.layer == layer) notes.push_back(e);
  ASSERT_EQ(NoteTexts(notes), row.lines) << r.out.substr(0, 3000);
  for (size_t k = 1; k < notes.size(); ++k) EXPECT_LT(notes[k].y, notes[k - 1].y - notes[k].size / 2) << k;
}

INSTANTIATE_TEST_SUITE_P(Probe, MTextBreaks, testing::Combine(testing::ValuesIn(kBreaks), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// ---- texts holding control characters -------------------------------------------------

// ezdxf's decode_dxf_unicode of the file's TEXTs: `A\U+000AB`, `C\U+000DD`.
const std::vector<std::string> kBrokenTexts = {"A\nB", "C\rD"};

fs::path LineBreakCase() { return probe_import::SharedCase("import_names/text_line_break.dxf"); }

// The export of text_line_break.dxf as File > Open reads it, written once.
const std::string& LineBreakExport() {
  static const std::string bytes = [] {
    TempFolder temp("jv_probe_text_breaks_export");
    const ProbeOutput r =
        Probe("--open " + Shell(LineBreakCase().string()) + " --dxf " + Shell(temp.File("out.dxf")));
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    return temp.Read("out.dxf");
  }();
  return bytes;
}

class TextControlCharacters : public testing::TestWithParam<WayRow> {};

TEST_P(TextControlCharacters, ComeInAsTheyWere) {
  JV_REQUIRE_INPUT(!LineBreakCase().empty(), "shared cases");
  TempFolder temp("jv_probe_text_controls");
  fs::copy_file(LineBreakCase(), temp.File("text_line_break.dxf"));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("text_line_break.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Element> es = Elements(r.out);
  EXPECT_EQ(es.size(), 3u) << r.out.substr(0, 3000);
  EXPECT_EQ(NoteTexts(es), kBrokenTexts);
}

// The export keeps each value on its line, as caret codes; ezdxf read it
// whole: a TEXT "A^JB" (caret_decode: "A\nB"), a TEXT "C^MD", a LINE.
// Every road reads the three elements back, the texts as they were.
TEST_P(TextControlCharacters, ReadBackFromTheExport) {
  JV_REQUIRE_INPUT(!LineBreakCase().empty(), "shared cases");
  const std::string& dxf = LineBreakExport();
  const std::vector<jv::test::DxfGroups> entities = jv::test::DxfEntities(dxf);
  ASSERT_EQ(entities.size(), 3u) << dxf;
  EXPECT_EQ(jv::test::GroupValue(entities[0], "  1"), "A^JB");
  EXPECT_EQ(jv::test::GroupValue(entities[1], "  1"), "C^MD");
  EXPECT_EQ(jv::test::GroupValue(entities[2], "  0"), "LINE");
  // Every line of the file ends with CR LF: no bare line feed or return.
  for (const std::string& line : jv::test::DxfLines(dxf)) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;

  TempFolder temp("jv_probe_text_controls_back");
  temp.Write("export.dxf", dxf);
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("export.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Element> es = Elements(r.out);
  EXPECT_EQ(es.size(), 3u) << r.out.substr(0, 3000);
  EXPECT_EQ(NoteTexts(es), kBrokenTexts);
}

INSTANTIATE_TEST_SUITE_P(Probe, TextControlCharacters, testing::ValuesIn(kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

// The drawing file and the QX7 file keep a text by its length: the line
// feed and the return come back unchanged.
TEST(TextControlCharacters, KeptByTheDrawingFiles) {
  JV_REQUIRE_INPUT(!LineBreakCase().empty(), "shared cases");
  TempFolder temp("jv_probe_text_controls_files");
  const ProbeOutput saved = Probe("--open " + Shell(LineBreakCase().string()) + " --save " +
                                  Shell(temp.File("kept.jv1")) + " --qx7 " + Shell(temp.File("kept.qx7")));
  ASSERT_EQ(saved.status, 0) << saved.out.substr(0, 2000);
  for (const char* name : {"kept.jv1", "kept.qx7"}) {
    const ProbeOutput r = Probe("--open " + Shell(temp.File(name)) + " --dump");
    ASSERT_EQ(r.status, 0) << name << r.out.substr(0, 2000);
    EXPECT_EQ(NoteTexts(Elements(r.out)), kBrokenTexts) << name;
  }
}

}  // namespace probe_dxf_text_breaks
