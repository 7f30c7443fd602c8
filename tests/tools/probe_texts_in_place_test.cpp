// Texts of other programs stand where the sender draws them, on every
// road. A fitted TEXT kept its height and ran past its second point over
// the cells after it; a multi-line attribute (R2018) was set by its
// single-line groups, not by the MTEXT it embeds: its lines stood in no box
// and off its attachment; a paragraph code without its ";" took every later
// paragraph with it, unsaid; and the lines of an MTEXT in columns of a
// height stayed in one column.
//
// Where the sender draws them is ezdxf's layout, frozen here (each note
// set in the program's own measure, each byte half its size wide: a note
// centred where ezdxf centres its text, ending where it ends it), or the
// same text as an MTEXT in the same file as File > Open sets it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_notes.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"

namespace probe_texts_in_place {

using probe_notes::Note;
using probe_notes::Notes;
using probe_notes::NthNote;
using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Way;
using probe_open::WayRow;
using probe_test::ProbeOutput;

// The dump gives six decimals.
constexpr double kTolerance = 1e-4;
constexpr double kPi = 3.14159265358979323846;

// What a road made of a row's file: the shared case, else the text the
// row writes; none where the case is absent.
std::optional<ProbeOutput> ReadRow(const TempFolder& temp, Way way, const char* shared, const std::string& written) {
  const std::string file = temp.File("read.dxf");
  if (!probe_import::PutCaseOrText(file, shared, written)) return std::nullopt;
  const OpenDrawing open(temp);
  return ReadBy(way, open, file);
}

std::string Dxf(const std::string& version, const std::string& blocks, const std::string& entities) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// ---- fitted texts ----------------------------------------------------------------

// A note that starts at `from`: one that spans its points ends at `to`,
// one that fits keeps the size of its height and ends short of `to`.
struct FitNote {
  const char* text;
  int nth;
  double from, to;
  double keptSize;  // 0: it spans its points
};

struct FitRow {
  const char* name;
  const char* shared;  // under the shared cases, else `written`
  std::string written;
  std::vector<FitNote> notes;
};
void PrintTo(const FitRow& row, std::ostream* os) { *os << row.name; }

// A block of ABCDEFGHIJ of height 5 fitted between (0, 0) and (30, 0),
// whose note at its height (38.5 long) would pass its second point,
// placed at x 100 as it is, at 200 stretched (2, 1), at 300 raised
// (1, 3) and at 400 squeezed (0.5, 1).
std::string FittedInBlocks() {
  const auto insert = [](const char* x, const char* xs, const char* ys) {
    return std::string("0\nINSERT\n8\n0\n2\nB\n10\n") + x + "\n20\n0\n41\n" + xs + "\n42\n" + ys + "\n";
  };
  return Dxf("AC1015",
             "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
             "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n1\nABCDEFGHIJ\n72\n5\n11\n30\n21\n0\n0\nENDBLK\n",
             insert("100", "1", "1") + insert("200", "2", "1") + insert("300", "1", "3") +
                 insert("400", "0.5", "1"));
}

const FitRow kFitRows[] = {
    // three cells 30 wide: the Japanese text (18 bytes at height 5, 45
    // long) and DRAWING NUMBER XX-12345 (23 bytes, its capitals 5 high:
    // 88.5 long) span their points; SHORT fits and keeps its height
    {"cells",
     "reads16/fit_cells.dxf",
     "",
     {{"部品名称および材質", 0, 1, 29, 0},
      {"DRAWING NUMBER XX-12345", 0, 31, 59, 0},
      {"SHORT", 0, 61, 89, 5 / 0.65}}},
    // measured where the block puts it: spanning 30 as it is, fitting in
    // the 60 the stretch gives it, spanning 30 raised and 15 squeezed
    {"in_blocks",
     nullptr,
     FittedInBlocks(),
     {{"ABCDEFGHIJ", 0, 100, 130, 0},
      {"ABCDEFGHIJ", 1, 200, 260, 5 / 0.65},
      {"ABCDEFGHIJ", 2, 300, 330, 0},
      {"ABCDEFGHIJ", 3, 400, 415, 0}}},
};

class FittedTexts : public testing::TestWithParam<std::tuple<FitRow, WayRow>> {};

TEST_P(FittedTexts, NeverRunPastTheirSecondPoint) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_fitted_texts");
  const std::optional<ProbeOutput> read = ReadRow(temp, way.way, row.shared, row.written);
  JV_REQUIRE_INPUT(read.has_value(), row.shared ? row.shared : row.name);
  const ProbeOutput& r = *read;
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Note> notes = Notes(r.out);
  for (const FitNote& fit : row.notes) {
    SCOPED_TRACE(std::string(fit.text) + " #" + std::to_string(fit.nth));
    const Note* note = NthNote(notes, fit.text, fit.nth);
    ASSERT_NE(note, nullptr) << r.out.substr(0, 3000);
    EXPECT_NEAR(note->angle, 0, 1e-9);
    EXPECT_NEAR(note->x, fit.from, kTolerance) << "it does not start at its first point";
    if (fit.keptSize == 0) {
      EXPECT_NEAR(note->x + note->Length(), fit.to, kTolerance) << "it does not span its points";
    } else {
      EXPECT_NEAR(note->size, fit.keptSize, kTolerance) << "it does not keep its height";
      EXPECT_LT(note->x + note->Length(), fit.to) << "it runs past its second point";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, FittedTexts,
                         testing::Combine(testing::ValuesIn(kFitRows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// ---- multi-line attributes -------------------------------------------------------

// A note's start, as File > Open sets the attribute's MTEXT twin.
struct LineNote {
  const char* text;
  double x, y, size;
};

struct AttributeRow {
  const char* name;
  const char* shared;  // under the shared cases, else `written`
  std::string written;
  double height;        // the text's
  double twinDx, twinDy;  // from the attribute's lines to its twin's
  double angle;         // of every line, radians
  std::vector<LineNote> lines;
};
void PrintTo(const AttributeRow& row, std::ostream* os) { *os << row.name; }

// The embedded object's groups of a multi-line text of height 2.5 at
// (50, 50) running up the page (its direction (0, 1)), attached bottom
// right, holding AB and CD.
constexpr const char* kTurnedGroups = "10\n50\n20\n50\n30\n0\n40\n2.5\n41\n0\n71\n9\n11\n0\n21\n1\n31\n0\n1\nAB\\PCD\n";

// That text as a multi-line attribute of an insert at the origin, and as
// its MTEXT twin 100 to the right.
std::string TurnedAttribute() {
  const std::string twin = std::string(kTurnedGroups).replace(3, 2, "150");
  return Dxf("AC1032", "0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n0\nENDBLK\n",
             "0\nMTEXT\n8\n0\n" + twin +
                 "0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n0\n20\n0\n"
                 "0\nATTRIB\n8\n0\n10\n50\n20\n50\n40\n2.5\n1\nAB\n2\nTAG\n70\n0\n101\nEmbedded Object\n" +
                 kTurnedGroups + "0\nSEQEND\n8\n0\n");
}

const AttributeRow kAttributeRows[] = {
    // a box 100 wide at (0, 20): CENTRED ATT centred on 50, RIGHT ATT
    // ending at 100, as its twin at (0, 50)
    {"box_width",
     "reads16/multiline_attribute_box_width.dxf",
     "",
     5,
     0,
     30,
     0,
     {{"CENTRED ATT", 28.846154, 13.230769, 7.692308}, {"RIGHT ATT", 65.384615, 5.459802, 7.692308}}},
    // A over B, their tops on the origin, as the twin at (200, 0)
    {"top_left",
     "reads16/multiline_attribute_top_left.dxf",
     "",
     2.5,
     200,
     0,
     0,
     {{"A", 0, -3.384615, 3.846154}, {"B", 0, -7.234615, 3.846154}}},
    // turned a quarter, attached bottom right: AB and CD end at y 50, CD's
    // foot on x 50
    {"turned_bottom_right",
     nullptr,
     TurnedAttribute(),
     2.5,
     100,
     0,
     kPi / 2,
     {{"AB", 46.999298, 46.153846, 3.846154}, {"CD", 50.849298, 46.153846, 3.846154}}},
};

class MultiLineAttributes : public testing::TestWithParam<std::tuple<AttributeRow, WayRow>> {};

TEST_P(MultiLineAttributes, StandAsTheirMTextTwins) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_attribute_boxes");
  const std::optional<ProbeOutput> read = ReadRow(temp, way.way, row.shared, row.written);
  JV_REQUIRE_INPUT(read.has_value(), row.shared ? row.shared : row.name);
  const ProbeOutput& r = *read;
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Note> notes = Notes(r.out);
  // The DXF-read item reads no MTEXT: the attribute's are the only notes
  // of its lines there. It steps them 1.6 heights apart, where File > Open
  // steps by the glyphs it measures.
  const bool item = way.way == Way::DxfReadItem;
  const double down = item ? 0.1 * row.height : kTolerance;
  for (const LineNote& line : row.lines) {
    SCOPED_TRACE(line.text);
    const Note* note = NthNote(notes, line.text, item ? 0 : 1);
    ASSERT_NE(note, nullptr) << r.out.substr(0, 3000);
    EXPECT_NEAR(note->angle, row.angle, kTolerance);
    EXPECT_NEAR(note->size, line.size, kTolerance);
    // Along the line exactly, across it within the item's step.
    const double along = std::cos(row.angle) * (note->x - line.x) + std::sin(row.angle) * (note->y - line.y);
    const double across = -std::sin(row.angle) * (note->x - line.x) + std::cos(row.angle) * (note->y - line.y);
    EXPECT_NEAR(along, 0, kTolerance) << "at " << note->x << ", " << note->y;
    EXPECT_NEAR(across, 0, down) << "at " << note->x << ", " << note->y;
    if (item) continue;
    const Note* twin = NthNote(notes, line.text, 0);
    ASSERT_NE(twin, nullptr);
    EXPECT_NEAR(twin->x - note->x, row.twinDx, kTolerance);
    EXPECT_NEAR(twin->y - note->y, row.twinDy, kTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, MultiLineAttributes,
                         testing::Combine(testing::ValuesIn(kAttributeRows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// ---- paragraph codes -------------------------------------------------------------

// The messages of a read other than the box naming what it left out, and
// whether that box names the multi-line texts whose paragraphs a code
// took in, once.
bool SaysParagraphsTaken(const ProbeOutput& r) {
  const std::string taken = probe_open::Text(jv::read_text::kParagraphsTaken) + " 1";
  return r.out.find(taken) != std::string::npos;
}

// The lines ezdxf's plain text gives of each value (MText.plain_text):
// a code whose ";" never comes is text from its backslash on; one whose
// ";" comes after a paragraph break takes those paragraphs in.
struct CodeRow {
  const char* name;
  const char* value;
  std::vector<std::string> lines;  // as the dump quotes them
  bool taken;
};
void PrintTo(const CodeRow& row, std::ostream* os) { *os << row.name; }

const CodeRow kCodeRows[] = {
    {"closed", R"(Line one\P\pxqc;Line two\PLine three)", {"Line one", "Line two", "Line three"}, false},
    {"without_semicolon",
     R"(Line one\P\pxqc Line two\PLine three)",
     {"Line one", R"(\\pxqc Line two)", "Line three"},
     false},
    {"semicolon_paragraphs_on",
     R"(Line one\P\pxqc Line two\PLine three; and\PLine four)",
     {"Line one", " and", "Line four"},
     true},
};

// The value as a multi-line attribute at the origin, 100 wide.
std::string AttributeOf(const char* value) {
  return Dxf("AC1032", "0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n0\nENDBLK\n",
             "0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n0\n20\n0\n"
             "0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nLine one\n2\nTAG\n70\n0\n101\nEmbedded Object\n"
             "10\n0\n20\n0\n30\n0\n40\n2.5\n41\n100\n71\n1\n1\n" +
                 std::string(value) + "\n0\nSEQEND\n8\n0\n");
}

std::vector<std::string> NoteTexts(const ProbeOutput& r) {
  std::vector<std::string> texts;
  for (const Note& n : Notes(r.out)) texts.push_back(n.text);
  return texts;
}

class ParagraphCodes : public testing::TestWithParam<std::tuple<CodeRow, WayRow>> {};

TEST_P(ParagraphCodes, OfAnAttributeEndWhereEzdxfEndsThem) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_paragraph_codes");
  const std::optional<ProbeOutput> read = ReadRow(temp, way.way, nullptr, AttributeOf(row.value));
  ASSERT_TRUE(read.has_value());
  const ProbeOutput& r = *read;
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(NoteTexts(r), row.lines) << r.out.substr(0, 3000);
  EXPECT_EQ(SaysParagraphsTaken(r), row.taken) << r.out.substr(0, 3000);
  if (!row.taken) EXPECT_TRUE(probe_test::WholeMessages(r.out).empty()) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ParagraphCodes,
                         testing::Combine(testing::ValuesIn(kCodeRows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// The case's four MTEXTs: closed codes, a paragraph code and a font code
// without their ";" (text, and every later paragraph kept), and a code
// whose ";" stands two paragraphs on (those taken in, and said).
class ParagraphCodesCase : public testing::TestWithParam<WayRow> {};

TEST_P(ParagraphCodesCase, KeepEveryParagraphEzdxfKeeps) {
  TempFolder temp("jv_probe_paragraph_codes_case");
  const std::optional<ProbeOutput> read = ReadRow(temp, GetParam().way, "reads16/paragraph_code_without_semicolon.dxf", "");
  JV_REQUIRE_INPUT(read.has_value(), "reads16/paragraph_code_without_semicolon.dxf");
  const ProbeOutput& r = *read;
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<std::string> lines = {
      "Line one", "Line two",   "Line three", "Line four",  // y 0
      "Line one", R"(\\pxqc Line two)", "Line three", "Line four",  // y -40
      "Line one", " and",       "Line four",                // y -80
      "Line one", R"(\\fArial Line two)", "Line three", "Line four"};  // y -120
  EXPECT_EQ(NoteTexts(r), lines) << r.out.substr(0, 3000);
  EXPECT_TRUE(SaysParagraphsTaken(r)) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(EngineRoads, ParagraphCodesCase, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- from DWG --------------------------------------------------------------------

// A drawing's texts are laid out by the same engine from DWG: a TEXT of
// height 5 fitted between (31, 0) and (59, 0), and MTEXTs 100 wide
// attached top left at y -40 and -80 holding a paragraph code without its
// ";" and one whose ";" stands two paragraphs on, as an AC1015 drawing.
std::vector<uint8_t> DwgOfTexts() {
  using namespace dwgtest;
  R15File file;
  file.checkSums = true;
  std::vector<std::pair<uint32_t, int64_t>> map;
  const DwgWriter::Common common;
  std::vector<DwgWriter> objects;
  DwgWriter& fit = objects.emplace_back(kR2000);
  // Data flags 0xBD: an alignment point and a justification across only.
  fit.BS(1).Frame(0x40).CommonHead(common).RC(0xBD).Pt2RD(31, 0).DD(31, 59).DD(0, 0).BE().BT(0).RD(5);
  fit.T("DRAWING NUMBER XX-12345").BS(5).CommonHandles(common, 0, 0).H(5, 0);
  const char* values[] = {R"(Line one\P\pxqc Line two\PLine three)",
                          R"(Line one\P\pxqc Line two\PLine three; and\PLine four)"};
  for (int k = 0; k < 2; ++k) {
    DwgWriter& mtext = objects.emplace_back(kR2000);
    mtext.BS(44).Frame(static_cast<uint32_t>(0x41 + k)).CommonHead(common).Pt3BD(0, -40.0 * (k + 1), 0);
    mtext.Pt3BD(0, 0, 1).Pt3BD(1, 0, 0).BD(100).BD(2.5).BS(1).BS(1).Pt2BD(0, 0).T(values[k]);
    mtext.BS(1).BD(1).B(0).CommonHandles(common, 0, 0).H(5, 0);
  }
  for (size_t k = 0; k < objects.size(); ++k) {
    map.emplace_back(static_cast<uint32_t>(0x40 + k), static_cast<int64_t>(file.objects.size()));
    file.objects.emplace_back(static_cast<uint32_t>(0x40 + k), objects[k].Pack());
  }
  file.blocks = {map};
  return file.Build();
}

class DwgTexts : public testing::TestWithParam<WayRow> {};

TEST_P(DwgTexts, FitTheirCellsAndKeepTheirParagraphs) {
  TempFolder temp("jv_probe_dwg_texts");
  const std::vector<uint8_t> dwg = DwgOfTexts();
  std::ofstream(temp.File("texts.dwg"), std::ios::binary)
      .write(reinterpret_cast<const char*>(dwg.data()), static_cast<std::streamsize>(dwg.size()));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("texts.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<std::string> lines = {"DRAWING NUMBER XX-12345",
                                          "Line one", R"(\\pxqc Line two)", "Line three",
                                          "Line one", " and", "Line four"};
  EXPECT_EQ(NoteTexts(r), lines) << r.out.substr(0, 3000);
  EXPECT_TRUE(SaysParagraphsTaken(r)) << r.out.substr(0, 3000);
  const std::vector<Note> notes = Notes(r.out);
  const Note* fit = NthNote(notes, lines[0], 0);
  ASSERT_NE(fit, nullptr);
  EXPECT_NEAR(fit->x, 31, kTolerance);
  EXPECT_NEAR(fit->x + fit->Length(), 59, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(EngineRoads, DwgTexts, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- columns ---------------------------------------------------------------------

struct ColumnRow {
  const char* name;
  const char* shared;  // under the shared cases, else `written`
  std::string written;
  std::vector<LineNote> lines;
};
void PrintTo(const ColumnRow& row, std::ostream* os) { *os << row.name; }

// ezdxf's columns of a height 6 (two lines of height 2.5 each), 30 wide
// with a gutter of 4: five lines flowing through three columns of one
// height (dynamic), and static columns whose third line flows into the
// second and whose column break then starts the third.
std::string ColumnsOfAHeight() {
  const auto mtext = [](const char* y, const char* value, const char* kind, const char* oneHeight) {
    return std::string("0\nMTEXT\n8\n0\n10\n0\n20\n") + y + "\n40\n2.5\n41\n30\n46\n6\n71\n1\n1\n" + value +
           "\n101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n11\n0\n21\n" + y + "\n40\n30\n41\n6\n71\n" + kind +
           "\n72\n0\n44\n30\n45\n4\n73\n" + oneHeight + "\n74\n0\n";
  };
  return Dxf("AC1032", "",
             mtext("-100", R"(AUTO ONE\PAUTO TWO\PAUTO THREE\PAUTO FOUR\PAUTO FIVE)", "2", "1") +
                 mtext("-150", R"(S ONE\PS TWO\PS THREE\NS FOUR)", "1", "0"));
}

const ColumnRow kColumnRows[] = {
    // columns 40 wide, a gutter of 5: static ones at (0, 0) broken by
    // their code, COL ONE and SECOND centred on 20, COL TWO and LAST ending
    // at 85; dynamic ones of height 6 at (0, -50), every line ending at the
    // right of its column, DYN THREE and DYN FOUR level with DYN ONE and
    // DYN TWO in the second
    {"case",
     "reads16/mtext_columns.dxf",
     "",
     {{"COL ONE", 13.269231, -3.384615, 3.846154},
      {"SECOND", 14.230769, -7.270099, 3.846154},
      {"COL TWO", 71.538461, -3.384615, 3.846154},
      {"LAST", 77.307693, -7.270099, 3.846154},
      {"DYN ONE", 26.538461, -53.384615, 3.846154},
      {"DYN TWO", 26.538461, -57.270099, 3.846154},
      {"DYN THREE", 67.692307, -53.384615, 3.846154},
      {"DYN FOUR", 69.615385, -57.234615, 3.846154}}},
    // the columns start at 0, 34 and 68
    {"of_a_height",
     nullptr,
     ColumnsOfAHeight(),
     {{"AUTO ONE", 0, -103.384615, 3.846154},
      {"AUTO TWO", 0, -107.270099, 3.846154},
      {"AUTO THREE", 34, -103.384615, 3.846154},
      {"AUTO FOUR", 34, -107.270099, 3.846154},
      {"AUTO FIVE", 68, -103.384615, 3.846154},
      {"S ONE", 0, -153.384615, 3.846154},
      {"S TWO", 0, -157.270099, 3.846154},
      {"S THREE", 34, -153.384615, 3.846154},
      {"S FOUR", 68, -153.384615, 3.846154}}},
};

class MTextColumnsOfAHeight : public testing::TestWithParam<std::tuple<ColumnRow, WayRow>> {};

TEST_P(MTextColumnsOfAHeight, PutEachLineInItsColumn) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_mtext_column_heights");
  const std::optional<ProbeOutput> read = ReadRow(temp, way.way, row.shared, row.written);
  JV_REQUIRE_INPUT(read.has_value(), row.shared ? row.shared : row.name);
  const ProbeOutput& r = *read;
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_TRUE(probe_test::WholeMessages(r.out).empty()) << r.out.substr(0, 3000);
  const std::vector<Note> notes = Notes(r.out);
  ASSERT_EQ(notes.size(), row.lines.size()) << r.out.substr(0, 3000);
  for (const LineNote& line : row.lines) {
    SCOPED_TRACE(line.text);
    const Note* note = NthNote(notes, line.text, 0);
    ASSERT_NE(note, nullptr);
    EXPECT_NEAR(note->x, line.x, kTolerance);
    EXPECT_NEAR(note->y, line.y, kTolerance);
    EXPECT_NEAR(note->size, line.size, kTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(EngineRoads, MTextColumnsOfAHeight,
                         testing::Combine(testing::ValuesIn(kColumnRows), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_texts_in_place
